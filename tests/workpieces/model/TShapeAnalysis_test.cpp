// Seam extraction, corner probing and search curves on welded parts.
#include "workpieces/model/TShapeAnalysis.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bravix/gpHandle.h"
#include "fixtures/ViewShapes.h"
#include "fixtures/kernel/WeldParts.h"
#include "workpieces/model/ProjectFixtures.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using ViewShapes::translation;

namespace {

constexpr double Tol = 1e-6;
const double Half = std::sqrt(0.5);

// A project with one weld group and the workpiece of `shape` at `placement`.
struct Project {
    TWorkpiecesManager manager;
    TWorkpiece* part = nullptr;

    explicit Project(const TopoDS_Shape& shape, const gp_Trsf& placement = gp_Trsf(), bool withGroup = true)
    {
        part = ProjectFixtures::workpiece(shape, placement);
        manager.addWorkpiece(part);
        if (withGroup)
            manager.AddWeldGroup();
    }
    std::vector<TWeldSeam*> extract()
    {
        TShapeAnalysis().extractWelds(part->GetViewShape(), part, &manager);
        return part->getWeldList();
    }
};

gp_Pnt startOf(const TWeldSeam* seam)
{
    return seam->getWeldPath()->getOriCurve().getStartPt();
}
gp_Pnt endOf(const TWeldSeam* seam)
{
    return seam->getWeldPath()->getOriCurve().getEndPt();
}

// The corner flags of a seam as "start/end".
std::string corners(const TWeldSeam* seam)
{
    return std::to_string(seam->getStartPointData()->cornerType) + "/"
        + std::to_string(seam->getEndPointData()->cornerType);
}

// One seam expected of a part: its length, free direction (zero: not
// checked, the seam is curved) and corner flags at its ends, either way round.
struct ExpectedSeam {
    double length;
    gp_Vec freeDirection;
    std::string cornerFlags;
};

struct PartCase {
    std::string name;
    std::function<TopoDS_Shape()> shape;
    std::vector<ExpectedSeam> seams;
};

bool matches(const TWeldSeam* seam, const ExpectedSeam& expected)
{
    const std::string flags = corners(seam);
    const std::string flipped = flags.substr(flags.find('/') + 1) + "/" + flags.substr(0, flags.find('/'));
    const bool direction = expected.freeDirection.Magnitude() == 0.0
        || seam->getWeldPath()->getBaseVec().IsEqual(expected.freeDirection, 1e-6, 1e-6);
    return std::abs(seam->getWeldLength() - expected.length) < 1e-3 && direction
        && (flags == expected.cornerFlags || flipped == expected.cornerFlags);
}

std::string describe(const TWeldSeam* seam)
{
    const gp_Vec v = seam->getWeldPath()->getBaseVec();
    return "length " + std::to_string(seam->getWeldLength()) + " dir (" + std::to_string(v.X()) + ", "
        + std::to_string(v.Y()) + ", " + std::to_string(v.Z()) + ") corners " + corners(seam);
}

std::vector<PartCase> partCases()
{
    const gp_Vec none(0, 0, 0);
    const ExpectedSeam tRight {200.0, gp_Vec(0, -Half, -Half), "0/0"};
    const ExpectedSeam tLeft {200.0, gp_Vec(0, Half, -Half), "0/0"};
    const ExpectedSeam floorX {180.0, none, "-1/-1"};
    const ExpectedSeam floorY {100.0, none, "-1/-1"};
    const ExpectedSeam upright {70.0, none, "-1/0"};
    // The foot circles of the tube, cut where they turn in Y: outside
    // (radius 30), and inside (radius 25), which the 50-long probe reaches.
    const ExpectedSeam quarter {30.0 * M_PI / 2.0, none, "0/0"};
    const ExpectedSeam halfCircle {30.0 * M_PI, none, "0/0"};
    const ExpectedSeam innerQuarter {25.0 * M_PI / 2.0, none, "0/0"};
    const ExpectedSeam innerHalf {25.0 * M_PI, none, "0/0"};
    const ExpectedSeam rib {60.0, none, "0/0"};
    return {
        {"TJoint", [] { return WeldParts::tJoint(); }, {tRight, tLeft}},
        {"InsetTJoint", [] { return WeldParts::tJoint(10.0, 20.0); },
            {{160.0, tRight.freeDirection, "0/0"}, {160.0, tLeft.freeDirection, "0/0"}}},
        {"OpenTray", WeldParts::openTray, {floorX, floorX, floorY, floorY, upright, upright, upright, upright}},
        {"TubeOnPlate", WeldParts::tubeOnPlate, {quarter, halfCircle, quarter, innerQuarter, innerHalf, innerQuarter}},
        {"SolidBlock", WeldParts::solidBlock, {}},
        {"ThickUprightTJoint", [] { return WeldParts::tJoint(30.0); },
            {{200.0, tRight.freeDirection, "0/0"}, {200.0, tLeft.freeDirection, "0/0"}}},
        {"PlateWithUprights", [] { return WeldParts::plateWithUprights(3); }, {rib, rib, rib, rib, rib, rib}},
    };
}

class PartSeams : public testing::TestWithParam<PartCase> { };

// Every fillet seam a welder would weld, and nothing else; each seam set up
// whole: poses into the free corner, work lengths at cornered ends, listed by
// workpiece and group, with its bead.
TEST_P(PartSeams, FindsExactlyTheWeldableCorners)
{
    const PartCase& c = GetParam();
    Project project(c.shape());
    const std::vector<TWeldSeam*> seams = project.extract();
    ASSERT_EQ(seams.size(), c.seams.size());
    EXPECT_EQ(project.manager.CurWeldGroup()->getWeldList(), seams);
    std::vector<ExpectedSeam> open = c.seams;
    for (const TWeldSeam* seam : seams) {
        const auto found
            = std::find_if(open.begin(), open.end(), [&](const ExpectedSeam& e) { return matches(seam, e); });
        EXPECT_NE(found, open.end()) << "unexpected seam: " << describe(seam);
        if (found != open.end())
            open.erase(found);

        TWeldPath* path = seam->getWeldPath();
        EXPECT_EQ(seam->getOwner(), project.part);
        ASSERT_FALSE(path->getWorkPts().empty());
        if (path->getOriCurve().isLine()) {
            for (const LocEuler& pose : path->getWorkPts()) {
                const gp_Vec z = gpHandle::Euler2Vec(pose.euler, pose.loc);
                EXPECT_TRUE(z.IsEqual(path->getBaseVec(), 1e-6, 1e-6));
            }
        }
        const double cornerLen = std::min(seam->getWeldLength() / 10.0, 10.0);
        EXPECT_NEAR(path->getDistToStart(), seam->getStartPointData()->cornerType != 0 ? cornerLen : 0.0, Tol);
        EXPECT_NEAR(path->getDistToEnd(), seam->getEndPointData()->cornerType != 0 ? cornerLen : 0.0, Tol);
        ASSERT_FALSE(seam->getWeldShape().IsNull());
        EXPECT_GT(seam->getWeldShape()->childCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(WeldParts, PartSeams, testing::ValuesIn(partCases()),
    [](const testing::TestParamInfo<PartCase>& info) { return info.param.name; });

} // namespace
