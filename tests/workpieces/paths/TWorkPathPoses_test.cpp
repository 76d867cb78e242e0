/*
 * Checks the tool poses generated along a weld seam, on straight corners, arcs, convex edges and
 * ribbed plates. A path receives its curve and model from init, geneWorkPtsOrg fills the initial
 * and the working pose lists, and getWorkPtsOrg returns a separate list with the end lengths and
 * the workpiece's present placement applied. Poses are compared by location and by the axes read
 * back from their Euler angles, because different angle triples can describe the same rotation.
 * The last tests call the sampler, the bisector search and the smoothing steps directly, which
 * helps to trace a failure in generation to one stage.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Standard_NullObject.hxx>
#include <TopExp.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "bravix/ShapeHandleSeams.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/SeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/paths/LCornerPart.h"
#include "workpieces/paths/SeamPoseSteps.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

namespace SeamPoseSteps = workpieces::SeamPoseSteps;

using GeomExpect::expectNear;

// The component of a unit vector halfway between two perpendicular axes, about 0.7071: (-kRoot2,
// 0, -kRoot2) has length 1.
const double kRoot2 = std::sqrt(0.5);

// The tool frame of a pose: x is the direction of travel, z the direction the tool points, and y
// completes the right-handed frame as z cross x.
struct Axes {
    gp_Vec x, y, z;
};

Axes axesOf(const LocEuler& pose)
{
    // The columns of a rotation matrix are the images of the X, Y and Z axes; gp_Mat counts them
    // from 1.
    const gp_Mat r = gpHandle::EulerToRotateTrsf(pose.euler).VectorialPart();
    return {gp_Vec(r.Column(1)), gp_Vec(r.Column(2)), gp_Vec(r.Column(3))};
}

using ViewShapes::translation;

// The two faces of the solid that meet at the edge from a to b.
std::vector<TopoDS_Face> facesAt(const TopoDS_Shape& solid, const gp_Pnt& a, const gp_Pnt& b)
{
    // Maps each edge of the solid to the faces that use it. Lookup ignores orientation but needs
    // the same underlying edge, so the key has to be taken from this very solid; FindFromKey
    // throws if it is not in the map.
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<TopoDS_Face> faces;
    for (const TopoDS_Shape& face : edgeFaces.FindFromKey(Solids::findEdge(solid, a, b)))
        faces.push_back(TopoDS::Face(face));
    return faces;
}

// A path on the inside corner of the L-shaped part.
class LCorner : public LCornerPart {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since initOnCorner works on what the fixture has
        // prepared. The path is not generated here, so a test can set end lengths or move the
        // model before or after generation.
        LCornerPart::SetUp();
        initOnCorner(path);
    }

    TWorkPath path;
};

} // namespace

// The seam runs from (50, 0, 50) to (50, 100, 50) between a vertical and a horizontal face, so the
// tool must point equally towards -X and -Z while its x axis follows the seam along +Y.
TEST_F(LCorner, PosesPointIntoTheCornerAndTravelAlongIt)
{
    path.geneWorkPtsOrg();
    const std::vector<LocEuler>& poses = path.getInitPts();
    ASSERT_EQ(poses.size(), 35u);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::string at = "pose " + std::to_string(i);
        // The 3 mm step gives 0, 3, ..., 99 for the first 34 poses; pose 34 sits on the seam's end
        // at 100, only 1 after its neighbour.
        const double y = i < 34 ? 3.0 * i : 100.0;
        expectNear(poses[i].loc, gp_Pnt(50, y, 50), 1e-9, at);
        const Axes axes = axesOf(poses[i]);
        expectNear(axes.z, gp_Vec(-kRoot2, 0, -kRoot2), 1e-9, at);
        expectNear(axes.x, gp_Vec(0, 1, 0), 1e-9, at);
        expectNear(axes.y, axes.z.Crossed(axes.x), 1e-9, at);
    }
    EXPECT_EQ(path.getWorkPts().size(), poses.size());
    EXPECT_NEAR(path.getAdjWeldTwoFaceAngle(), M_PI / 2, 1e-6);
    EXPECT_EQ(path.getAdjFaces().size(), 2u);

    // Generated once: a second call changes nothing until clear().
    path.changeWorkPts().clear();
    path.geneWorkPtsOrg();
    EXPECT_TRUE(path.getWorkPts().empty());
    path.clear();
    path.geneWorkPtsOrg();
    EXPECT_EQ(path.getWorkPts().size(), 35u);
}

// A positive length cuts the seam at that end, a negative one extends it. The path is never
// generated explicitly here: getWorkPtsOrg does it on demand.
TEST_F(LCorner, EndLengthsCutAndExtendThePoses)
{
    struct Case {
        double toStart, toEnd;
        std::size_t count;
        double firstY, lastY;
    };
    // Cutting 7.5 drops the poses at 0, 3 and 6 and adds one at 7.5, so 35 becomes 33. Extending
    // by 10 adds four poses. Lengths of 60 and 50 overlap on a seam of 100 and leave nothing,
    // whereas 50 and 50 just meet and still give poses at 50. An infinite length counts as no
    // length.
    for (const Case& c : {Case {0, 0, 35, 0, 100}, Case {7.5, 0, 33, 7.5, 100}, Case {-10, 0, 39, -10, 100},
             Case {0, -4, 37, 0, 104}, Case {4, 5, 33, 4, 95}, Case {60, 50, 0, 0, 0}, Case {50, 50, 3, 50, 50},
             Case {-INFINITY, 0, 35, 0, 100}}) {
        const std::string at = std::to_string(c.toStart) + " / " + std::to_string(c.toEnd);
        path.setWorkLen(c.toStart, c.toEnd);
        const std::vector<LocEuler> poses = path.getWorkPtsOrg();
        ASSERT_EQ(poses.size(), c.count) << at;
        // The overlapping case has no first or last pose to look at, and front() on an empty
        // vector is undefined.
        if (poses.empty())
            continue;
        expectNear(poses.front().loc, gp_Pnt(50, c.firstY, 50), 1e-7, at);
        expectNear(poses.back().loc, gp_Pnt(50, c.lastY, 50), 1e-7, at);
        for (const LocEuler& pose : poses)
            expectNear(axesOf(pose).z, gp_Vec(-kRoot2, 0, -kRoot2), 1e-9, at);
    }
    // The extension steps back from the first pose: 10 = 1 + 3 + 3 + 3.
    path.setWorkLen(-10, 0);
    const std::vector<LocEuler> extended = path.getWorkPtsOrg();
    const double expectedY[] = {-10, -9, -6, -3, 0, 3};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(extended[i].loc.Y(), expectedY[i], 1e-9) << i;
    // The same path has been through the whole table by now, yet its initial list still has the
    // uncut count: cutting and extending work on the returned list.
    EXPECT_EQ(path.getInitPts().size(), 35u); // nothing stored
}

// Besides the poses, setWorkLen also trims a second curve, getNewCurve, while the original curve
// keeps its full length.
TEST_F(LCorner, TrimmingCutsTheCurveAndNeverTurnsItRound)
{
    // On the seam of length 100 the cut curve runs from y = 10 to y = 100 - 20 = 80.
    path.setWorkLen(10, 20);
    expectNear(path.getNewCurve().getStartPt(), gp_Pnt(50, 10, 50), 1e-7, "start");
    expectNear(path.getNewCurve().getEndPt(), gp_Pnt(50, 80, 50), 1e-7, "end");
    EXPECT_DOUBLE_EQ(path.getDistToStart(), 10);
    EXPECT_DOUBLE_EQ(path.getDistToEnd(), 20);
    // Lengths of 70 and 60 would put the start at 70 and the end at 40. The cut curve must not run
    // backwards then, because its direction is the direction of travel; 50 and 50 is the limit
    // where both ends coincide.
    for (const auto& [s, e] : {std::pair {70.0, 60.0}, std::pair {50.0, 50.0}}) {
        path.setWorkLen(s, e);
        const TGeoCurve& cut = path.getNewCurve();
        EXPECT_LE(cut.getStartPt().Y(), cut.getEndPt().Y()) << s << " " << e;
    }
    // Storing a length alone does not trim.
    path.setWorkLen(10, 20);
    path.setDistToStart(5);
    expectNear(path.getNewCurve().getStartPt(), gp_Pnt(50, 10, 50), 1e-7, "stored only");
}

// The stored lists keep the coordinates of the moment of generation. The workpiece's later
// movement is applied when getWorkPtsOrg is called, so it must not be written back, or the next
// call would apply it twice.
TEST_F(LCorner, MovingTheWorkpieceMovesTheCurrentPosesOnly)
{
    path.geneWorkPtsOrg();
    const std::vector<LocEuler> generated = path.getInitPts();
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), M_PI / 2);
    // The right-hand factor acts first: the turn, then the lift. The first pose goes from (50, 0,
    // 50) to (0, 50, 50) and on to (0, 50, 100).
    const gp_Trsf moved = translation(0, 0, 50) * turn;
    model->SetLocalTransformation(new TopLoc_Datum3D(moved));

    const std::vector<LocEuler> current = path.getWorkPtsOrg();
    ASSERT_EQ(current.size(), generated.size());
    for (std::size_t i = 0; i < current.size(); ++i) {
        const std::string at = "pose " + std::to_string(i);
        expectNear(current[i].loc, generated[i].loc.Transformed(moved), 1e-9, at);
        expectNear(axesOf(current[i]).z, axesOf(generated[i]).z.Transformed(moved), 1e-9, at);
        // Travel along +Y becomes travel along -X after the quarter turn about Z.
        expectNear(axesOf(current[i]).x, gp_Vec(-1, 0, 0), 1e-9, at);
        // The tolerance is zero because both stored lists must be untouched, not merely close.
        expectNear(path.getInitPts()[i].loc, generated[i].loc, 0, at);
        expectNear(path.getWorkPts()[i].loc, generated[i].loc, 0, at);
    }
}

// With the faces and a reference direction supplied, the poses keep their orientation but stand
// off the seam by one unit against the tool direction.
TEST_F(LCorner, PosesFromGivenFacesStandOneUnitBack)
{
    TWorkPath byFace;
    const std::vector<TopoDS_Face> faces = facesAt(solid, Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    ASSERT_EQ(faces.size(), 2u);
    // The reference direction is not normalised; it points from the free side of the corner into
    // the material.
    byFace.init(path.getOriCurve(), model, faces, gp_Vec(-1, 0, -1));
    byFace.geneWorkPtsOrg();
    const std::vector<LocEuler>& poses = byFace.getWorkPts();
    ASSERT_EQ(poses.size(), 35u);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const double y = i < 34 ? 3.0 * i : 100.0;
        // One unit back from (50, y, 50) against (-kRoot2, 0, -kRoot2) is (50 + kRoot2, y, 50 +
        // kRoot2), about 50.707 in x and z.
        expectNear(poses[i].loc, gp_Pnt(50 + kRoot2, y, 50 + kRoot2), 1e-9, std::to_string(i));
        expectNear(axesOf(poses[i]).z, gp_Vec(-kRoot2, 0, -kRoot2), 1e-9, std::to_string(i));
    }
    // The faces are recorded as the seam's adjacent faces.
    ASSERT_EQ(byFace.getAdjFaces().size(), 2u);
    EXPECT_TRUE(byFace.getAdjFaces()[0].IsSame(faces[0]));
    EXPECT_TRUE(byFace.getAdjFaces()[1].IsSame(faces[1]));

    // Without a reference direction a straight seam gets no pose.
    TWorkPath noBase;
    noBase.init(path.getOriCurve(), model, faces, gp_Vec(0, 0, 0));
    noBase.geneWorkPtsOrg();
    EXPECT_TRUE(noBase.getWorkPts().empty());
}

// A straight seam that is not an inside corner yields no weld direction and, unlike the curved rim
// further down, no fallback either.
TEST(PoseGeneration, ConvexEdgesAndFlatFacesGetNoPoses)
{
    const TopoDS_Shape solid = Solids::lSolid(100.0);
    opencascade::handle<TViewShape> model = new TViewShape(solid);
    // A pose put in beforehand shows that neither init nor a generation without result empties the
    // working list; the initial list stays empty.
    const std::vector<LocEuler> kept = {LocEuler(gp_Pnt(1, 2, 3), gp_Pnt(0, 0, 0))};
    // An outer edge of the horizontal leg, and a line across its top face.
    for (const TGeoCurve& seam : {TGeoCurve(Solids::findEdge(solid, gp_Pnt(150, 0, 50), gp_Pnt(150, 100, 50))),
             TGeoCurve(gp_Pnt(100, 10, 50), gp_Pnt(100, 90, 50))}) {
        TWorkPath path;
        path.setWorkPts(kept);
        path.init(seam, model);
        path.geneWorkPtsOrg();
        EXPECT_TRUE(path.getInitPts().empty());
        EXPECT_EQ(path.getWorkPts().size(), 1u);
    }
}

// A null model is refused before the curve is stored, so the path remains as new. Generating on
// such a path does nothing and does not throw.
TEST(PoseGeneration, NeedsAModel)
{
    TWorkPath path;
    EXPECT_THROW(path.init(TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)), nullptr), Standard_NullObject);
    EXPECT_TRUE(path.getOriCurve().getCurve().IsNull());
    path.geneWorkPtsOrg();
    EXPECT_TRUE(path.getWorkPtsOrg().empty());
}

// On an arc the frame has to turn with the seam: each expected axis is computed from the pose's
// own radial direction. At (40, 0, 0) that gives z = (-kRoot2, 0, -kRoot2) and x = (0, 1, 0).
TEST(PoseGeneration, CurvedSeamPosesFollowTheCurve)
{
    const SeamParts::ArcCorner part = SeamParts::arcCorner(40.0, M_PI / 2);
    opencascade::handle<TViewShape> model = new TViewShape(part.solid);
    TWorkPath path;
    path.init(TGeoCurve(part.seam, TUuid::createUuid()), model);
    path.geneWorkPtsOrg();
    const std::vector<LocEuler>& poses = path.getWorkPts();
    // The expected count comes from the sampler itself at the path's default step of 3, so the
    // test demands one pose for each sample without fixing a number.
    const std::size_t samples
        = ShapeHandle::discreteCurves(part.seam, 3.0, part.seam->FirstParameter(), part.seam->LastParameter()).size();
    ASSERT_EQ(poses.size(), samples);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::string at = "pose " + std::to_string(i);
        const gp_Pnt& p = poses[i].loc;
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 40.0, 1e-6) << at;
        EXPECT_NEAR(p.Z(), 0.0, 1e-9) << at;
        const gp_Vec radial = gp_Vec(p.X(), p.Y(), 0).Normalized();
        const Axes axes = axesOf(poses[i]);
        expectNear(axes.z, -(radial + gp_Vec(0, 0, 1)) * kRoot2, 1e-3, at);
        expectNear(axes.x, gp_Vec(0, 0, 1).Crossed(radial), 1e-3, at);
    }
    EXPECT_NEAR(path.getAdjWeldTwoFaceAngle(), M_PI / 2, 1e-3);

    // The same from the two faces and a reference direction: one unit back.
    TWorkPath byFace;
    // The faces are those the first path recorded while generating, so this has to follow its
    // geneWorkPtsOrg.
    byFace.init(path.getOriCurve(), model, path.getAdjFaces(), gp_Vec(0, 0, -1));
    byFace.geneWorkPtsOrg();
    ASSERT_EQ(byFace.getWorkPts().size(), samples);
    for (std::size_t i = 0; i < samples; ++i) {
        const LocEuler& pose = byFace.getWorkPts()[i];
        expectNear(axesOf(pose).z, axesOf(poses[i]).z, 1e-3, std::to_string(i));
        // Moving against the tool's z axis is the same one-unit stand-off as on the straight
        // corner.
        expectNear(pose.loc, poses[i].loc.Translated(-axesOf(pose).z), 1e-6, std::to_string(i));
    }
}

TEST(PoseGeneration, CurvedSeamWithoutDirectionsFallsBackIntoBothFaces)
{
    // The rim on top of the cylinder is convex: no section gives a weld
    // direction. Each pose then points into both faces at its own point (the
    // reversed sum of their outward normals there), never out of either.
    const SeamParts::ArcCorner part = SeamParts::arcCorner(40.0, M_PI / 2);
    opencascade::handle<TViewShape> model = new TViewShape(part.solid);
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 40));
    // Lifting the seam by 40 brings it to the upper rim. Transformed returns a general geometry
    // handle, so the curve type has to be recovered by a downcast.
    opencascade::handle<Geom_Curve> rim = opencascade::handle<Geom_Curve>::DownCast(part.seam->Transformed(up));
    TWorkPath path;
    path.init(TGeoCurve(rim, TUuid::createUuid()), model);
    path.geneWorkPtsOrg();
    const std::vector<LocEuler>& poses = path.getWorkPts();
    ASSERT_EQ(poses.size(), ShapeHandle::discreteCurves(rim, 3.0, rim->FirstParameter(), rim->LastParameter()).size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const gp_Pnt& p = poses[i].loc;
        const gp_Vec radial = gp_Vec(p.X(), p.Y(), 0).Normalized();
        expectNear(axesOf(poses[i]).z, -(radial + gp_Vec(0, 0, 1)) * kRoot2, 1e-9, std::to_string(i));
    }
    // The faces the poses come from: the top and the side of the cylinder.
    ASSERT_EQ(path.getAdjFaces().size(), 2u);
    std::vector<gp_Vec> normals;
    for (const TopoDS_Face& face : path.getAdjFaces()) {
        const gp_Trsf frame = gpHandle::CalculateFaceNormalTrsf(face);
        normals.push_back(gp_Vec(frame.VectorialPart().Column(3)));
    }
    // The order of the two faces is left open: the top contributes 1 and the side 0, whichever
    // comes first.
    EXPECT_NEAR(std::abs(normals[0].Z()) + std::abs(normals[1].Z()), 1.0, 1e-9);
}

TEST(PoseGeneration, OtherPartsOfTheWorkpieceDoNotChangeTheResult)
{
    // Each call builds its own path and model, so nothing kept from one part can reach the other.
    // The poses are returned by value because the path ends with the call.
    const auto generate = [](const SeamParts::RibbedPlate& part, std::size_t seam) {
        TWorkPath path;
        path.init(TGeoCurve(part.seams[seam], TUuid::createUuid()), new TViewShape(part.solid));
        path.geneWorkPtsOrg();
        return path.getWorkPts();
    };
    const std::vector<LocEuler> alone = generate(SeamParts::ribbedPlate(1, 1, 30.0), 0);
    const std::vector<LocEuler> amid = generate(SeamParts::ribbedPlate(3, 3, 30.0), 4); // the middle rib
    ASSERT_EQ(alone.size(), 11u);
    ASSERT_EQ(amid.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        // The middle rib's seam is the single rib's seam shifted by (30, 45, 0); the shift must
        // show in the locations and leave the directions alone.
        expectNear(amid[i].loc, alone[i].loc.Translated(gp_Vec(30, 45, 0)), 1e-9, std::to_string(i));
        expectNear(axesOf(amid[i]).z, gp_Vec(kRoot2, 0, -kRoot2), 1e-9, std::to_string(i));
        expectNear(axesOf(amid[i]).z, axesOf(alone[i]).z, 1e-12, std::to_string(i));
    }
}

// Each sample pairs a point with the tangent there, which has unit length on this line.
TEST(SeamSamples, UniformSpacingEndsOnTheLastParameter)
{
    struct Case {
        double length, step;
        std::vector<double> at;
    };
    // A length of 10 ends with a short step from 9 to 10, and 9 divides evenly without a doubled
    // end. With a step of 49 on 100 there is no sample at 98, just before the end: the list is 0,
    // 49, 100.
    for (const Case& c : {Case {10, 3, {0, 3, 6, 9, 10}}, Case {9, 3, {0, 3, 6, 9}}, Case {100, 49, {0, 49, 100}}}) {
        const auto samples = ShapeHandle::discreteCurves(
            Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(c.length, 0, 0)), c.step, 0, c.length);
        ASSERT_EQ(samples.size(), c.at.size()) << c.length;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_NEAR(samples[i].first.X(), c.at[i], 1e-9);
            EXPECT_NEAR(samples[i].second.X(), 1.0, 1e-12);
        }
    }
    EXPECT_EQ(ShapeHandle::discreteCurves(Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)), 3, 0, 100).size(), 35u);
    // A null curve or a zero step gives an empty list instead of an error or an endless loop.
    EXPECT_TRUE(ShapeHandle::discreteCurves(nullptr, 3, 0, 1).empty());
    EXPECT_TRUE(ShapeHandle::discreteCurves(Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), 0, 0, 1).empty());
}

TEST(SeamBisector, InsideCornerOfTwoFaces)
{
    const TopoDS_Shape solid = Solids::lSolid(100.0);
    const std::vector<TopoDS_Face> faces = facesAt(solid, Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    const TopoDS_Edge edge = Solids::findEdge(solid, Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    // The arguments are the edge, the travel direction, a point on the seam and the faces meeting
    // there. The one candidate points into the material, as the tool's z axis does.
    const std::vector<gp_Vec> candidates = ShapeHandle::getBisector(edge, gp_Vec(0, 1, 0), gp_Pnt(50, 30, 50), faces);
    ASSERT_EQ(candidates.size(), 1u);
    expectNear(candidates[0], gp_Vec(-kRoot2, 0, -kRoot2), 1e-9, "bisector");
    // A point the faces do not touch, and a single face, give nothing.
    EXPECT_TRUE(ShapeHandle::getBisector(edge, gp_Vec(0, 1, 0), gp_Pnt(60, 30, 50), faces).empty());
    EXPECT_TRUE(ShapeHandle::getBisector(edge, gp_Vec(0, 1, 0), gp_Pnt(50, 30, 50), {faces[0]}).empty());
}

TEST(PoseSteps, FrameCountRuleAndSmoothing)
{
    // Neither input is a unit vector, and the travel direction leans out of the plane across the
    // tool. The frame keeps z exactly and drops the 0.5 along it from x, leaving (1, 0, 0).
    const gp_Pnt angles = SeamPoseSteps::poseAngles(gp_Vec(0, 0, -2), gp_Vec(1, 0, 0.5));
    const Axes axes = axesOf(LocEuler(gp_Pnt(0, 0, 0), angles));
    expectNear(axes.z, gp_Vec(0, 0, -1), 1e-12, "z");
    expectNear(axes.x, gp_Vec(1, 0, 0), 1e-12, "x");
    expectNear(axes.y, gp_Vec(0, -1, 0), 1e-12, "y");

    // The first number is the directions found, the second the samples taken. Half is enough: 1 of
    // 2 passes and 4 of 9 does not; 0 of 0 is refused although it is half as well.
    EXPECT_FALSE(SeamPoseSteps::enoughDirections(0, 0));
    EXPECT_FALSE(SeamPoseSteps::enoughDirections(4, 9));
    EXPECT_TRUE(SeamPoseSteps::enoughDirections(5, 9));
    EXPECT_TRUE(SeamPoseSteps::enoughDirections(1, 2));

    // The expected lists follow from comparing each entry with the next. If more entries are
    // steady than changing, the whole list takes the middle steady direction; on a tie or fewer it
    // stays as it is. In a, a, b, b the steady entries are a and b, and the second of them, b,
    // wins.
    const gp_Vec a(0, 0, 1), b(0, 1, 0), c(1, 0, 0);
    struct Case {
        std::vector<gp_Vec> in;
        std::vector<gp_Vec> out;
    };
    // Steady and changing lists, in order; the middle steady entry wins.
    for (const Case& k : {Case {{a, b, b, b, b, c}, {b, b, b, b, b, b}}, // steady b b b, changing a b
             Case {{a, b, b, b, c}, {a, b, b, b, c}}, // two against two
             Case {{a, b, c, a}, {a, b, c, a}}, // nothing steady
             Case {{a, a, b, b}, {b, b, b, b}}, // steady a b, changing a
             Case {{c, c, c, a, a, a, a}, {a, a, a, a, a, a, a}}}) {
        std::vector<gp_Vec> dirs = k.in;
        SeamPoseSteps::smoothDirections(dirs);
        ASSERT_EQ(dirs.size(), k.out.size());
        for (std::size_t i = 0; i < dirs.size(); ++i)
            expectNear(dirs[i], k.out[i], 0, std::to_string(i));
    }
}
