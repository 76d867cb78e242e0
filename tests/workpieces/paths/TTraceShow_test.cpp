/*
 * Checks how recorded robot states become coloured line children of a trace display, by reading
 * back the geometry that was really built. The helpers make states whose tool moves along x at y =
 * 1, z = 2, pass them to InitAllTraces as trace pairs, and extract the drawn edges from the
 * children of the root model. Children are found by position, so the order of the traces matters.
 * Later tests cover what rebuilding, displaying and clearing do to the stored states and to an
 * attached observer.
 */
#include "workpieces/paths/TTraceShow.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixtures/model/ClearingObserver.h"

namespace {

const std::string kArm = "Robot1";

// The second robot stays at one distant point, so a trace that followed the wrong arm would
// collapse onto that point and lose its segments.
TGrpState stateAt(const gp_Pnt& tool)
{
    TGrpState state;
    state.poses[kArm] = LocEuler(tool, gp_Pnt(0.1, 0.2, 0.3));
    state.poses["Robot2"] = LocEuler(gp_Pnt(-500.0, -500.0, -500.0), gp_Pnt());
    return state;
}

TracePair traceAlongX(const std::vector<double>& xs, TraceType type = Trace_State)
{
    std::vector<TGrpState> states;
    for (double x : xs)
        states.push_back(stateAt(gp_Pnt(x, 1.0, 2.0)));
    return TracePair(states, type);
}

// Gives a null handle when i is past the end or the child is not a TViewShape, so callers assert
// childCount before using the result.
opencascade::handle<TViewShape> childAt(TTraceShow& show, int i)
{
    int k = 0;
    for (const auto& child : show.getRootMdl()->Children()) {
        if (k++ == i)
            return opencascade::handle<TViewShape>::DownCast(child);
    }
    return nullptr;
}

// The segments of a drawn trace as (start x, end x), in drawing order.
std::vector<std::pair<double, double>> segments(const opencascade::handle<TViewShape>& child)
{
    std::vector<std::pair<double, double>> result;
    for (TopExp_Explorer it(child->Shape(), TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge edge = TopoDS::Edge(it.Current());
        // Passing true makes the vertices follow the orientation of the edge, so a reversed edge
        // still reads from its start to its end.
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge, true));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(edge, true));
        // These checks tie the helper to traces made by traceAlongX; a line ending elsewhere than
        // z = 2 would fail here.
        EXPECT_NEAR(a.Y(), 1.0, 1e-12);
        EXPECT_NEAR(b.Z(), 2.0, 1e-12);
        result.emplace_back(a.X(), b.X());
    }
    return result;
}

using Segments = std::vector<std::pair<double, double>>;

struct SegmentCase {
    const char* name;
    std::vector<double> xs;
    Segments expected;
};

} // namespace

TEST(TraceShow, DrawsSegmentsBetweenPointsMoreThanTenApart)
{
    // Distance is measured from the last drawn point, and the final point closes the line even
    // when it is near. For 0, 5, 8, 20, 22 the points 5 and 8 lie within ten of 0 and are skipped,
    // 20 gives (0, 20), and 22 is just 2 further but ends the trace, giving (20, 22). A final
    // point that coincides with the last drawn one adds nothing.
    const std::vector<SegmentCase> cases {
        {"near points skipped", {0, 5, 8, 20, 22}, {{0, 20}, {20, 22}}},
        {"all within ten: first to last", {0, 3, 6, 9}, {{0, 9}}},
        {"exactly ten is near", {0, 10, 25}, {{0, 25}}},
        {"repeated points", {0, 0, 0, 30, 30, 30}, {{0, 30}}},
        {"repeated pair", {7, 7}, {}},
        {"closing point on the last one", {0, 20, 20 + 1e-9}, {{0, 20}}},
        {"single point", {4}, {}},
        {"no point", {}, {}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTraceShow show;
        show.InitAllTraces({traceAlongX(c.xs)}, kArm, {}, {});
        // A trace that yields no segment still gets its child.
        ASSERT_EQ(show.getRootMdl()->childCount(), 1);
        EXPECT_EQ(segments(childAt(show, 0)), c.expected);
    }
}

TEST(TraceShow, ColoursTracesByKindAndDrawsNoBenchTrace)
{
    TTraceShow show;
    const std::vector<TracePair> traces {traceAlongX({0, 50}, Trace_Move), traceAlongX({0, 50}, Trace_ToBegin),
        traceAlongX({0, 50}, Trace_ToEnd), traceAlongX({0, 50}, Trace_State), traceAlongX({0, 50}, Trace_Bench),
        traceAlongX({0, 50}, 7)};
    show.InitAllTraces(traces, kArm, {3, 1}, {9});

    // Six traces give five colours: the bench trace at index 4 has no child, so the last entry
    // belongs to kind 7, which is drawn yellow like Trace_Move.
    const std::vector<Quantity_NameOfColor> expected {
        Quantity_NOC_YELLOW, Quantity_NOC_GREEN, Quantity_NOC_GREEN, Quantity_NOC_RED, Quantity_NOC_YELLOW};
    ASSERT_EQ(show.getRootMdl()->childCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(childAt(show, i)->getColor().Name(), expected[static_cast<std::size_t>(i)]) << "child " << i;

    EXPECT_EQ(show.getStates().size(), 12u); // the bench states are kept
    EXPECT_EQ(show.getIndices(), (std::vector<int> {3, 1}));
    EXPECT_FALSE(show.getRootMdl()->IsVisible());
    EXPECT_EQ(show.getRootMdl()->SelectionMode(), -1);
    EXPECT_EQ(childAt(show, 0)->SelectionMode(), -1);
}

TEST(TraceShow, EmptyTraceListLeavesNoChildren)
{
    TTraceShow show;
    show.InitAllTraces({}, kArm, {}, {});
    EXPECT_EQ(show.getRootMdl()->childCount(), 0);
    EXPECT_TRUE(show.getStates().empty());
    ASSERT_EQ(show.Shapes().size(), 1u);
    EXPECT_EQ(show.Shapes()[0], show.getRootMdl());
}

TEST(TraceShow, RebuildKeepsOnlyTheNewLines)
{
    for (bool withObserver : {true, false}) {
        SCOPED_TRACE(withObserver ? "with observer" : "without observer");
        ClearingObserver observer;
        TTraceShow show;
        if (withObserver)
            show.AddObserver(&observer);
        show.InitAllTraces({traceAlongX({0, 50}), traceAlongX({0, 60})}, kArm, {1}, {});
        // This build must drop both earlier lines, their four states and the index 1; appending
        // would leave three children and six states.
        show.InitAllTraces({traceAlongX({100, 200})}, kArm, {}, {});

        ASSERT_EQ(show.getRootMdl()->childCount(), 1);
        EXPECT_EQ(segments(childAt(show, 0)), (Segments {{100, 200}}));
        EXPECT_EQ(show.getStates().size(), 2u);
        EXPECT_TRUE(show.getIndices().empty());
        EXPECT_FALSE(show.getRootMdl()->NeedClear());
        if (withObserver) {
            // One clear per build, the first one included although it had nothing to remove.
            EXPECT_EQ(observer.clears, 2);
        } else {
            // The view arriving later shows the lines of the last build only.
            show.AddObserver(&observer);
            show.Display(true);
            EXPECT_EQ(observer.clears, 0);
            EXPECT_EQ(show.getRootMdl()->childCount(), 1);
        }
    }
}

TEST(TraceShow, DisplayAndClearNotifyTheView)
{
    ClearingObserver observer;
    TTraceShow show;
    show.AddObserver(&observer);
    show.InitAllTraces({traceAlongX({0, 50})}, kArm, {2}, {});

    show.Display(true);
    EXPECT_TRUE(show.getRootMdl()->IsVisible());
    // Taken after Display, so the comparison below measures just the update sent by Clear.
    const int updates = observer.updates;

    show.Clear();
    EXPECT_EQ(observer.updates, updates + 1);
    EXPECT_TRUE(show.getStates().empty());
    EXPECT_TRUE(show.getIndices().empty());
    EXPECT_EQ(show.getRootMdl()->childCount(), 0);
    EXPECT_FALSE(show.getRootMdl()->NeedClear());
}

TEST(TraceShow, StateWithoutTheArmDrawsAtTheOrigin)
{
    // The pose map is empty, so the arm has no entry. The line runs from (40, 1, 2) to the origin,
    // about 40 long, well over the limit of ten. Its end has z = 0, which is why segments() is not
    // used here.
    TGrpState lost;
    TTraceShow show;
    show.InitAllTraces({TracePair({stateAt(gp_Pnt(40, 1, 2)), lost}, Trace_Move)}, kArm, {}, {});
    ASSERT_EQ(show.getRootMdl()->childCount(), 1);
    TopExp_Explorer it(childAt(show, 0)->Shape(), TopAbs_EDGE);
    ASSERT_TRUE(it.More());
    const TopoDS_Edge edge = TopoDS::Edge(it.Current());
    EXPECT_LT(BRep_Tool::Pnt(TopExp::LastVertex(edge, true)).Distance(gp_Pnt(0, 0, 0)), 1e-12);
}
