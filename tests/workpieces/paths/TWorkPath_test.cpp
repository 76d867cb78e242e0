/*
 * Covers a work path as data that is stored, copied, reversed and moved, rather than how its poses
 * are found. A helper builds a path that is generated and filled with distinct values, and the
 * tests send it through its JSON record, assign, plain copying, reverseDir and remapping. They pin
 * down which parts are replaced, appended, shared or left alone in each case. Stored poses belong
 * to the placement recorded with the path, and getWorkPtsOrg relates them to the model's present
 * placement; several tests depend on that split.
 */
#include "workpieces/paths/TWorkPath.h"

#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopLoc_Datum3D.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bravix/gpHandle.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/ViewShapes.h"

namespace {

using GeomExpect::expectNear;
using GeomExpect::expectRecordRoundTrip;
using ViewShapes::translation;

// A turn about the world Z axis through the origin, with the angle in radians.
gp_Trsf turnAboutZ(double angle)
{
    gp_Trsf t;
    t.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), angle);
    return t;
}

// Column 1 is the direction of travel and column 3 the direction of the tool; counting starts at
// 1.
gp_Vec axis(const LocEuler& pose, int column)
{
    return gp_Vec(gpHandle::EulerToRotateTrsf(pose.euler).VectorialPart().Column(column));
}

// The value goes into both a joint and a pose coordinate, so states with different values cannot
// be mistaken for one another when a record is compared.
TGrpState stateWith(double value)
{
    TGrpState state;
    state.groupStates["robot1"]["J1"] = value;
    state.poses["arm1"] = LocEuler(gp_Pnt(value, 2, 3), gp_Pnt(0.1, 0.2, 0.3));
    return state;
}

// A path generated on the inside corner of the L-shaped solid, with robot
// states, arm names and torch settings.
struct LPath {
    // Declared before the path and initialised before the constructor body runs, which needs the
    // model's shape to find the corner edge.
    opencascade::handle<TViewShape> model = new TViewShape(Solids::lSolid(100.0));
    TWorkPath path;

    LPath()
    {
        path.init(
            TGeoCurve(Solids::findEdge(model->Shape(), Solids::lSolidCornerStart(), Solids::lSolidCornerEnd())), model);
        // The end lengths are set before generation, yet the stored poses still cover the uncut
        // seam; the lengths take effect in the trimmed curve and in getWorkPtsOrg.
        path.setWorkLen(7.5, 10.0 / 3.0);
        path.geneWorkPtsOrg();
        path.ChangeStateList().push_back(stateWith(0.1));
        path.ChangeToBeginList().push_back(stateWith(1.0 / 3.0));
        path.ChangeToEndList().push_back(stateWith(2.0 / 3.0));
        path.ChangeMoveList() = {stateWith(4), stateWith(5)};
        path.getArmNames() = {"arm1", "arm2"};
        // Values such as 12.345678901234567, 0.1 and 1e-17 would change if the record were written
        // with too few digits.
        path.setSafeHeight(12.345678901234567);
        path.setSafeBackDist(0.1);
        path.setStartPush(0.2);
        path.setEndPush(-0.3);
        path.setPushOpt(M_PI / 7);
        path.setPitchOpt(-M_PI / 9);
        path.setSelfRotate(1e-17);
    }
};

} // namespace

TEST(WorkPath, NewPathRecord)
{
    TWorkPath path;
    Json::Value json;
    path.ToJson(json);
    // Reading a missing key through a non-const Json::Value also yields null, so this accepts both
    // an absent and a null list. The arm names are tested with isMember, which tells the two
    // apart.
    for (const char* key : {"workPts", "initPts", "PathState", "BeginState", "EndState", "moveState"})
        EXPECT_TRUE(json[key].isNull()) << key;
    EXPECT_FALSE(json.isMember("armNames"));
    EXPECT_EQ(json["safeHeight"].asDouble(), 50.0);
    EXPECT_EQ(json["safeBackDist"].asDouble(), 50.0);
    for (const char* key : {"AdjWeldTwoFaceAngle", "selfRot", "pitchAngle", "pushAngle", "startPush", "endPush",
             "distToStart", "distToEnd"})
        EXPECT_EQ(json[key].asDouble(), 0.0) << key;
    EXPECT_EQ(json["weld_curve"]["data"].asString(), "");
    EXPECT_EQ(json["uuid"].asString(), path.Uuid().to_string());
    EXPECT_FALSE(json["selected"].asBool());
    EXPECT_EQ(path.getPoseLineColor(), 4);
    EXPECT_DOUBLE_EQ(path.getPointStep(), 3.0);
    // A step must be finite and greater than zero. Other values are ignored and the previous step
    // stays in force; NaN needs its own care because every ordered comparison with it is false.
    for (double step : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        path.setPointStep(step);
    EXPECT_DOUBLE_EQ(path.getPointStep(), 3.0);
    ASSERT_EQ(path.Shapes().size(), 1u);
    EXPECT_EQ(path.Shapes()[0], path.GetPoseLineViewShape());
}

TEST(WorkPath, RecordReadsBackExactly)
{
    LPath source;
    Json::Value json;
    source.path.ToJson(json);
    // Every number to the last bit, the seam curve's text included.
    TWorkPath back;
    // A fatal failure inside the helper would only leave the helper; the macro ends this test too,
    // before it looks at a half-read path.
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(source.path, back));
    EXPECT_EQ(back.getOriCurve().GetUuid(), source.path.getOriCurve().GetUuid());
    EXPECT_TRUE(back.getOriCurve().isEqual(source.path.getOriCurve(), 1e-12));
    EXPECT_EQ(back.getInitTrsf().TranslationPart().Z(), source.path.getInitTrsf().TranslationPart().Z());
    // A path read from a record has colour 0, unlike the 4 of a newly made one.
    EXPECT_EQ(back.getPoseLineColor(), 0);
    EXPECT_EQ(back.Uuid(), source.path.Uuid());
    // The trimmed curve is rebuilt from the end lengths.
    expectNear(back.getNewCurve().getStartPt(), gp_Pnt(50, 7.5, 50), 1e-7);
    expectNear(back.getNewCurve().getEndPt(), gp_Pnt(50, 100 - 10.0 / 3.0, 50), 1e-7);
    // The trimmed curve is a curve in its own right with its own identifier, while the original
    // keeps the identifier from the record.
    EXPECT_NE(back.getNewCurve().GetUuid(), back.getOriCurve().GetUuid());

    // The lists of robot states and arm names grow with every read; the
    // pose lists are replaced.
    back.FromJson(json);
    // The second read appends to the first: one state becomes 2, two moves become 4 and two arm
    // names become 4. The pose count does not grow.
    EXPECT_EQ(back.getStateList().size(), 2u);
    EXPECT_EQ(back.getMoveList().size(), 4u);
    EXPECT_EQ(back.getArmNames().size(), 4u);
    EXPECT_EQ(back.getWorkPts().size(), source.path.getWorkPts().size());
}

// The lengths add up to 110, 100 and 500 on a seam of 100. Reading rebuilds the trimmed curve from
// them, so it must cope with ends that cross or meet, without throwing or turning the curve round.
TEST(WorkPath, OverlappingEndLengthsReload)
{
    for (const auto& [s, e] : {std::pair {60.0, 50.0}, std::pair {50.0, 50.0}, std::pair {500.0, 0.0}}) {
        LPath source;
        // These setters store the length without trimming, so the record gets the overlapping
        // values as they are.
        source.path.setDistToStart(s);
        source.path.setDistToEnd(e);
        Json::Value json;
        source.path.ToJson(json);
        TWorkPath back;
        ASSERT_NO_THROW(EXPECT_TRUE(back.FromJson(json))) << s << " " << e;
        const TGeoCurve& cut = back.getNewCurve();
        EXPECT_LE(cut.getStartPt().Y(), cut.getEndPt().Y()) << s << " " << e;
    }
}

// JSON has no notation for infinity or NaN, so a record holding them could not be read back from
// text.
TEST(WorkPath, NonFiniteNumbersAreNeverWritten)
{
    TWorkPath path;
    path.setSafeHeight(std::numeric_limits<double>::infinity());
    path.setPushOpt(-std::numeric_limits<double>::infinity());
    path.setDistToEnd(std::nan(""));
    Json::Value json;
    path.ToJson(json);
    TWorkPath back;
    ASSERT_TRUE(back.FromJson(JsonText::roundTrip(json)));
    // The result is 0, not the default of 50 a new path starts with. Other code therefore sees a
    // zero height after such a value was stored.
    EXPECT_EQ(back.getSafeHeight(), 0.0);
    EXPECT_EQ(back.getPushOpt(), 0.0);
    EXPECT_EQ(back.getDistToEnd(), 0.0);
    // A record has to be an object; an array is refused with false.
    EXPECT_FALSE(back.FromJson(Json::Value(Json::arrayValue)));
}

TEST(WorkPath, RecordWithoutCurveLoadsWithoutCurve)
{
    LPath source;
    Json::Value json;
    source.path.ToJson(json);
    json.removeMember("weld_curve");
    TWorkPath back;
    // Gives the target a curve beforehand, to show that reading a record without one removes it
    // instead of leaving another seam's curve beside the new poses.
    back.getOriCurve() = source.path.getOriCurve();
    ASSERT_TRUE(back.FromJson(json));
    EXPECT_TRUE(back.getOriCurve().getCurve().IsNull());
    // Without curve and model the stored poses are all there is.
    EXPECT_TRUE(back.getWorkPtsOrg().empty());
    // With nothing to generate from, the call leaves the poses read from the record in place.
    back.geneWorkPtsOrg();
    EXPECT_EQ(back.getWorkPts().size(), source.path.getWorkPts().size());
}

TEST(WorkPath, EndTangentsAreOnlyNeededToExtend)
{
    // A curve that stops dead at its end: its last derivative is zero.
    TColgp_Array1OfPnt poles(1, 3);
    // The derivative at the end of this degree 2 curve is twice the last pole minus the middle
    // one, which is zero because both are (10, 0, 0). The multiplicity of 3 at both knots makes
    // the curve start and end on its outer poles.
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(10, 0, 0);
    poles(3) = gp_Pnt(10, 0, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 3;
    TGeoCurve stops(new Geom_BSplineCurve(poles, knots, mults, 2), TUuid::createUuid());
    Json::Value json;
    json["weld_curve"] = stops.ToJson();
    json["initPts"].append(LocEuler(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0)).ToJson());
    json["initPts"].append(LocEuler(gp_Pnt(10, 0, 0), gp_Pnt(0, 0, 0)).ToJson());
    TWorkPath path;
    path.FromJson(json);
    EXPECT_EQ(path.getWorkPtsOrg().size(), 2u);
    // Extending by 1 needs a direction at the end, and a zero derivative cannot be normalised.
    // With both lengths at zero no tangent is asked for, so the call above succeeds.
    path.setDistToEnd(-1);
    EXPECT_THROW(path.getWorkPtsOrg(), Standard_Failure);
}

TEST(WorkPath, ClearEmptiesThePosesAndThePathStatesOnly)
{
    LPath source;
    source.path.clear();
    EXPECT_TRUE(source.path.getWorkPts().empty());
    EXPECT_TRUE(source.path.getInitPts().empty());
    EXPECT_TRUE(source.path.getStateList().empty());
    // The lists of begin, end and move states still have the sizes the helper gave them.
    EXPECT_EQ(source.path.getToBeginList().size(), 1u);
    EXPECT_EQ(source.path.getToEndList().size(), 1u);
    EXPECT_EQ(source.path.getMoveList().size(), 2u);
}

// Reversing swaps the order of the poses and gives each a half turn about its tool axis: z is kept
// and x is negated, so x again points along the new travel.
TEST(WorkPath, ReversingTurnsTheToolAboutItsOwnAxis)
{
    LPath source;
    const std::vector<LocEuler> poses = source.path.getWorkPts();
    const gp_Pnt start = source.path.getOriCurve().getStartPt();
    // Shown first, so that the check after the reversal proves the pose line was hidden by it.
    source.path.GetPoseLineViewShape()->SetVisible(true);
    source.path.reverseDir();
    EXPECT_FALSE(source.path.GetPoseLineViewShape()->IsVisible());
    const std::vector<LocEuler>& reversed = source.path.getWorkPts();
    ASSERT_EQ(reversed.size(), poses.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        // New pose i is old pose n - 1 - i, so the first pose is now the one at the far end, y =
        // 100.
        const LocEuler& original = poses[poses.size() - 1 - i];
        expectNear(reversed[i].loc, original.loc, 0, std::to_string(i));
        expectNear(axis(reversed[i], 3), axis(original, 3), 1e-12, std::to_string(i));
        expectNear(axis(reversed[i], 1), -axis(original, 1), 1e-12, std::to_string(i));
    }
    expectNear(source.path.getOriCurve().getEndPt(), start, 1e-12);
    EXPECT_EQ(source.path.getInitPts().front().loc.Y(), 100.0);

    // A second reversal has to restore order, axes and curve direction; the half turns add up to a
    // full one.
    source.path.reverseDir();
    for (std::size_t i = 0; i < poses.size(); ++i) {
        expectNear(source.path.getWorkPts()[i].loc, poses[i].loc, 0);
        expectNear(axis(source.path.getWorkPts()[i], 1), axis(poses[i], 1), 1e-12);
    }
    expectNear(source.path.getOriCurve().getStartPt(), start, 1e-12);
}

// assign gives the copy its own curves and display but keeps the same model handle and identifier.
// The model is moved up by 50 first, and the copy records that placement as its initial one.
TEST(WorkPath, AssignIsDeepAndTakesTheModelsCurrentPlacement)
{
    LPath source;
    source.model->SetLocalTransformation(new TopLoc_Datum3D(translation(0, 0, 50)));
    TWorkPath copy;
    copy.assign(&source.path);

    EXPECT_EQ(copy.Uuid(), source.path.Uuid());
    EXPECT_EQ(copy.getModel(), source.model);
    EXPECT_EQ(copy.getWorkPts().size(), source.path.getWorkPts().size());
    EXPECT_EQ(copy.getMoveList().size(), 2u);
    EXPECT_EQ(copy.getArmNames(), source.path.getArmNames());
    EXPECT_EQ(copy.getSafeHeight(), source.path.getSafeHeight());
    EXPECT_EQ(copy.getPitchOpt(), source.path.getPitchOpt());
    EXPECT_EQ(copy.getDistToStart(), 7.5);
    EXPECT_EQ(copy.getAdjFaces().size(), 2u);
    EXPECT_EQ(copy.getAdjWeldTwoFaceAngle(), 0.0); // not copied
    EXPECT_NE(copy.GetPoseLineViewShape(), source.path.GetPoseLineViewShape());
    // The copy's display is already built: one child for each pose and one more.
    EXPECT_EQ(copy.GetPoseLineViewShape()->childCount(), static_cast<int>(copy.getWorkPts().size()) + 1);
    EXPECT_EQ(copy.getInitTrsf().TranslationPart().Z(), 50.0);

    // The curves are the copy's own.
    copy.getOriCurve().Transform(translation(1, 0, 0));
    // Moves both curves of the copy; the source must still start at y = 0 and, once trimmed, at y
    // = 7.5.
    copy.getNewCurve().Transform(translation(1, 0, 0));
    expectNear(source.path.getOriCurve().getStartPt(), gp_Pnt(50, 0, 50), 0);
    expectNear(source.path.getNewCurve().getStartPt(), gp_Pnt(50, 7.5, 50), 1e-7);
}

// Plain copying, unlike assign, copies the handles: both paths refer to the same display object
// and the same curve, so a change made through one to a shared object shows in the other.
TEST(WorkPath, CopiesShareTheDisplayAndTheCurves)
{
    LPath source;
    TWorkPath copy = source.path;
    EXPECT_EQ(copy.GetPoseLineViewShape(), source.path.GetPoseLineViewShape());
    EXPECT_EQ(copy.getOriCurve().getCurve(), source.path.getOriCurve().getCurve());
    EXPECT_EQ(copy.Uuid(), source.path.Uuid());
}

TEST(WorkPath, RemappingMovesTheGeometryWithTheWorkpiece)
{
    LPath source;
    // The turn acts first, then the shift. The two do not commute, so this also catches a product
    // taken in the wrong order.
    const gp_Trsf t = translation(10, -20, 30) * turnAboutZ(0.7);
    // With both lengths at zero the current poses match the stored ones one to one, which the
    // comparisons by index rely on.
    source.path.setDistToStart(0);
    source.path.setDistToEnd(0);
    const std::vector<LocEuler> uncut = source.path.getWorkPtsOrg();

    // Moving the path data alone: the current poses stay where they were.
    source.path.TransformedByRemap(t);
    const std::vector<LocEuler> remapped = source.path.getWorkPtsOrg();
    ASSERT_EQ(remapped.size(), uncut.size());
    for (std::size_t i = 0; i < uncut.size(); ++i) {
        expectNear(remapped[i].loc, uncut[i].loc, 1e-9, std::to_string(i));
        expectNear(axis(remapped[i], 3), axis(uncut[i], 3), 1e-12, std::to_string(i));
    }
    expectNear(source.path.getWorkPts().front().loc, uncut.front().loc.Transformed(t), 1e-9);
    expectNear(source.path.getOriCurve().getStartPt(), gp_Pnt(50, 0, 50).Transformed(t), 1e-9);
    EXPECT_EQ(source.path.getAdjFaces().size(), 2u);

    // Moving the workpiece as well: the current poses follow it.
    source.model->SetLocalTransformation(new TopLoc_Datum3D(t));
    const std::vector<LocEuler> moved = source.path.getWorkPtsOrg();
    for (std::size_t i = 0; i < uncut.size(); ++i) {
        expectNear(moved[i].loc, uncut[i].loc.Transformed(t), 1e-9, std::to_string(i));
        expectNear(axis(moved[i], 3), axis(uncut[i], 3).Transformed(t), 1e-12, std::to_string(i));
    }
}

TEST(WorkPath, RemappingKeepsANullFaceAndMovesTheRest)
{
    // The face list holds a single null face, which must keep its place through the remapping. The
    // quarter turn takes the reference direction (1, 0, 0) to (0, 1, 0) and the curve's end (10,
    // 0, 0) to (0, 10, 0).
    TWorkPath path;
    path.init(
        TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)), new TViewShape(TopoDS_Shape()), {TopoDS_Face()}, gp_Vec(1, 0, 0));
    ASSERT_NO_THROW(path.TransformedByRemap(turnAboutZ(M_PI / 2)));
    ASSERT_EQ(path.getCrossFaces().size(), 1u);
    EXPECT_TRUE(path.getCrossFaces()[0].IsNull());
    expectNear(path.getBaseVec(), gp_Vec(0, 1, 0), 1e-12);
    expectNear(path.getOriCurve().getEndPt(), gp_Pnt(0, 10, 0), 1e-12);
}

TEST(WorkPath, MovingThePoseLineMovesNothingElse)
{
    LPath source;
    const gp_Pnt first = source.path.getWorkPts().front().loc;
    // Successive moves accumulate on the display's own transformation, 5 up and then 1 along X
    // giving (1, 0, 5), while the poses keep their coordinates.
    source.path.transformedBy(translation(0, 0, 5));
    source.path.transformedBy(translation(1, 0, 0));
    const gp_XYZ moved = source.path.GetPoseLineViewShape()->LocalTransformation().TranslationPart();
    expectNear(gp_Pnt(moved), gp_Pnt(1, 0, 5), 1e-12);
    expectNear(source.path.getWorkPts().front().loc, first, 0);
}

TEST(WorkPath, SafetyDistancesAreCopiedOnRequest)
{
    TWorkPath a, b;
    b.setSafeHeight(7);
    b.setSafeBackDist(8);
    a.copySafePointParam(&b);
    EXPECT_EQ(a.getSafeHeight(), 7);
    EXPECT_EQ(a.getSafeBackDist(), 8);
    // A null source is ignored and the values copied before remain.
    a.copySafePointParam(nullptr);
    EXPECT_EQ(a.getSafeHeight(), 7);
}
