/*
 * Exercises search paths and the camera paths derived from them: defaults, JSON records, copies
 * and the poses used for display. The helpers fill a path with values that lose digits when
 * rounded, and most cases then send it through a record or a copy and compare the results exactly.
 * The ways of copying do not carry the same members, so each is checked for what it brings and
 * what it leaves behind. Display poses are computed from the stored ones, which must stay as they
 * were.
 */
#include <BRepPrimAPI_MakeBox.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/model/PathRecords.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TCameraPath.h"

namespace {

using GeomExpect::expectRecordRoundTrip;
using PathRecords::recordOf;
using workpieces::copySearchPath;
using workpieces::OwnedPath;

// Opens the display poses of the paths to the tests.
struct ViewableSearchPath : TSearchPath {
    using TSearchPath::getViewPts;
};
struct ViewableCameraPath : TCameraPath {
    using TCameraPath::getViewPts;
};

// Thirds, sevenths, fractions of pi and square roots have no short decimal form, so digits lost in
// the text show up. pose(1) is (1/3, -1/7, 0.101) with angles (pi/4, -0.25, sqrt(3)). `i` has to
// be at least -2 for the square root.
LocEuler pose(double i)
{
    return LocEuler(gp_Pnt(i / 3.0, -i / 7.0, 1e-3 * i + 0.1), gp_Pnt(M_PI / (i + 3.0), -0.25 * i, std::sqrt(i + 2.0)));
}

// Each number follows from `v`, so a state put in the wrong list is recognised by its values.
// state(7) sets Gantry_X1 to about -100000 and state(8) to -8e5 / 7, which the camera round trip
// looks for.
TGrpState state(double v)
{
    TGrpState s;
    s.groupStates["Robot1"]["ARM_J1"] = v / 3.0;
    s.groupStates["Gantry"]["Gantry_X1"] = -v * 1e5 / 7.0;
    s.poses["Robot1"] = pose(v);
    return s;
}

// The lists differ in length or, where two have one entry, in content (3 and 7), so exchanging any
// two of them changes the record.
void fillStates(TWorkPath& path)
{
    path.ChangeStateList() = {state(1), state(2)};
    path.ChangeToBeginList() = {state(3)};
    path.ChangeToEndList() = {state(4), state(5), state(6)};
    path.ChangeMoveList() = {state(7)};
}

void expectSamePoses(const std::vector<LocEuler>& a, const std::vector<LocEuler>& b)
{
    // Ends this helper before the loop could index past the shorter list. The calling test itself
    // goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].loc.X(), b[i].loc.X());
        EXPECT_EQ(a[i].loc.Y(), b[i].loc.Y());
        EXPECT_EQ(a[i].loc.Z(), b[i].loc.Z());
        EXPECT_EQ(a[i].euler.X(), b[i].euler.X());
        EXPECT_EQ(a[i].euler.Y(), b[i].euler.Y());
        EXPECT_EQ(a[i].euler.Z(), b[i].euler.Z());
    }
}

// The caller owns the new path, which is why the tests wrap it in OwnedPath.
TCameraPath* newCameraPath()
{
    auto* camera = new TCameraPath();
    camera->setWorkPts({pose(1), pose(2), pose(3)});
    std::vector<LocEuler> generated {pose(4), pose(5)};
    camera->setInitPts(generated);
    camera->setSearchHeight(123.456789);
    camera->setSearchType("3dCamSearch");
    camera->setCameraState(state(8));
    gp_Trsf shoot;
    shoot.SetTranslation(gp_Vec(1, 2, 3));
    // Differs from the identity on purpose: the tests can then tell that copies and records do not
    // carry it.
    camera->setShootTrsf(shoot);
    fillStates(*camera);
    return camera;
}

} // namespace

TEST(SearchPath, Defaults)
{
    TSearchPath search;
    EXPECT_EQ(search.getSearchHeight(), 50.0);
    EXPECT_EQ(search.getSearchType(), "TurningSearch");
    EXPECT_EQ(search.GetScanType(), 0);

    TCameraPath camera;
    // The camera path replaces the inherited defaults of 50 and "TurningSearch" by its own.
    EXPECT_EQ(camera.getSearchHeight(), 100.0);
    EXPECT_EQ(camera.getSearchType(), "3dCamSearch");
    EXPECT_TRUE(camera.getCameraState().groupStates.empty());
    EXPECT_TRUE(camera.getShootTrsf().TranslationPart().IsEqual(gp_XYZ(0, 0, 0), 0.0));
}

TEST(SearchPath, JsonTextRoundTripGivesTheSameRecord)
{
    opencascade::handle<TViewShape> model = new TViewShape(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
    TSearchPath search;
    search.init(TGeoCurve(gp_Pnt(0.1, 0.2, 0.3), gp_Pnt(100.0 / 3.0, 7.0, -2.0)), model);
    search.setWorkLen(2.5, 1.0 / 3.0);
    search.setWorkPts({pose(1), pose(2)});
    search.setSearchHeight(75.0 / 7.0);
    search.setSearchType("LinearSearch");
    // Set to something other than the default 0, so that reading 0 after loading proves that the
    // value was not stored.
    search.SetScanType(2);
    fillStates(search);

    TSearchPath loaded;
    // A fatal failure inside the helper would only leave the helper; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(search, loaded));

    EXPECT_EQ(loaded.getSearchHeight(), 75.0 / 7.0);
    EXPECT_EQ(loaded.getSearchType(), "LinearSearch");
    EXPECT_EQ(loaded.GetScanType(), 0); // the scan type is not stored
    EXPECT_EQ(loaded.Uuid(), search.Uuid());
    expectSamePoses(loaded.getWorkPts(), search.getWorkPts());
}

TEST(SearchPath, RecordWithoutSearchKeysReadsEmpty)
{
    TSearchPath loaded;
    EXPECT_TRUE(loaded.FromJson(Json::Value(Json::objectValue)));
    // Missing keys do not leave the defaults in place: the height of 50 becomes 0 and the search
    // type becomes empty, while the read still reports success.
    EXPECT_EQ(loaded.getSearchHeight(), 0.0);
    EXPECT_EQ(loaded.getSearchType(), "");
}

TEST(SearchPath, AssignKeepsScanTypeWhileCopyConstructionCopiesIt)
{
    TSearchPath source;
    source.SetScanType(2);
    source.setSearchHeight(12.5);
    source.setSearchType("ArcSearch");
    source.setWorkPts({pose(1)});

    TSearchPath target;
    target.SetScanType(5);
    target.assign(&source);
    // The target's own 5 stays, although height, type and poses are taken from the source.
    EXPECT_EQ(target.GetScanType(), 5);
    EXPECT_EQ(target.getSearchHeight(), 12.5);
    EXPECT_EQ(target.getSearchType(), "ArcSearch");
    expectSamePoses(target.getWorkPts(), source.getWorkPts());

    TSearchPath copy(source);
    EXPECT_EQ(copy.GetScanType(), 2);

    OwnedPath<TSearchPath> clone(source.clone());
    // A clone has neither the source's 2 nor a leftover value but the 0 of a new path, so code
    // that needs the scan type must set it after cloning.
    EXPECT_EQ(clone->GetScanType(), 0);
    EXPECT_EQ(clone->getSearchType(), "ArcSearch");
}

TEST(SearchPath, ViewPosesStandBackAlongTheToolAxis)
{
    ViewableSearchPath search;
    const LocEuler origin(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0));
    const LocEuler tilted(gp_Pnt(5, 5, 5), gp_Pnt(M_PI / 2, 0, 0)); // tool axis R * z = -y
    search.setWorkPts({origin, tilted});

    const std::vector<LocEuler> shown = search.getViewPts();
    ASSERT_EQ(shown.size(), 2u);
    // Display poses stand 15 back against the tool axis. Here the axis is +z, so z goes from 0 to
    // -15.
    EXPECT_LT(shown[0].loc.Distance(gp_Pnt(0, 0, -15)), 1e-12);
    // With the axis at -y, going back means +y: 5 + 15 = 20, and x and z stay at 5.
    EXPECT_LT(shown[1].loc.Distance(gp_Pnt(5, 20, 5)), 1e-12);
    EXPECT_NEAR(shown[1].euler.X(), M_PI / 2, 1e-12);
    // The offset is for display only; the work pose is still at the origin.
    EXPECT_EQ(search.getWorkPts()[0].loc.Distance(gp_Pnt(0, 0, 0)), 0.0);
}

TEST(CameraPath, RecordHoldsPosesAsNumberArraysAndNoCurve)
{
    OwnedPath<TCameraPath> camera(newCameraPath());
    const Json::Value record = recordOf(*camera);

    std::vector<std::string> keys = record.getMemberNames();
    // The names come back sorted, capitals first. The list is complete, so a key added to the
    // record has to be added here as well.
    EXPECT_EQ(keys,
        (std::vector<std::string> {"BeginState", "CameraTCP", "EndState", "PathState", "moveState", "searchHeight",
            "searchType", "selected", "uuid", "workPts", "workPtsOrg"}));
    ASSERT_TRUE(record["workPts"].isArray());
    ASSERT_EQ(record["workPts"][0].size(), 6u);
    // A pose is six numbers, position first and then the angles, so index 5 is the third angle.
    EXPECT_EQ(record["workPts"][0][5].asDouble(), pose(1).euler.Z());
    EXPECT_TRUE(TCameraPath::isCameraRecord(record));

    TSearchPath search;
    EXPECT_FALSE(TCameraPath::isCameraRecord(recordOf(search)));
}

TEST(CameraPath, JsonTextRoundTripGivesTheSameCameraPath)
{
    OwnedPath<TCameraPath> camera(newCameraPath());

    TCameraPath loaded;
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(*camera, loaded));
    expectSamePoses(loaded.getWorkPts(), camera->getWorkPts());
    expectSamePoses(loaded.getInitPts(), camera->getInitPts());
    EXPECT_EQ(loaded.getSearchHeight(), 123.456789);
    EXPECT_EQ(loaded.getSearchType(), "3dCamSearch");
    // The state was made with state(8), hence -8 * 1e5 / 7.
    EXPECT_EQ(loaded.getCameraState().groupStates["Gantry"]["Gantry_X1"], -8e5 / 7.0);
    expectSamePoses({loaded.getCameraState().poses["Robot1"]}, {pose(8)});
    EXPECT_EQ(loaded.getToEndList().size(), 3u);
    EXPECT_EQ(loaded.getMoveList().size(), 1u);
    // The source was given a shift of (1, 2, 3), but a loaded path has the identity.
    EXPECT_TRUE(loaded.getShootTrsf().TranslationPart().IsEqual(gp_XYZ(0, 0, 0), 0.0));
    EXPECT_EQ(loaded.Uuid(), camera->Uuid());
}

TEST(CameraPath, RecordWithoutPosesLoadsNone)
{
    Json::Value record = recordOf(*OwnedPath<TCameraPath>(newCameraPath()));
    record.removeMember("workPts");
    // One key is gone and the other is null; both have to read as no poses.
    record["workPtsOrg"] = Json::Value();

    TCameraPath loaded;
    // Gives the path a pose beforehand, so that an empty list afterwards shows that loading
    // replaced the old poses.
    loaded.setWorkPts({pose(9)});
    ASSERT_TRUE(loaded.FromJson(record));
    EXPECT_TRUE(loaded.getWorkPts().empty());
    EXPECT_TRUE(loaded.getInitPts().empty());
}

TEST(CameraPath, CloneAndAssignKeepTheCameraData)
{
    OwnedPath<TCameraPath> camera(newCameraPath());

    OwnedPath<TCameraPath> clone(camera->clone());
    // The records agree because the camera still has the default search type. Further down the
    // type is changed, and a clone no longer matches in that respect.
    EXPECT_EQ(recordOf(*clone), recordOf(*camera));
    // The shoot transformation is not part of the copy (nor of the record).
    EXPECT_TRUE(clone->getShootTrsf().TranslationPart().IsEqual(gp_XYZ(0, 0, 0), 0.0));

    // The camera copy keeps the target's search type, the search-path slot
    // copies it; both bring the camera state along.
    camera->setSearchType("LinearSearch");
    OwnedPath<TCameraPath> target(new TCameraPath());
    target->setSearchType("Kept");
    // The static type of the pointers picks the overload: two camera pointers lead to the camera
    // copy, which skips the search type.
    target->assign(camera.get());
    EXPECT_EQ(target->getSearchType(), "Kept");
    EXPECT_EQ(target->getSearchHeight(), camera->getSearchHeight());
    EXPECT_EQ(target->getCameraState().toJson(), camera->getCameraState().toJson());
    // The source says "LinearSearch" by now, but the clone shows the default of a new camera path.
    EXPECT_EQ(OwnedPath<TCameraPath>(camera->clone())->getSearchType(), "3dCamSearch");

    TSearchPath* asSearch = target.get();
    // Calls through base pointers to reach the other overload. It still has to bring the camera
    // state, or the records below would differ.
    asSearch->assign(static_cast<TSearchPath*>(camera.get()));
    EXPECT_EQ(recordOf(*target), recordOf(*camera));
    EXPECT_TRUE(target->getShootTrsf().TranslationPart().IsEqual(gp_XYZ(0, 0, 0), 0.0));

    // The copy has geometry and state of its own.
    camera->changeCameraState().poses.clear();
    // Clearing the source's poses afterwards leaves the one pose in the clone, made earlier.
    EXPECT_EQ(clone->getCameraState().poses.size(), 1u);

    OwnedPath<TSearchPath> copy(copySearchPath(camera.get()));
    // The argument is passed as a search path, yet the result must be a camera path. Unlike
    // clone(), this copy also keeps the changed search type, as the equal records show.
    ASSERT_NE(dynamic_cast<TCameraPath*>(copy.get()), nullptr);
    EXPECT_EQ(recordOf(*copy), recordOf(*camera));
}

TEST(CameraPath, LoadedCameraPathShowsItsStoredPoses)
{
    OwnedPath<TCameraPath> camera(newCameraPath());
    camera->setWorkPts({LocEuler(gp_Pnt(1, 2, 3), gp_Pnt(0, 0, 0))});
    ViewableCameraPath loaded;
    loaded.FromJson(JsonText::roundTrip(recordOf(*camera)));

    const std::vector<LocEuler> shown = loaded.getViewPts();
    ASSERT_EQ(shown.size(), 1u);
    // Straight tool axis, so only z changes: 3 - 15 = -12.
    EXPECT_LT(shown[0].loc.Distance(gp_Pnt(1, 2, -12)), 1e-12);

    loaded.GenePoseLineViewShape();
    EXPECT_EQ(loaded.GetPoseLineViewShape()->childCount(), 2); // one arrow and the axes marker
}

TEST(CameraPath, GeneratedPosesFollowTheWorkpiece)
{
    gp_Trsf lift;
    lift.SetTranslation(gp_Vec(0, 0, 50));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 2);
    struct Case {
        const char* name;
        gp_Trsf motion;
        gp_Pnt first, second;
        double rx;
    };
    // A turn about X takes the tool axis +z to -y, so the pose line stands
    // back towards +y.
    const std::vector<Case> cases {
        {"lifted", lift, gp_Pnt(0, 0, 35), gp_Pnt(0, 20, 35), 0.0},
        {"turned", turn, gp_Pnt(0, 15, 0), gp_Pnt(0, 15, 20), M_PI / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opencascade::handle<TViewShape> model = new TViewShape(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
        ViewableCameraPath camera;
        camera.init(TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(0, 20, 0)), model);
        std::vector<LocEuler> generated {
            LocEuler(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0)), LocEuler(gp_Pnt(0, 20, 0), gp_Pnt(0, 0, 0))};
        camera.setInitPts(generated);

        // The workpiece moves after the poses were set, so the display must use its placement at
        // the time of the call.
        model->SetLocalTransformation(c.motion);
        const std::vector<LocEuler> shown = camera.getViewPts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_LT(shown[0].loc.Distance(c.first), 1e-9);
        EXPECT_LT(shown[1].loc.Distance(c.second), 1e-9);
        EXPECT_NEAR(shown[1].euler.X(), c.rx, 1e-12);
        // The generated poses stay in the workpiece's own coordinates; otherwise a second call
        // would apply the motion twice.
        EXPECT_LT(camera.getInitPts()[1].loc.Distance(gp_Pnt(0, 20, 0)), 1e-12);
    }
}
