/*
 * Pins down the settings, records and copying of weld paths and of the multi-pass kind derived
 * from them, plus the colour table for channel ports. Paths are filled through setters or init,
 * written to JSON, reloaded into a fresh object and compared, mostly with exact equality. Several
 * tests depend on call order: the seam class is fixed when it is first asked for, and a rejected
 * smoothness level leaves the earlier one in force. Paths are also handled through base pointers,
 * to show that copying and clearing follow the real type.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/model/PathRecords.h"
#include "workpieces/paths/ChannelPortColor.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TMultiPath.h"

namespace {

using GeomExpect::expectRecordRoundTrip;
using PathRecords::recordOf;
using workpieces::copyWeldPath;
using workpieces::OwnedPath;

opencascade::handle<TViewShape> boxModel()
{
    return new TViewShape(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
}

// Built from a topological edge, unlike the curves made from two points elsewhere in these tests;
// the two kinds are measured differently, which matters close to the length limit.
TGeoCurve edgeLine(double length)
{
    return TGeoCurve(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(length, 0, 0)).Edge());
}

TGeoCurve quarterArc(double radius)
{
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), radius);
    return TGeoCurve(BRepBuilderAPI_MakeEdge(circle, 0.0, M_PI / 2).Edge());
}

// Thirds, sevenths, pi and square roots have no short decimal form, so a writer that dropped
// digits would break the exact comparisons after a reload.
LocEuler pose(double i)
{
    return LocEuler(gp_Pnt(i / 3.0, -i / 7.0, 0.1 * i), gp_Pnt(M_PI / (i + 3.0), -0.25 * i, std::sqrt(i + 2.0)));
}

} // namespace

TEST(WeldPath, Defaults)
{
    TWeldPath weld;
    // Tolerance and level are linked by 0.2: 0.2 / 0.025 = 8, the level expected on the next line.
    EXPECT_EQ(weld.getMaxSmoothness(), 0.025);
    EXPECT_EQ(weld.getSmoothness(), 8);
    EXPECT_EQ(weld.getChannelPort(), 1);
    EXPECT_EQ(weld.getRunWeldMode(), 2);
    EXPECT_EQ(weld.getWireLen(), 15.0);
    EXPECT_EQ(weld.getEdgeType(), ""); // nothing to classify yet
}

TEST(WeldPath, SmoothnessLevelsGiveAPositiveFiniteTolerance)
{
    struct Case {
        double level;
        double tolerance;
        int back;
    };
    // The tolerance is 0.2 divided by the level, so level 8 gives 0.025 and reads back as 8. Zero,
    // negative, infinite and NaN levels are ignored, since none of them gives a positive finite
    // tolerance. Level 1e300 is accepted, but the level read back is capped at the largest int.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases {
        {4.0, 0.05, 4},
        {8.0, 0.025, 8},
        {3.0, 0.2 / 3.0, 3},
        {0.0, 0.05, 4},
        {-2.0, 0.05, 4},
        {inf, 0.05, 4},
        {std::nan(""), 0.05, 4},
        {1e300, 0.2 / 1e300, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TWeldPath weld;
        // A level other than the default comes first, so an ignored one shows up as 0.05 and
        // cannot be mistaken for a reset to 0.025.
        weld.SetSmoothness(4.0);
        weld.SetSmoothness(c.level);
        EXPECT_EQ(weld.getMaxSmoothness(), c.tolerance);
        EXPECT_EQ(weld.getSmoothness(), c.back);
    }
}

TEST(WeldPath, RecordWithoutToleranceKeepsTheDefault)
{
    // A missing, zero, negative, null or textual tolerance does not fail the load; the value is
    // passed over and FromJson still returns true.
    for (const char* text : {R"({})", R"({"maxSmoothness": 0})", R"({"maxSmoothness": -1})",
             R"({"maxSmoothness": null})", R"({"maxSmoothness": "x"})"}) {
        SCOPED_TRACE(text);
        TWeldPath weld;
        EXPECT_TRUE(weld.FromJson(JsonText::parse(text)));
        EXPECT_EQ(weld.getMaxSmoothness(), 0.025);
        EXPECT_EQ(weld.getSmoothness(), 8);
    }
}

TEST(WeldPath, JsonTextRoundTripGivesTheSameRecord)
{
    TWeldPath weld;
    // The two points are about 34 apart, above the length limit near 30, hence the class "line"
    // expected below.
    weld.init(TGeoCurve(gp_Pnt(0.1, 0.2, 0.3), gp_Pnt(100.0 / 3.0, 7.0, -2.0)), boxModel());
    weld.setWorkLen(1.0 / 3.0, 2.0 / 7.0);
    weld.setWorkPts({pose(1), pose(2), pose(3)});
    weld.ChangeStateList() = {TGrpState()};
    weld.SetSmoothness(0.0); // ignored
    weld.SetSmoothness(7.0);
    weld.setChannelPort(11);
    weld.setRunWeldMode(5);
    weld.setWireLen(17.0 / 3.0);
    // Called for its side effect: the class is worked out on first use, and the record written
    // next is expected to hold it.
    weld.getEdgeType();

    const Json::Value written = recordOf(weld);
    EXPECT_EQ(written["edgeType"].asString(), "line");
    const std::string text = DataHandle::JsonToString(written);
    // JsonCpp writes an infinite number as 1e+9999, so finding this text would mean that a
    // non-finite value had reached the record.
    EXPECT_EQ(text.find("e+9999"), std::string::npos);

    TWeldPath loaded;
    ASSERT_TRUE(loaded.FromJson(JsonText::parse(text)));
    EXPECT_EQ(recordOf(loaded), written);
    EXPECT_EQ(loaded.getMaxSmoothness(), 0.2 / 7.0);
    EXPECT_EQ(loaded.getSmoothness(), 7);
    EXPECT_EQ(loaded.getChannelPort(), 11);
    EXPECT_EQ(loaded.getRunWeldMode(), 5);
    EXPECT_EQ(loaded.getWireLen(), 17.0 / 3.0);
    EXPECT_EQ(loaded.getEdgeType(), "line");
}

TEST(WeldPath, SeamClassComesFromTheUncutCurveOnFirstUse)
{
    struct Case {
        const char* name;
        TGeoCurve curve;
        const char* edgeType;
    };
    // Straight seams change from "wrap" to "line" at a length of about 30, and arcs from "corner"
    // to "arc" at radius 50. The 29.95 edge counts as a line because sampling adds one step, 29.95
    // + 0.1 = 30.05, while the same length through two points stays below the limit.
    const std::vector<Case> cases {
        {"short edge", edgeLine(20.0), "wrap"},
        // Sampled in steps of 0.1 counting both ends: a 30 long edge measures 30.1.
        {"30 long edge", edgeLine(30.0), "line"},
        {"29.95 long edge", edgeLine(29.95), "line"},
        // A curve through two points is a B-spline and measures exactly.
        {"29.95 through two points", TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(0, 29.95, 0)), "wrap"},
        {"30.05 through two points", TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(0, 30.05, 0)), "line"},
        {"arc of radius 49.9", quarterArc(49.9), "corner"},
        {"arc of radius 50", quarterArc(50.0), "arc"},
        {"arc of radius 80", quarterArc(80.0), "arc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWeldPath weld;
        weld.init(c.curve, boxModel());
        EXPECT_EQ(weld.getEdgeType(), c.edgeType);
    }

    TWeldPath weld;
    weld.init(edgeLine(100.0), boxModel());
    ASSERT_EQ(weld.getEdgeType(), "line");
    // init replaces the curve but not the class already stored, so a path reused for another seam
    // keeps its old class.
    weld.init(quarterArc(20.0), boxModel());
    EXPECT_EQ(weld.getEdgeType(), "line"); // kept, never recomputed
}

TEST(WeldPath, AssignCopiesTheWeldingSettings)
{
    TWeldPath source;
    source.setChannelPort(7);
    source.setRunWeldMode(0);
    source.setWireLen(9.5);
    source.SetSmoothness(2.0);
    source.setWorkPts({pose(1)});

    TWeldPath target;
    target.assign(&source);
    EXPECT_EQ(target.getChannelPort(), 7);
    EXPECT_EQ(target.getRunWeldMode(), 0);
    EXPECT_EQ(target.getWireLen(), 9.5);
    EXPECT_EQ(target.getSmoothness(), 2);
    EXPECT_EQ(target.getWorkPts().size(), 1u);
}

TEST(MultiPath, ParametersGiveWireLengthAndPort)
{
    // The sixth parameter becomes the wire length and the seventh the port, cut toward zero: 3.7
    // gives 3, and -2.9 below gives -2. The list itself keeps the uncut 3.7.
    const TMultiPath::Params params {1, 2, 3, 4, 5, 12.5, 3.7};
    TMultiPath pass(params);
    EXPECT_EQ(pass.getWireLen(), 12.5);
    EXPECT_EQ(pass.getChannelPort(), 3);
    EXPECT_EQ(pass.getMultiParam(), params);

    EXPECT_EQ(TMultiPath({0, 0, 0, 0, 0, 1, -2.9}).getChannelPort(), -2);
    // NaN and 1e20 have no int value, and converting them would be undefined behaviour in C++, so
    // the port stays at its default of 1.
    EXPECT_EQ(TMultiPath({0, 0, 0, 0, 0, 1, std::nan("")}).getChannelPort(), 1);
    EXPECT_EQ(TMultiPath({0, 0, 0, 0, 0, 1, 1e20}).getChannelPort(), 1);
    EXPECT_EQ(TMultiPath().getMultiParam(), TMultiPath::Params {});
}

TEST(MultiPath, AssignCopiesParametersOnlyFromAPass)
{
    const TMultiPath::Params mine {9, 9, 9, 9, 9, 9, 9};
    TWeldPath plain;
    plain.setChannelPort(4);
    TMultiPath pass(mine);
    // A plain weld path has no parameters to give. The port becomes 4 while the seventh parameter
    // stays 9, so the two may differ after an assign.
    pass.assign(&plain);
    EXPECT_EQ(pass.getChannelPort(), 4);
    EXPECT_EQ(pass.getMultiParam(), mine);

    const TMultiPath::Params theirs {1, 2, 3, 4, 5, 6, 7};
    TMultiPath other(theirs);
    TWeldPath* asWeld = &pass;
    // Both sides are seen as TWeldPath here, so the parameters arrive only if assign looks at the
    // real types.
    asWeld->assign(static_cast<TWeldPath*>(&other));
    EXPECT_EQ(pass.getMultiParam(), theirs);
    EXPECT_EQ(pass.getChannelPort(), 7);

    OwnedPath<TWeldPath> copy(copyWeldPath(&other));
    // The copy must keep the derived type; one made as a plain TWeldPath would lose the
    // parameters. This check also makes the static_cast below valid.
    ASSERT_NE(dynamic_cast<TMultiPath*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<TMultiPath*>(copy.get())->getMultiParam(), theirs);
}

TEST(MultiPath, ClearKeepsOnlyTheMoveList)
{
    TMultiPath pass;
    TWeldPath weld;
    for (TWorkPath* path : {static_cast<TWorkPath*>(&pass), static_cast<TWorkPath*>(&weld)}) {
        path->setWorkPts({pose(1)});
        std::vector<LocEuler> generated {pose(2)};
        path->setInitPts(generated);
        // Four different sizes, so a list that was kept or cleared by mistake can be told from the
        // others.
        path->ChangeStateList().resize(1);
        path->ChangeToBeginList().resize(2);
        path->ChangeToEndList().resize(3);
        path->ChangeMoveList().resize(4);
        path->clear();
        EXPECT_TRUE(path->getWorkPts().empty());
        EXPECT_TRUE(path->getInitPts().empty());
        EXPECT_TRUE(path->getStateList().empty());
        EXPECT_EQ(path->getMoveList().size(), 4u);
    }
    // The two kinds differ here: a multi-pass path also empties its approach and retreat lists,
    // while a plain weld path keeps both.
    EXPECT_TRUE(pass.getToBeginList().empty());
    EXPECT_TRUE(pass.getToEndList().empty());
    EXPECT_EQ(weld.getToBeginList().size(), 2u);
    EXPECT_EQ(weld.getToEndList().size(), 3u);
}

TEST(MultiPath, JsonTextRoundTripAndShortParameterLists)
{
    TMultiPath pass({1.0 / 3.0, 2, 3, 4, 5, 12.5, 3.7});
    pass.setWorkPts({pose(1)});
    const Json::Value written = recordOf(pass);
    ASSERT_EQ(written["multiParam"].size(), 7u);

    TMultiPath loaded;
    // A fatal failure inside a helper ends just that helper, so the macro is needed to stop this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(pass, loaded));
    EXPECT_EQ(loaded.getMultiParam(), pass.getMultiParam());

    Json::Value shortList = written;
    shortList["multiParam"] = JsonText::parse("[1, 2]");
    TMultiPath fromShort;
    fromShort.FromJson(shortList);
    // Missing places are filled with zero. The seventh is then 0, yet the port stays 3 as read
    // from its own key.
    EXPECT_EQ(fromShort.getMultiParam(), (TMultiPath::Params {1, 2, 0, 0, 0, 0, 0}));
    // Port and wire length come from their own keys, not from the parameters.
    EXPECT_EQ(fromShort.getChannelPort(), 3);
    EXPECT_EQ(fromShort.getWireLen(), 12.5);

    shortList.removeMember("multiParam");
    TMultiPath withoutList({9, 9, 9, 9, 9, 9, 9});
    withoutList.FromJson(shortList);
    // Without the key the list is reset to zeros, so the nines set by the constructor do not
    // survive a load.
    EXPECT_EQ(withoutList.getMultiParam(), TMultiPath::Params {});

    EXPECT_FALSE(withoutList.FromJson(JsonText::parse("[1]")));
}

TEST(ChannelPortColor, TableOfPorts)
{
    const auto rgb = [](double r, double g, double b) { return Quantity_Color(r, g, b, Quantity_TOC_RGB); };
    struct Case {
        int port;
        Quantity_Color color;
    };
    // Samples of the table with both of its edges: 0, 16 and -1 lie outside the ports and fall
    // back to cyan.
    const std::vector<Case> cases {
        {1, rgb(0.3019608, 1.0, 0.3019608)},
        {2, Quantity_Color(Quantity_NOC_NAVYBLUE)},
        {3, rgb(1.0, 0.65098, 0.82745)},
        {9, rgb(0.30196, 0.65098, 0.30196)},
        {15, rgb(0.65098, 0.65098, 1.0)},
        {0, Quantity_Color(Quantity_NOC_CYAN)},
        {16, Quantity_Color(Quantity_NOC_CYAN)},
        {-1, Quantity_Color(Quantity_NOC_CYAN)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // IsEqual allows a small colour distance, which absorbs the rounding of the decimal
        // components.
        EXPECT_TRUE(ChannelPortColor(c.port).IsEqual(c.color));
    }
}
