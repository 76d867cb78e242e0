// Seam extraction, corner probing and search curves on welded parts.
#include "workpieces/model/TShapeAnalysis.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Tool.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bravix/ShapeHandleModel.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/kernel/WeldParts.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/ProjectFixtures.h"
#include "workpieces/model/SeamProbeScene.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using ViewShapes::translation;

namespace {

// Bounds the free directions and the corner lengths; samePoint has its own default of the same
// size.
constexpr double Tol = 1e-6;
// Component of a unit vector halfway between two axes: (0, Half, -Half) has length sqrt(0.5 + 0.5)
// = 1.
const double Half = std::sqrt(0.5);

// A project with one weld group and the workpiece of `shape` at `placement`.
struct Project {
    TWorkpiecesManager manager;
    TWorkpiece* part = nullptr;

    // Without a group the manager has no current weld group, and extraction then creates no seams.
    explicit Project(const TopoDS_Shape& shape, const gp_Trsf& placement = gp_Trsf(), bool withGroup = true)
    {
        part = ProjectFixtures::workpiece(shape, placement);
        manager.addWorkpiece(part);
        if (withGroup)
            manager.AddWeldGroup();
    }
    // The seams are read from the workpiece's own list, so a seam created but not listed there
    // counts as missing.
    std::vector<TWeldSeam*> extract()
    {
        TShapeAnalysis().extractWelds(part->GetViewShape(), part, &manager);
        return part->getWeldList();
    }
};

bool samePoint(const gp_Pnt& a, const gp_Pnt& b, double tol = 1e-6)
{
    return a.Distance(b) < tol;
}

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
    // A start flag of -1 and an end flag of 0 read "-1/0".
    return std::to_string(seam->getStartPointData()->cornerType) + "/"
        + std::to_string(seam->getEndPointData()->cornerType);
}

// One seam expected of a part, in the part's own frame: its ends (either way
// round), its middle, its free direction on a straight seam (zero on a
// curved one, where it turns) and its corner flags at (a, b).
struct ExpectedSeam {
    gp_Pnt a;
    gp_Pnt b;
    gp_Pnt middle;
    gp_Vec freeDirection;
    std::string cornerFlags;
};

// On a straight seam the middle follows from the ends: (0, 45, 10) and (200, 45, 10) give (100,
// 45, 10).
ExpectedSeam line(const gp_Pnt& a, const gp_Pnt& b, const gp_Vec& freeDirection, const std::string& flags = "0/0")
{
    return {a, b, gp_Pnt(0.5 * (a.XYZ() + b.XYZ())), freeDirection, flags};
}

// The middle has to be given, since two halves of one circle share both ends and differ only
// there. The zero vector tells matches() to leave the direction unchecked.
ExpectedSeam arc(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& middle)
{
    return {a, b, middle, gp_Vec(0, 0, 0), "0/0"};
}

// A part as built, with the solids it is made of when they stand apart.
struct PartCase {
    std::string name;
    // Held as a function so that the shape is built by the test that uses it and not while the
    // table is put together.
    std::function<TopoDS_Shape()> shape;
    std::vector<ExpectedSeam> seams;
};

// Where the workpiece stands.
struct Placement {
    std::string name;
    gp_Trsf trsf;
};

// In the last placement the product applies its right-hand factor first: the part is turned about
// the origin and then shifted by about 1e5. The seams are still compared within 1e-6 there, so the
// search may not depend on faces along the axes or on small coordinates.
std::vector<Placement> placements()
{
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), 0.7);
    return {{"AsBuilt", gp_Trsf()}, {"Moved", translation(1, 0, 0)},
        {"TurnedFarAway", translation(1e5, -7e4, 3e4) * turned}};
}

// The shape made of the solids as one fused solid and as separate solids.
void addBothWays(std::vector<PartCase>& cases, const std::string& name,
    const std::function<std::vector<TopoDS_Shape>()>& solids, const std::vector<ExpectedSeam>& seams)
{
    // `solids` is captured by value because the builder runs long after this call, when the
    // argument behind the reference is gone. The suffix on the second name keeps test names
    // unique, as gtest requires.
    cases.push_back({name, [solids] { return WeldParts::fused(solids()); }, seams});
    cases.push_back({name + "Unfused", [solids] { return WeldParts::unfused(solids()); }, seams});
}

// The upright is centred on y = 50, so a thickness of 10 puts the seams at y = 45 and 55 and one
// of 30 at y = 35 and 65. Both lie on the base's top, z = 10. The free direction points from the
// open side into the corner: on the low side towards +Y and down.
std::vector<ExpectedSeam> tJointSeams(double thickness, double from, double to)
{
    const double y0 = 50.0 - thickness / 2.0;
    const double y1 = 50.0 + thickness / 2.0;
    return {line(gp_Pnt(from, y0, 10), gp_Pnt(to, y0, 10), gp_Vec(0, Half, -Half)),
        line(gp_Pnt(from, y1, 10), gp_Pnt(to, y1, 10), gp_Vec(0, -Half, -Half))};
}

// The inside corners of lBracket: the bend, and where it stands on a plate,
// its foot's four sides.
ExpectedSeam bracketBend(const gp_Trsf& at = gp_Trsf())
{
    // The transformation moves the points but only turns the vector, so one placement serves for
    // both. The open side is at greater x and z, hence a direction towards -X and -Z.
    return line(gp_Pnt(15, 25, 30).Transformed(at), gp_Pnt(15, 125, 30).Transformed(at),
        gp_Vec(-Half, 0, -Half).Transformed(at));
}
std::vector<ExpectedSeam> bracketFootSeams(const gp_Trsf& at = gp_Trsf())
{
    const auto placed = [&at](const gp_Pnt& a, const gp_Pnt& b, const gp_Vec& d) {
        return line(a.Transformed(at), b.Transformed(at), d.Transformed(at));
    };
    // Each side's direction points inwards under the foot and down, for a foot from x = 5 to 57.5
    // and y = 25 to 125, standing at z = 20.
    return {placed(gp_Pnt(5, 25, 20), gp_Pnt(5, 125, 20), gp_Vec(Half, 0, -Half)),
        placed(gp_Pnt(57.5, 25, 20), gp_Pnt(57.5, 125, 20), gp_Vec(-Half, 0, -Half)),
        placed(gp_Pnt(5, 25, 20), gp_Pnt(57.5, 25, 20), gp_Vec(0, Half, -Half)),
        placed(gp_Pnt(5, 125, 20), gp_Pnt(57.5, 125, 20), gp_Vec(0, -Half, -Half))};
}

// The halves of a foot circle about (x, y, z), cut where it turns in Y.
std::vector<ExpectedSeam> footCircle(double x, double y, double z, double r)
{
    // For the tube of the assembly at (400, 100, 10) with radius 30, both halves run from (400,
    // 130, 10) to (400, 70, 10), one through x = 370 and the other through x = 430.
    return {arc(gp_Pnt(x, y + r, z), gp_Pnt(x, y - r, z), gp_Pnt(x - r, y, z)),
        arc(gp_Pnt(x, y + r, z), gp_Pnt(x, y - r, z), gp_Pnt(x + r, y, z))};
}

// The expected seams are written out by hand, in the part's frame. Parts in the first list are
// built in one way; those added through addBothWays are tested fused and as separate solids
// against the same seams, since the split must not change the answer.
std::vector<PartCase> partCases()
{
    // Both ends of a floor seam run into other inside corners, so both are flagged -1.
    const ExpectedSeam floorLow = line(gp_Pnt(10, 10, 10), gp_Pnt(190, 10, 10), gp_Vec(0, -Half, -Half), "-1/-1");
    const ExpectedSeam floorHigh = line(gp_Pnt(10, 110, 10), gp_Pnt(190, 110, 10), gp_Vec(0, Half, -Half), "-1/-1");
    const ExpectedSeam floorLeft = line(gp_Pnt(10, 10, 10), gp_Pnt(10, 110, 10), gp_Vec(-Half, 0, -Half), "-1/-1");
    const ExpectedSeam floorRight = line(gp_Pnt(190, 10, 10), gp_Pnt(190, 110, 10), gp_Vec(Half, 0, -Half), "-1/-1");
    // The signs dx and dy point from the tray's middle to the corner. An upright's lower end meets
    // the floor corners and is flagged -1; its upper end at z = 80 is the open rim and stays 0.
    const auto upright = [](double x, double y, double dx, double dy) {
        return line(gp_Pnt(x, y, 10), gp_Pnt(x, y, 80), gp_Vec(dx * Half, dy * Half, 0), "-1/0");
    };
    std::vector<PartCase> cases {
        {"OpenTray", WeldParts::openTray,
            {floorLow, floorHigh, floorLeft, floorRight, upright(10, 10, -1, -1), upright(190, 10, 1, -1),
                upright(10, 110, -1, 1), upright(190, 110, 1, 1)}},
        {"SolidBlock", WeldParts::solidBlock, {}},
        {"PlateWithUprights", [] { return WeldParts::plateWithUprights(2); },
            {line(gp_Pnt(20, 20, 10), gp_Pnt(80, 20, 10), gp_Vec(0, Half, -Half)),
                line(gp_Pnt(20, 30, 10), gp_Pnt(80, 30, 10), gp_Vec(0, -Half, -Half)),
                line(gp_Pnt(20, 100, 10), gp_Pnt(80, 100, 10), gp_Vec(0, Half, -Half)),
                line(gp_Pnt(20, 110, 10), gp_Pnt(80, 110, 10), gp_Vec(0, -Half, -Half))}},
        // Holes turn no convex edge into a seam.
        {"PlateWithHole", WeldParts::plateWithHole, {}},
        {"SmallPlateWithHole", WeldParts::smallPlateWithHole, {}},
        {"BracketWithFootHole", [] { return WeldParts::lBracket(true, false); }, {bracketBend()}},
        {"BracketWithHoles", [] { return WeldParts::lBracket(true, true); }, {bracketBend()}},
        // Its foot circle's halves each have edges of their own in the file:
        // each half once.
        {"BoltHeadAsFiled", [] { return WeldParts::unfused(WeldParts::boltHeadOnPlateSolids(true)); },
            {arc(gp_Pnt(7.5, 0, 0), gp_Pnt(-7.5, 0, 0), gp_Pnt(0, 7.5, 0)),
                arc(gp_Pnt(7.5, 0, 0), gp_Pnt(-7.5, 0, 0), gp_Pnt(0, -7.5, 0))}},
    };
    addBothWays(
        cases, "TJoint", [] { return WeldParts::tJointSolids(); }, tJointSeams(10, 0, 200));
    // The upright stops 20 short of the plate at each end, so the seams must run from 20 to 180
    // and not along the whole plate.
    addBothWays(
        cases, "InsetTJoint", [] { return WeldParts::tJointSolids(10, 20); }, tJointSeams(10, 20, 180));
    addBothWays(
        cases, "ThickUprightTJoint", [] { return WeldParts::tJointSolids(30); }, tJointSeams(30, 0, 200));
    addBothWays(cases, "TwoUprights",
        [] {
            // Uprights 10 thick, starting at y = 50 and y = 140, meet the plate's top along y =
            // 50, 60, 140 and 150.
            return std::vector<TopoDS_Shape> {Solids::box(300, 200, 10), Solids::box(300, 10, 80, gp_Pnt(0, 50, 10)),
                Solids::box(300, 10, 80, gp_Pnt(0, 140, 10))};
        },
        {line(gp_Pnt(0, 50, 10), gp_Pnt(300, 50, 10), gp_Vec(0, Half, -Half)),
            line(gp_Pnt(0, 60, 10), gp_Pnt(300, 60, 10), gp_Vec(0, -Half, -Half)),
            line(gp_Pnt(0, 140, 10), gp_Pnt(300, 140, 10), gp_Vec(0, Half, -Half)),
            line(gp_Pnt(0, 150, 10), gp_Pnt(300, 150, 10), gp_Vec(0, -Half, -Half))});
    addBothWays(
        cases, "BoltHead", [] { return WeldParts::boltHeadOnPlateSolids(); }, footCircle(0, 0, 0, 7.5));
    // The tube's inside foot is no seam: a torch cannot reach into it.
    addBothWays(cases, "TubeOnPlate", WeldParts::tubeOnPlateSolids, footCircle(0, 0, 10, 30));
    // Four seams around the foot plus the bend, which lies above the plate and is not touched by
    // it.
    std::vector<ExpectedSeam> bracketOnPlate = bracketFootSeams();
    bracketOnPlate.push_back(bracketBend());
    addBothWays(cases, "BracketOnPlate", WeldParts::bracketOnPlateSolids, bracketOnPlate);
    std::vector<ExpectedSeam> assembly;
    // Every placed bracket adds its own five seams; the tube adds two after the loop.
    for (const gp_Trsf& at : WeldParts::bracketAssemblyPlacements()) {
        const std::vector<ExpectedSeam> foot = bracketFootSeams(at);
        assembly.insert(assembly.end(), foot.begin(), foot.end());
        assembly.push_back(bracketBend(at));
    }
    const std::vector<ExpectedSeam> tube = footCircle(400, 100, 10, 30);
    assembly.insert(assembly.end(), tube.begin(), tube.end());
    addBothWays(cases, "BracketAssembly", WeldParts::bracketAssemblySolids, assembly);
    return cases;
}

// Compares in world coordinates: the expected seam is moved by the placement. Either running
// direction is accepted, as the order of a seam's ends is not part of what is expected.
bool matches(const TWeldSeam* seam, const ExpectedSeam& expected, const gp_Trsf& at)
{
    const TGeoCurve& curve = seam->getWeldPath()->getOriCurve();
    const gp_Pnt a = expected.a.Transformed(at);
    const gp_Pnt b = expected.b.Transformed(at);
    const std::string flags = corners(seam);
    // Swaps the flags for a seam that runs the other way: "-1/0" becomes "0/-1" and can then be
    // compared in the order (a, b).
    const std::string flipped = flags.substr(flags.find('/') + 1) + "/" + flags.substr(0, flags.find('/'));
    const bool forward = samePoint(curve.getStartPt(), a) && samePoint(curve.getEndPt(), b);
    const bool backward = samePoint(curve.getStartPt(), b) && samePoint(curve.getEndPt(), a);
    // Comparing with exactly zero is sound because arc() stores literal zeros.
    const bool direction = expected.freeDirection.Magnitude() == 0.0
        || seam->getWeldPath()->getBaseVec().IsEqual(expected.freeDirection.Transformed(at), Tol, Tol);
    // The middle is what separates the two halves of a foot circle, whose ends agree.
    return (forward || backward) && samePoint(curve.getCentralPt(), expected.middle.Transformed(at)) && direction
        && (forward ? flags : flipped) == expected.cornerFlags;
}

std::string describe(const TWeldSeam* seam, const gp_Trsf& at = gp_Trsf())
{
    // Takes the seam back into the part's frame, so that a failure message can be read against the
    // table whatever the placement.
    const gp_Trsf back = at.Inverted();
    const TGeoCurve& curve = seam->getWeldPath()->getOriCurve();
    return GeomExpect::text(curve.getStartPt().Transformed(back).XYZ()) + " to "
        + GeomExpect::text(curve.getEndPt().Transformed(back).XYZ()) + " through "
        + GeomExpect::text(curve.getCentralPt().Transformed(back).XYZ()) + " free direction "
        + GeomExpect::text(seam->getWeldPath()->getBaseVec().Transformed(back).XYZ()) + " corners " + corners(seam);
}

// Whether the material fills most of a small circle about the curve's middle
// (in the plane normal to it): an inside corner, not an outer edge.
bool materialSurrounds(const TopoDS_Shape& shape, const TGeoCurve& curve)
{
    // The frame's X and Y are unit vectors normal to the tangent, so the test circle has radius 1.
    // Between walls at right angles an inside corner has material over 270 degrees, about 12 of
    // the 16 samples, and an outer edge over 90 degrees, about 4; more than half tells them apart.
    const auto [middle, tangent] = curve.getValue(curve.getCentreParam());
    const gp_Ax2 frame(middle, gp_Dir(tangent));
    int inside = 0;
    constexpr int samples = 16;
    for (int k = 0; k < samples; ++k) {
        // Half a step of offset keeps the samples off the frame's own axes, where a face may lie.
        const double angle = (k + 0.5) * 2.0 * M_PI / samples;
        const gp_Pnt p = middle.Translated(
            gp_Vec(frame.XDirection()) * std::cos(angle) + gp_Vec(frame.YDirection()) * std::sin(angle));
        // An unfused part has several solids, so each is asked in turn; the break keeps a point
        // that lies in two of them from counting twice.
        for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
            if (BRepClass3d_SolidClassifier(solid.Current(), p, 1e-7).State() == TopAbs_IN) {
                ++inside;
                break;
            }
        }
    }
    return 2 * inside > samples;
}

// Carries no fixture state; each run gets one part and one placement and builds its own project
// from them.
class PartSeams : public testing::TestWithParam<std::tuple<PartCase, Placement>> { };

// Every fillet seam a welder would weld, once, and nothing else, wherever the
// workpiece stands; each seam set up whole: poses into the free corner, work
// lengths at cornered ends, listed by workpiece and group, with its bead.
TEST_P(PartSeams, FindsExactlyTheWeldableCorners)
{
    const auto& [c, placement] = GetParam();
    const TopoDS_Shape shape = c.shape();
    Project project(shape, placement.trsf);
    const std::vector<TWeldSeam*> seams = project.extract();
    EXPECT_EQ(seams.size(), c.seams.size());
    // Group and workpiece must list the same seams in the same order.
    EXPECT_EQ(project.manager.CurWeldGroup()->getWeldList(), seams);
    // A copy to strike off from: a matched entry is erased, so a seam extracted twice finds no
    // partner the second time and is reported as unexpected.
    std::vector<ExpectedSeam> open = c.seams;
    for (const TWeldSeam* seam : seams) {
        const auto found = std::find_if(
            open.begin(), open.end(), [&](const ExpectedSeam& e) { return matches(seam, e, placement.trsf); });
        EXPECT_NE(found, open.end()) << "unexpected seam: " << describe(seam, placement.trsf);
        if (found != open.end())
            open.erase(found);

        TWeldPath* path = seam->getWeldPath();
        // Copied because Transform changes the curve in place, and the seam must stay in the
        // world. The copy goes back to the part's frame, where `shape` was built.
        TGeoCurve inPart = path->getOriCurve().copy();
        inPart.Transform(placement.trsf.Inverted());
        EXPECT_TRUE(materialSurrounds(shape, inPart)) << "an outer edge: " << describe(seam, placement.trsf);
        EXPECT_EQ(seam->getOwner(), project.part);
        ASSERT_FALSE(path->getWorkPts().empty());
        // Only a straight seam has one direction that holds for every pose; along an arc it turns.
        if (path->getOriCurve().isLine()) {
            for (const LocEuler& pose : path->getWorkPts()) {
                const gp_Vec z = gpHandle::Euler2Vec(pose.euler, pose.loc);
                EXPECT_TRUE(z.IsEqual(path->getBaseVec(), 1e-6, 1e-6));
            }
        }
        // A tenth of the weld length, at most 10: a length of 180 gives min(18, 10) = 10 and one
        // of 70 gives 7. A cornered end is held back by that much and an open end by nothing.
        const double cornerLen = std::min(seam->getWeldLength() / 10.0, 10.0);
        EXPECT_NEAR(path->getDistToStart(), seam->getStartPointData()->cornerType != 0 ? cornerLen : 0.0, Tol);
        EXPECT_NEAR(path->getDistToEnd(), seam->getEndPointData()->cornerType != 0 ? cornerLen : 0.0, Tol);
        ASSERT_FALSE(seam->getWeldShape().IsNull());
        EXPECT_GT(seam->getWeldShape()->childCount(), 0);
    }
    // Whatever was not struck off was never found.
    for (const ExpectedSeam& missed : open)
        ADD_FAILURE() << "missed seam " << GeomExpect::text(missed.a.XYZ()) << " to "
                      << GeomExpect::text(missed.b.XYZ()) << " through " << GeomExpect::text(missed.middle.XYZ());
}

// Combine runs every part at every placement.
INSTANTIATE_TEST_SUITE_P(WeldParts, PartSeams,
    testing::Combine(testing::ValuesIn(partCases()), testing::ValuesIn(placements())),
    [](const testing::TestParamInfo<std::tuple<PartCase, Placement>>& info) {
        // gtest accepts only letters, digits and underscores here, so the names in both tables
        // carry no spaces. An example is "TJointUnfusedMoved".
        return std::get<0>(info.param).name + std::get<1>(info.param).name;
    });

} // namespace

namespace {

// An edge of 50 on the plane z = -20 that has only its curve on the plane, as
// some imports deliver edges.
TopoDS_Edge edgeWithoutCurve()
{
    const opencascade::handle<Geom_Plane> plane = new Geom_Plane(gp_Pnt(0, 0, -20), gp::DZ());
    const opencascade::handle<Geom2d_TrimmedCurve> line = GCE2d_MakeSegment(gp_Pnt2d(0, 0), gp_Pnt2d(50, 0)).Value();
    // Built from a 2D curve and a surface, the edge stores just that pair; the kernel makes no 3D
    // curve unless asked to.
    return BRepBuilderAPI_MakeEdge(line, plane).Edge();
}

// The seam running between the two points (either way round), or null.
TWeldSeam* seamBetween(const std::vector<TWeldSeam*>& seams, const gp_Pnt& a, const gp_Pnt& b)
{
    // Compares the ends alone and returns the first hit, which is enough for straight seams but
    // could not tell the halves of a circle apart.
    for (TWeldSeam* seam : seams) {
        if ((samePoint(startOf(seam), a) && samePoint(endOf(seam), b))
            || (samePoint(startOf(seam), b) && samePoint(endOf(seam), a)))
            return seam;
    }
    return nullptr;
}

TEST(ShapeAnalysisDegenerate, AnEdgeWithoutCurveOrTheCoplanarEdgeOfAThickTJointDoesNotStopTheRun)
{
    double first = 0.0;
    double last = 0.0;
    // Makes sure that the edge really lacks a 3D curve; otherwise the rest would test an ordinary
    // edge.
    ASSERT_TRUE(BRep_Tool::Curve(edgeWithoutCurve(), first, last).IsNull());
    Project project(ShapeHandle::mergeShps({WeldParts::tJoint(), edgeWithoutCurve()}));
    // The two seams of the T-joint; the loose edge adds none and does not hide them.
    EXPECT_EQ(project.extract().size(), 2u);
}

TEST(ShapeAnalysisDegenerate, WithoutACurrentGroupNothingIsCreated)
{
    Project project(WeldParts::tJoint(), gp_Trsf(), false);
    EXPECT_TRUE(project.extract().empty());
    TShapeAnalysis analysis;
    // Each argument is null in turn: the calls must return without throwing and leave the list
    // empty.
    analysis.extractWelds(nullptr, project.part, &project.manager);
    analysis.extractWelds(project.part->GetViewShape(), nullptr, &project.manager);
    analysis.extractWelds(project.part->GetViewShape(), project.part, nullptr);
    EXPECT_TRUE(project.part->getWeldList().empty());
}

TEST(ShapeAnalysisDegenerate, CornerRecordsWithoutPosesAndOnAClosedSeam)
{
    Project project(WeldParts::tJoint());
    // This seam comes from the fixture and not from extraction, and has no poses yet.
    TWeldSeam* seam = ProjectFixtures::seam(project.part, ProjectFixtures::tJointCorner());
    TShapeAnalysis analysis;
    analysis.InitCornerParam(seam, project.part);
    ASSERT_NE(seam->getStartPointData(), nullptr);
    EXPECT_TRUE(samePoint(seam->getStartPointData()->location, gp_Pnt(0, 45, 10)));
    EXPECT_TRUE(samePoint(seam->getEndPointData()->location, gp_Pnt(200, 45, 10)));
    EXPECT_EQ(corners(seam), "0/0");
    // Without poses the search step leaves the records alone.
    TWeldPointData* start = seam->getStartPointData();
    analysis.setWeldSearchParam(seam, project.part);
    // The same pointer shows that the record was not replaced by a new one.
    EXPECT_EQ(seam->getStartPointData(), start);

    seam->getWeldPath()->init(
        TGeoCurve(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 10), gp::DZ()), 30.0)).Edge()),
        project.part->GetViewShape());
    // With a pose in place, the closed circle is what InitCornerParam has to deal with; the
    // kernel's exception reaches the caller.
    seam->getWeldPath()->setWorkPts({LocEuler()});
    EXPECT_THROW(analysis.InitCornerParam(seam, project.part), Standard_Failure);
}

TEST(ShapeAnalysisFaceQueries, FacesAtTheMidpointAndTheFreeDirection)
{
    const opencascade::handle<TViewShape> view = new TViewShape(WeldParts::tJoint());
    TShapeAnalysis::ShapeMap faces;
    view->getAllFace(faces);
    TopoDS_Edge corner = Solids::findEdge(WeldParts::tJoint(), gp_Pnt(0, 45, 10), gp_Pnt(200, 45, 10));
    ASSERT_FALSE(corner.IsNull());
    TShapeAnalysis analysis;
    std::vector<TopoDS_Face> found;
    // Both strips of the base's top lie on z = 10, and the upright's side.
    EXPECT_TRUE(analysis.getAdjacentFaces(faces, corner, found));
    EXPECT_GE(found.size(), 3u);
    // Kept for the last check, which reuses `found` without clearing it.
    const std::size_t onCorner = found.size();
    gp_Vec bisector;
    ASSERT_TRUE(analysis.getBisector(faces, corner, found, bisector));
    // Up against the upright's low side the direction leads towards +Y and down, into the corner,
    // as in the table for the T-joint.
    EXPECT_TRUE(bisector.IsEqual(gp_Vec(0, Half, -Half), 1e-6, 1e-6));

    // An outer edge of a block: the space behind it is the block itself.
    const opencascade::handle<TViewShape> block = new TViewShape(WeldParts::solidBlock());
    TShapeAnalysis::ShapeMap blockFaces;
    block->getAllFace(blockFaces);
    TopoDS_Edge outer = Solids::findEdge(WeldParts::solidBlock(), gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0));
    std::vector<TopoDS_Face> outerFaces;
    ASSERT_TRUE(analysis.getAdjacentFaces(blockFaces, outer, outerFaces));
    // An arbitrary value that shows whether the output is written: when getBisector returns false,
    // the caller's vector stays as it was, compared here with zero tolerance.
    gp_Vec untouched(1, 2, 3);
    EXPECT_FALSE(analysis.getBisector(blockFaces, outer, outerFaces, untouched));
    EXPECT_TRUE(untouched.IsEqual(gp_Vec(1, 2, 3), 0.0, 0.0));

    // The list is appended to: it stays non-empty for an edge on no face.
    TopoDS_Edge away = BRepBuilderAPI_MakeEdge(gp_Pnt(13.3, 17.7, 503.1), gp_Pnt(63.3, 17.7, 503.1)).Edge();
    // True says only that `found` is non-empty, which it already was. Pass an empty list where the
    // result has to answer for this edge alone.
    EXPECT_TRUE(analysis.getAdjacentFaces(faces, away, found));
    EXPECT_EQ(found.size(), onCorner);
}

// The open tray, its seams extracted, with the search curves of every seam.
struct SearchedTray {
    // Must stay above `seams`: members are initialized in the order they are declared, and
    // extract() needs the finished project.
    Project project {WeldParts::openTray()};
    std::vector<TWeldSeam*> seams = project.extract();

    SearchedTray()
    {
        for (TWeldSeam* seam : seams)
            TShapeAnalysis().setWeldSearchParam(seam, project.part);
    }
};

// Start points of each end's search curves, start end first, seam by seam.
std::vector<gp_Pnt> curveStarts(const std::vector<TWeldSeam*>& seams)
{
    // The order is fixed by the seam list and by start before end, so two runs over the same seams
    // can be compared index by index.
    std::vector<gp_Pnt> starts;
    for (const TWeldSeam* seam : seams) {
        for (const TWeldPointData* end : {seam->getStartPointData(), seam->getEndPointData()}) {
            for (const TGeoCurve& curve : end->curves)
                starts.push_back(curve.getStartPt());
        }
    }
    return starts;
}

TEST(ShapeAnalysisSearch, TraySeamEndsAreSearchedAlongCurvesLeadingAwayFromThem)
{
    SearchedTray tray;
    // Four seams around the floor and four up the corners.
    ASSERT_EQ(tray.seams.size(), 8u);
    TWeldSeam* floor = seamBetween(tray.seams, WeldParts::trayFloorCornerStart(), WeldParts::trayFloorCornerEnd());
    ASSERT_NE(floor, nullptr);
    EXPECT_FALSE(floor->getStartPointData()->curves.empty());
    EXPECT_FALSE(floor->getEndPointData()->curves.empty());
    for (const TWeldSeam* seam : tray.seams) {
        const TopoDS_Edge seamEdge = seam->getWeldPath()->getOriCurve().getTopoEdge(false);
        // Pairs each end with the opposite one, so that both can be checked by the same lines.
        for (const auto& [end, other] : {std::make_pair(seam->getStartPointData(), seam->getEndPointData()),
                 std::make_pair(seam->getEndPointData(), seam->getStartPointData())}) {
            EXPECT_EQ(end->isCrossSearch, !end->curves.empty());
            // An end with search curves is flagged -1 and an end without them 0, so flag and
            // curves must agree.
            EXPECT_EQ(end->cornerType, end->curves.empty() ? 0 : -1);
            for (const TGeoCurve& curve : end->curves) {
                EXPECT_TRUE(samePoint(curve.getStartPt(), end->location, 1e-3)) << describe(seam);
                // The curve's far end lies further from the opposite seam end than its start does,
                // so it leads away from the seam and not back along it.
                EXPECT_GT(curve.getEndPt().Distance(other->location), curve.getStartPt().Distance(other->location));
                // Never the seam itself.
                EXPECT_GT(SeamProbe::distanceToEdge(curve.getCentralPt(), seamEdge), 1.0) << describe(seam);
            }
        }
    }
}

TEST(ShapeAnalysisSearch, AMovedOrReloadedTrayGivesTheSameSearchCurves)
{
    SearchedTray tray;
    const std::vector<gp_Pnt> before = curveStarts(tray.seams);
    ASSERT_FALSE(before.empty());

    // Moved after extraction: the seams keep their frame.
    tray.project.part->transformBy(translation(0, 0, 50));
    // Searching a seam again replaces its curves: the count below equals the first one instead of
    // doubling.
    for (TWeldSeam* seam : tray.seams)
        TShapeAnalysis().setWeldSearchParam(seam, tray.project.part);
    const std::vector<gp_Pnt> moved = curveStarts(tray.seams);
    ASSERT_EQ(moved.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(samePoint(moved[i], before[i], 1e-6));

    // Reloaded: the paths no longer know their faces.
    tray.project.part->transformBy(translation(0, 0, -50));
    // The part has been moved back, so the saved project has it standing where its seams are.
    TWorkpiecesManager reloaded;
    ASSERT_TRUE(reloaded.LoadFromJson(tray.project.manager.AllToJson()));
    TWorkpiece* part = reloaded.getWorkpiece(0);
    std::vector<TWeldSeam*> seams = reloaded.CurWeldGroup()->getWeldList();
    ASSERT_EQ(seams.size(), tray.seams.size());
    for (TWeldSeam* seam : seams) {
        // The adjacent faces are not in the record, so the search has to manage with what the
        // reloaded part offers.
        EXPECT_TRUE(seam->getWeldPath()->getAdjFaces().empty());
        TShapeAnalysis().setWeldSearchParam(seam, part);
    }
    const std::vector<gp_Pnt> after = curveStarts(seams);
    // Stops here on a mismatch, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(samePoint(after[i], before[i], 1e-6));
}

TEST(ShapeAnalysisSearch, TheManagerFormSearchesOnlyTheGivenWorkpiecesSeams)
{
    Project project(WeldParts::openTray());
    // A second tray in the same place: its seams meet the first one's edges.
    TWorkpiece* other = ProjectFixtures::workpiece(WeldParts::openTray());
    project.manager.addWorkpiece(other);
    TShapeAnalysis analysis;
    analysis.extractWelds(project.part->GetViewShape(), project.part, &project.manager);
    analysis.extractWelds(other->GetViewShape(), other, &project.manager);
    // Eight seams from each tray, in the one current group.
    ASSERT_EQ(project.manager.CurWeldGroup()->getWeldCount(), 16);

    const auto curveCount = [](TWorkpiece* part) {
        std::size_t n = 0;
        for (const TWeldSeam* seam : part->getWeldList())
            n += seam->getStartPointData()->curves.size() + seam->getEndPointData()->curves.size();
        return n;
    };
    analysis.setWeldSearchParam(&project.manager, project.part);
    const std::size_t once = curveCount(project.part);
    EXPECT_GT(once, 0u);
    // The group holds both trays' seams, but only those of the workpiece passed in may be
    // searched.
    EXPECT_EQ(curveCount(other), 0u);
    for (const TWeldSeam* seam : project.part->getWeldList()) {
        for (const TWeldPointData* end : {seam->getStartPointData(), seam->getEndPointData()}) {
            EXPECT_EQ(end->isCrossSearch, !end->curves.empty());
            for (const TGeoCurve& curve : end->curves) {
                EXPECT_TRUE(samePoint(curve.getStartPt(), end->location, 1e-3));
                EXPECT_GE(curve.getLength(0.1), 40.0);
            }
        }
    }
    analysis.setWeldSearchParam(&project.manager, project.part);
    // The manager form adds to the curves already there, unlike the form for one seam, which
    // starts afresh.
    EXPECT_EQ(curveCount(project.part), 2 * once);
}

TEST(ShapeAnalysisAdjacentEdges, NeighboursOfEachEndAndNeverTheSeamsOwnEdge)
{
    const opencascade::handle<TViewShape> view = new TViewShape(WeldParts::openTray());
    TShapeAnalysis::ShapeMap edges;
    // Left empty on purpose of the call: the neighbours have to be found from the edges alone.
    TShapeAnalysis::ShapeMap faces;
    view->getAllEdges(edges);
    const gp_Pnt s0 = WeldParts::trayFloorCornerStart();
    const gp_Pnt s1 = WeldParts::trayFloorCornerEnd();
    // Built from its end points and not taken from the tray, so the tray's own edge can be ruled
    // out only by comparing geometry.
    TopoDS_Edge seamEdge = BRepBuilderAPI_MakeEdge(s0, s1).Edge();
    std::vector<TopoDS_Edge> atStart;
    std::vector<TopoDS_Edge> atEnd;
    ASSERT_TRUE(TShapeAnalysis().getAdjacentEdges(edges, faces, seamEdge, atStart, atEnd));
    // The other floor corner and the upright corner at each end.
    EXPECT_EQ(atStart.size(), 2u);
    EXPECT_EQ(atEnd.size(), 2u);
    for (const auto& [list, end] : {std::make_pair(&atStart, s0), std::make_pair(&atEnd, s1)}) {
        for (const TopoDS_Edge& edge : *list) {
            const std::vector<gp_Pnt> ends = SeamProbe::endPoints(edge);
            EXPECT_TRUE(samePoint(ends.front(), end) || samePoint(ends.back(), end));
            EXPECT_FALSE(SeamProbe::sameGeometry(edge, seamEdge));
        }
    }
    // A piece of a tray edge: the whole edge under it is not its neighbour.
    TopoDS_Edge piece = BRepBuilderAPI_MakeEdge(s0, gp_Pnt(100, 10, 10)).Edge();
    std::vector<TopoDS_Edge> pieceStart;
    std::vector<TopoDS_Edge> pieceEnd;
    TShapeAnalysis().getAdjacentEdges(edges, faces, piece, pieceStart, pieceEnd);
    EXPECT_EQ(pieceStart.size(), 2u);
    EXPECT_TRUE(pieceEnd.empty());
}

TEST(ShapeAnalysisPlacement, SeamsStandWhereThePartsAreInTheWorld)
{
    // The right-hand factor acts first: the part is turned about Z and then raised by 100.
    const gp_Trsf placement = translation(0, 0, 100) * ViewShapes::rotationZ(90);
    Project placed(WeldParts::tJoint(), placement);
    const std::vector<TWeldSeam*> seams = placed.extract();
    ASSERT_EQ(seams.size(), 2u);
    // The two sides of the 10 thick upright, in the part's frame; the placement then takes them to
    // the world.
    for (const double y : {45.0, 55.0}) {
        TWeldSeam* seam
            = seamBetween(seams, gp_Pnt(0, y, 10).Transformed(placement), gp_Pnt(200, y, 10).Transformed(placement));
        ASSERT_NE(seam, nullptr) << y;
        // The seam must also carry the workpiece's placement as its current transformation, not
        // just have its points in the right place.
        EXPECT_TRUE(gpHandle::sameTrsf(seam->getCurrentTrsf(), placement, 1e-9));
    }

    // An assembly: the same T twice under its own locations.
    const gp_Trsf first = translation(0, 300, 0);
    const gp_Trsf second = translation(0, -300, 0) * ViewShapes::rotationZ(180);
    // Here the locations sit inside the shape and the workpiece itself is not moved, so seams at
    // the right place show that each part's own location is applied. Two seams from each T make
    // four.
    Project assembly(ShapeHandle::mergeShps(
        {WeldParts::tJoint().Moved(TopLoc_Location(first)), WeldParts::tJoint().Moved(TopLoc_Location(second))}));
    const std::vector<TWeldSeam*> assembled = assembly.extract();
    ASSERT_EQ(assembled.size(), 4u);
    for (const gp_Trsf& at : {first, second}) {
        for (const double y : {45.0, 55.0})
            EXPECT_NE(
                seamBetween(assembled, gp_Pnt(0, y, 10).Transformed(at), gp_Pnt(200, y, 10).Transformed(at)), nullptr);
    }
}

} // namespace
