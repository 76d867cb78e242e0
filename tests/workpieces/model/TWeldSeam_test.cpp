/*
 * Exercises a weld seam by building filled seams, writing them to JSON records and comparing those
 * records before and after an operation. Equality of two records stands in for equality of two
 * seams, and getters check what a record cannot show, such as the class of a path or whether a
 * pointer is shared. The filled seams come from one builder that takes the search type and a
 * T-joint model. Loading, remapping, pairing, copying, reversing, binding to a workpiece and
 * deleting are each run on such seams or on newly constructed ones.
 */
#include "workpieces/model/TWeldSeam.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SeamBuilders.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/Solids.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using SeamBuilders::fullSeam;
using SeamBuilders::record;

namespace {

class WeldSeamTest : public ::testing::Test {
protected:
    // Held by handle, so the seams and paths of one test can share the shape by reference count.
    // The test framework constructs a new fixture for each test, which keeps changes to the shape
    // from reaching the next one.
    opencascade::handle<TViewShape> model = new TViewShape(Solids::tJoint());
};

// Compares each coordinate on its own with non-fatal checks, so one failure does not hide the
// other two. A tolerance of 0.0 demands exact equality. It also serves for Euler angles, which are
// read by X, Y and Z in the same way.
void expectPnt(const gp_Pnt& p, const gp_Pnt& expected, double tol, const std::string& what)
{
    EXPECT_NEAR(p.X(), expected.X(), tol) << what;
    EXPECT_NEAR(p.Y(), expected.Y(), tol) << what;
    EXPECT_NEAR(p.Z(), expected.Z(), tol) << what;
}

gp_Trsf translation(double x, double y, double z)
{
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, y, z));
    return t;
}

} // namespace

TEST_F(WeldSeamTest, EverySearchTypeRoundTripsWithItsPathsAndTheirClasses)
{
    // For each type, camera says whether the first search path must come back as a TCameraPath,
    // and assist whether a second search path must exist at all.
    struct Case {
        std::string type;
        bool camera;
        bool assist;
    };
    for (const Case& c : {Case {"backSearch", false, false}, Case {"LinearSearch", false, false},
             Case {"3dCamSearch", true, false}, Case {"4ptsSearch", false, true}, Case {"ArcSearch", false, true},
             Case {"TurningSearch", false, false}, Case {"someOtherSearch", false, false}}) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<TWeldSeam> seam = fullSeam(c.type, model);
        // The built seam answers 3 here, while the seam loaded from its record answers 0 further
        // down, so the two results are checked separately.
        EXPECT_EQ(seam->CheckValid(), 3);
        const Json::Value saved = record(*seam);

        TWeldSeam loaded;
        ASSERT_TRUE(loaded.FromJson(saved));
        // Saving the loaded seam again shows that reading loses nothing that writing puts out. A
        // value that neither side handles would slip through, which is why getters are checked as
        // well.
        EXPECT_EQ(record(loaded), saved);
        EXPECT_EQ(loaded.Name(), SeamBuilders::kGbkName);
        EXPECT_EQ(loaded.Uuid(), seam->Uuid());
        EXPECT_EQ(loaded.getSearchType(), c.type);
        // A dynamic_cast of null gives null, so without this stop a missing path would count as
        // "not a camera path" and pass for the other types.
        ASSERT_NE(loaded.getSearchPath1(), nullptr);
        EXPECT_EQ(dynamic_cast<TCameraPath*>(loaded.getSearchPath1()) != nullptr, c.camera);
        EXPECT_EQ(loaded.getSearchPath2() != nullptr, c.assist);
        ASSERT_NE(loaded.getNearCurve(), nullptr);
        ASSERT_NE(loaded.getSeriesData(), nullptr);
        EXPECT_EQ(loaded.getSeriesData()->getWeldPathCount(), 1);
        EXPECT_DOUBLE_EQ(loaded.getSearchStartParam(), 0.125);
        // One flag set and one clear: a loader that set or dropped all the flags together would
        // fail one of the two checks.
        EXPECT_TRUE(loaded.getManualFlag(ManualMarkPoint));
        EXPECT_FALSE(loaded.getManualFlag(ManualRYRZ));
        EXPECT_TRUE(gpHandle::sameTrsf(loaded.GetBenchTrsf(), seam->GetBenchTrsf(), 1e-12));
        // Validity comes from what the seam holds: every path it needs has poses.
        EXPECT_EQ(loaded.CheckValid(), 0);

        // Only a linear search writes its five values; only the assist types
        // need a second path and a near curve.
        EXPECT_EQ(saved["searchPath1"].isMember("ScanType"), c.type == "LinearSearch");
        // The record is const, so reading an absent key yields null instead of adding it. This
        // check therefore accepts both a missing key and a written null.
        EXPECT_EQ(saved["searchPath2"].isNull(), !c.assist);
    }
}

TEST_F(WeldSeamTest, NewSeamSavesAndReloadsWithoutParts)
{
    TWeldSeam seam;
    const Json::Value saved = record(seam);
    // These two checks accept a null or an absent key; the isMember checks below are stricter and
    // demand that the key is not written.
    EXPECT_TRUE(saved["startPointData"].isNull());
    EXPECT_TRUE(saved["endPointData"].isNull());
    EXPECT_FALSE(saved.isMember("searchPath1"));
    EXPECT_FALSE(saved.isMember("pairWeldId"));
    // Unlike the pair identifier, which is left out, the connected weld is written even when there
    // is none, as the text of a default TUuid.
    EXPECT_EQ(saved["connectedWeldId"].asString(), TUuid().to_string());

    TWeldSeam loaded;
    ASSERT_TRUE(loaded.FromJson(saved));
    EXPECT_EQ(record(loaded), saved);
    EXPECT_EQ(loaded.getSearchPath1(), nullptr);
    EXPECT_EQ(loaded.getSearchPath2(), nullptr);
    EXPECT_EQ(loaded.getNearCurve(), nullptr);
    EXPECT_EQ(loaded.getStartPointData(), nullptr);
    // A weld path without poses and a back search without its path.
    EXPECT_EQ(loaded.CheckValid(), 3);

    // An assist search without its parts writes them as null and reloads.
    TWeldSeam assist;
    // Setting the type is enough to change what is written: the near curve key now appears
    // although the seam holds no curve. isMember is needed beside isNull because a missing key
    // would also read as null.
    assist.setSearchType("ArcSearch");
    const Json::Value arc = record(assist);
    EXPECT_TRUE(arc.isMember("nearCurve"));
    EXPECT_TRUE(arc["nearCurve"].isNull());
    TWeldSeam arcLoaded;
    ASSERT_TRUE(arcLoaded.FromJson(arc));
    EXPECT_EQ(arcLoaded.getNearCurve(), nullptr);
}

TEST_F(WeldSeamTest, MissingKeysReadAsTheRecordSays)
{
    // The lambdas below capture this by reference, so it has to be declared before them and
    // outlive the loop that calls them.
    const gp_Trsf placed = SeamBuilders::placement(5, 6, 7, 60);
    // edit changes an empty record before loading, and check looks at the seam afterwards. What
    // check finds thus comes from the edited key, the loader's defaults or the values the seam
    // held before.
    struct Case {
        std::string name;
        std::function<void(Json::Value&)> edit;
        std::function<void(TWeldSeam&)> check;
    };
    const std::vector<Case> cases = {
        {"empty record", [](Json::Value&) {},
            [](TWeldSeam& s) {
                EXPECT_FALSE(s.getNeedWork());
                EXPECT_FALSE(s.RemapValid());
                EXPECT_EQ(s.GetWeldTemplate(), 1);
                EXPECT_EQ(s.getPoseType(), 2) << "a missing pose type leaves the seam's";
                EXPECT_EQ(s.getSearchType(), "");
                EXPECT_DOUBLE_EQ(s.getWeldLength(), 0.0);
                EXPECT_TRUE(s.getWorkpieceUuid().isNull());
                EXPECT_TRUE(gpHandle::sameTrsf(s.GetBenchTrsf(), gp_Trsf(), 0.0));
            }},
        {"template 0", [](Json::Value& j) { j["WeldTemplate"] = 0; },
            [](TWeldSeam& s) { EXPECT_EQ(s.GetWeldTemplate(), 1); }},
        {"pose type 7", [](Json::Value& j) { j["poseType"] = 7; },
            [](TWeldSeam& s) {
                // A number outside the known pose types is not refused: it loads as -1 and is
                // written back as -1, so the 7 does not survive a save.
                EXPECT_EQ(s.getPoseType(), -1);
                EXPECT_EQ(record(s)["poseType"].asInt(), -1);
            }},
        {"no state placement", [&](Json::Value& j) { j["init_trsf"] = gpHandle::trsf2jsonArr(placed); },
            [&](TWeldSeam& s) {
                // With just the initial placement in the record, both the current and the state
                // placement take it over, exactly, hence the tolerance of 0.0.
                EXPECT_TRUE(gpHandle::sameTrsf(s.getCurrentTrsf(), placed, 0.0));
                EXPECT_TRUE(gpHandle::sameTrsf(s.GetStateTrsf(), placed, 0.0));
            }},
        {"bench state merges", [](Json::Value& j) { j["benchState"]["axisZ1"] = 0.5; },
            [](TWeldSeam& s) {
                // Loading adds to the bench state instead of replacing it: axisZ1 comes from the
                // record with 0.5, and axisY1 keeps the 0.25 set before loading.
                EXPECT_DOUBLE_EQ(s.getBenchState()["axisZ1"], 0.5);
                EXPECT_DOUBLE_EQ(s.getBenchState()["axisY1"], 0.25);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWeldSeam seam;
        // Values that differ from a new seam's are set first, so that "left as it was" can be told
        // from "reset to the default".
        seam.setPoseType(2);
        seam.ChangeBenchState()["axisY1"] = 0.25;
        // An explicit empty object; a default constructed Json::Value would be null, which is a
        // different input.
        Json::Value json(Json::objectValue);
        c.edit(json);
        ASSERT_TRUE(seam.FromJson(json));
        c.check(seam);
    }
    TWeldSeam seam;
    seam.SetWeldTemplate(4);
    // The setter ignores 0 and keeps the 4, whereas loading a record with 0, as in the case above,
    // gives template 1.
    seam.SetWeldTemplate(0);
    EXPECT_EQ(seam.GetWeldTemplate(), 4);
}

TEST_F(WeldSeamTest, DamagedRecordsAreRefusedAndLeaveTheSeamAsItWas)
{
    // This type fills the second search path and the near curve too, so there is something to
    // damage in each of those parts.
    std::unique_ptr<TWeldSeam> source = fullSeam("4ptsSearch", model);
    const Json::Value good = record(*source);
    const std::string curveText = good["nearCurve"]["data"].asString();
    const std::string pathCurveText = good["weldPath"]["weld_curve"]["data"].asString();
    // Makes sure that halving really cuts something: of 41 characters 20 stay and 21 go. Half of
    // an empty text would equal the whole, and the truncated cases would prove nothing.
    ASSERT_GT(curveText.size(), 40u);

    // Each entry spoils one place in an otherwise good record, so a refusal can be traced to that
    // place.
    const std::vector<std::pair<std::string, std::function<void(Json::Value&)>>> damages = {
        {"name of another type", [](Json::Value& j) { j["weldname"] = 5; }},
        {"identifier of another type", [](Json::Value& j) { j["uuid"] = Json::Value(Json::objectValue); }},
        {"pair identifier of another type", [](Json::Value& j) { j["pairWeldId"] = true; }},
        {"bench state no object", [](Json::Value& j) { j["benchState"] = Json::Value(Json::arrayValue); }},
        {"bench axis no number", [](Json::Value& j) { j["benchState"]["axisY1"] = "x"; }},
        {"flag of another type", [](Json::Value& j) { j["needWork"] = "yes"; }},
        {"length of another type", [](Json::Value& j) { j["weldLength"] = "long"; }},
        {"short placement", [](Json::Value& j) { j["init_trsf"].resize(7); }},
        {"bench placement text", [](Json::Value& j) { j["bench_trsf"] = "identity"; }},
        {"end record no object", [](Json::Value& j) { j["startPointData"] = 3; }},
        {"search path no object", [](Json::Value& j) { j["searchPath2"] = "path"; }},
        {"series data no object", [](Json::Value& j) { j["seriesData"] = 5; }},
        {"state before the bench no state", [](Json::Value& j) { j["beforeBenchList"][0] = 5; }},
        {"bench state joint no number",
            [](Json::Value& j) { j["benchStateList"][0]["groupStates"]["Robot1"]["ARM_J1"] = "x"; }},
        {"truncated near curve",
            [&](Json::Value& j) { j["nearCurve"]["data"] = curveText.substr(0, curveText.size() / 2); }},
        {"truncated seam curve",
            [&](Json::Value& j) {
                j["weldPath"]["weld_curve"]["data"] = pathCurveText.substr(0, pathCurveText.size() / 2);
            }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // A new seam for each damage, with a name the good record does not have. If loading stored
        // the readable fields before meeting the bad one, the name would change and the comparison
        // below would fail.
        TWeldSeam seam;
        seam.setName("kept");
        const Json::Value before = record(seam);
        Json::Value damaged = good;
        damage(damaged);
        EXPECT_FALSE(seam.FromJson(damaged));
        // Loading is all or nothing: even a curve that breaks off deep inside the weld path must
        // leave the earlier fields unchanged.
        EXPECT_EQ(record(seam), before);
    }
    TWeldSeam seam;
    EXPECT_FALSE(seam.FromJson(Json::Value("not a record")));

    // A camera search whose path was a plain search path reloads as one.
    std::unique_ptr<TWeldSeam> plainCamera = fullSeam("backSearch", model);
    // Changing the type does not convert the path already held, so the record now pairs the camera
    // type with a plain path. The loader has to follow the stored path, not the type name.
    plainCamera->setSearchType("3dCamSearch");
    const Json::Value saved = record(*plainCamera);
    TWeldSeam reloaded;
    ASSERT_TRUE(reloaded.FromJson(saved));
    EXPECT_EQ(dynamic_cast<TCameraPath*>(reloaded.getSearchPath1()), nullptr);
    EXPECT_EQ(record(reloaded), saved);
    // A record in the current form is not accepted by the reader for the old form.
    EXPECT_FALSE(seam.FromOldJson(good));
}

TEST_F(WeldSeamTest, RemapMovesEverythingInTheSeamFrame)
{
    std::unique_ptr<TWeldSeam> seam = fullSeam("4ptsSearch", model);
    // With the bench at identity, a remap in the bench frame and one in the world frame are the
    // same, which keeps the no-change check simple.
    seam->SetBenchTrsf(gp_Trsf());
    const Json::Value before = record(*seam);
    seam->TransformedByRemap(gp_Trsf());
    // A shift of 1e-9 lies below the 1e-7 limit and must be dropped entirely, not added as a tiny
    // move; the records are compared exactly.
    seam->TransformedByRemap(translation(1e-9, 0, 0));
    EXPECT_EQ(record(*seam), before) << "identity within 1e-7 changes nothing";

    struct Case {
        std::string name;
        gp_Trsf bench;
        gp_Vec expectedShift;
    };
    gp_Trsf quarterTurn;
    // The axis runs through the origin, so the bench is a pure turn that takes the X direction to
    // Y.
    quarterTurn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
    // The remap is given in the bench frame. The same move of 10 along X shows as (10, 0, 0) with
    // the bench at identity and as (0, 10, 0) with it turned by 90 degrees. Applying the bench the
    // wrong way round would give (0, -10, 0) and fail.
    for (const Case& c : {Case {"bench at identity", gp_Trsf(), gp_Vec(10, 0, 0)},
             Case {"bench turned a quarter", quarterTurn, gp_Vec(0, 10, 0)}}) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since remaps add up on the same seam.
        std::unique_ptr<TWeldSeam> moved = fullSeam("4ptsSearch", model);
        moved->SetBenchTrsf(c.bench);
        // The positions are copied by value before the move; references into the paths would
        // change along with them and make the comparison empty.
        const gp_Trsf init = moved->getCurrentTrsf();
        const gp_Pnt pose = moved->getOwnWeldPath()->getWorkPts()[0].loc;
        const gp_Pnt search = moved->getSearchPath2()->getWorkPts()[0].loc;
        const gp_Pnt series = moved->getSeriesData()->getWeldPath(0)->getWorkPts()[0].loc;
        const gp_Pnt start = moved->getStartPointData()->location;
        const gp_Pnt endCurve = moved->getEndPointData()->curves[0].getStartPt();
        const gp_Pnt near = moved->getNearCurve()->getStartPt();
        moved->TransformedByRemap(translation(10, 0, 0));

        gp_Trsf shift;
        shift.SetTranslation(c.expectedShift);
        // The shift stands on the left because it acts in the world after the seam's own
        // placement. On the right it would be turned by that placement first.
        EXPECT_TRUE(gpHandle::sameTrsf(moved->getCurrentTrsf(), shift * init, 1e-9));
        expectPnt(moved->getOwnWeldPath()->getWorkPts()[0].loc, pose.Translated(c.expectedShift), 1e-9, "weld pose");
        expectPnt(moved->getSearchPath2()->getWorkPts()[0].loc, search.Translated(c.expectedShift), 1e-9, "search");
        expectPnt(moved->getSeriesData()->getWeldPath(0)->getWorkPts()[0].loc, series.Translated(c.expectedShift), 1e-9,
            "series path");
        expectPnt(moved->getStartPointData()->location, start.Translated(c.expectedShift), 1e-9, "start");
        expectPnt(
            moved->getEndPointData()->curves[0].getStartPt(), endCurve.Translated(c.expectedShift), 1e-9, "end curve");
        expectPnt(moved->getNearCurve()->getStartPt(), near.Translated(c.expectedShift), 1e-9, "near curve");
        // The bench defines the frame of the move and is not itself moved.
        EXPECT_TRUE(gpHandle::sameTrsf(moved->GetBenchTrsf(), c.bench, 0.0));
    }
}

TEST_F(WeldSeamTest, MutualPairsReturnAndMoveOnceEach)
{
    std::unique_ptr<TWeldSeam> a = fullSeam("backSearch", model);
    std::unique_ptr<TWeldSeam> b = fullSeam("backSearch", model);
    for (TWeldSeam* s : {a.get(), b.get()})
        s->SetBenchTrsf(gp_Trsf());
    // The links form a ring, a to b and back to a. A move that simply passed itself on to the
    // partner would not end.
    a->setPairWeld(b.get());
    b->setPairWeld(a.get());
    const gp_Pnt poseA = a->getOwnWeldPath()->getWorkPts()[0].loc;
    const gp_Pnt poseB = b->getOwnWeldPath()->getWorkPts()[0].loc;
    a->TransformedByRemap(translation(0, 0, 5));
    expectPnt(a->getOwnWeldPath()->getWorkPts()[0].loc, poseA.Translated(gp_Vec(0, 0, 5)), 1e-9, "a");
    // Moved through a alone, b must also rise by exactly 5. Handing the move back around the ring
    // would give 10.
    expectPnt(b->getOwnWeldPath()->getWorkPts()[0].loc, poseB.Translated(gp_Vec(0, 0, 5)), 1e-9, "b");
    // The pair's identifier is written while the pair lives.
    EXPECT_EQ(record(*a)["pairWeldId"].asString(), b->Uuid().to_string());
}

TEST_F(WeldSeamTest, PairLinksNeverDangle)
{
    auto a = std::make_unique<TWeldSeam>();
    auto b = std::make_unique<TWeldSeam>();
    auto c = std::make_unique<TWeldSeam>();
    a->setPairWeld(b.get());
    // Copying a seam copies its pair link as well, so b now has two seams pointing at it although
    // setPairWeld was called on one.
    c->assign(a.get());
    EXPECT_EQ(c->getPairWeld(), b.get());
    // Kept by value, because b is destroyed on the next line and its identifier is needed for the
    // check after that.
    const TUuid pairId = b->Uuid();
    b.reset();
    // Destroying b must clear both links, including the one c received by copying.
    EXPECT_EQ(a->getPairWeld(), nullptr);
    EXPECT_EQ(c->getPairWeld(), nullptr);
    // The pairing survives as an identifier, for the next load to link.
    EXPECT_EQ(record(*a)["pairWeldId"].asString(), pairId.to_string());
    // A move would reach for the partner; with b gone it has to go through without touching it.
    a->TransformedByRemap(translation(1, 0, 0));

    auto d = std::make_unique<TWeldSeam>();
    d->setPairWeld(a.get());
    a->setPairWeld(d.get());
    // DoDelete has to undo the pairing in both directions at once, while the object a itself still
    // exists; the earlier part covers the destructor.
    a->DoDelete();
    EXPECT_EQ(d->getPairWeld(), nullptr);
    EXPECT_EQ(a->getPairWeld(), nullptr);
}

TEST_F(WeldSeamTest, AssignIsADeepCopyThatOutlivesItsSource)
{
    for (const std::string type : {"3dCamSearch", "ArcSearch"}) {
        SCOPED_TRACE(type);
        std::unique_ptr<TWeldSeam> source = fullSeam(type, model);
        // A bound seam's search paths know their model.
        source->getSearchPath1()->setModel(model);
        const Json::Value saved = record(*source);
        auto target = std::make_unique<TWeldSeam>();
        // The target starts with its own series data and second search path, so the test can see
        // which parts are replaced and which are kept.
        target->setSeriesData(new TSeriesWeldData());
        auto* ownSecond = new TSearchPath();
        target->setSearchPath2(ownSecond);
        TWeldPath* ownPath = target->getOwnWeldPath();
        target->assign(source.get());
        EXPECT_NE(target->getSearchPath1(), source->getSearchPath1());
        EXPECT_NE(target->getSeriesData(), source->getSeriesData());
        // From a series weld the sections come over; the weld path stays.
        EXPECT_EQ(target->getOwnWeldPath(), ownPath);
        // The source is destroyed before the target is read. Anything shared instead of copied
        // would now point at freed memory.
        source.reset();
        Json::Value copied = record(*target);
        // The weld path is not copied from a series weld, so the target's must still look like
        // that of a newly made seam.
        TWeldSeam fresh;
        EXPECT_EQ(copied["weldPath"]["channelPort"], record(fresh)["weldPath"]["channelPort"]);
        EXPECT_TRUE(copied["weldPath"]["workPts"].isNull());
        // With the one part that is meant to differ filled in from the source, the rest can be
        // compared as a whole record.
        copied["weldPath"] = saved["weldPath"];
        // A source without an assist search leaves this seam's in place.
        EXPECT_EQ(target->getSearchPath2() == ownSecond, type == "3dCamSearch");
        // For the camera type the target still holds its own second path, which the source record
        // has no entry for, so it is taken out before comparing.
        if (type == "3dCamSearch")
            copied.removeMember("searchPath2");
        EXPECT_EQ(copied, saved);
        EXPECT_EQ(dynamic_cast<TCameraPath*>(target->getSearchPath1()) != nullptr, type == "3dCamSearch");

        // From a plain seam: the series data goes, the weld path comes over,
        // and the search paths the plain seam lacks stay as they were.
        TSearchPath* kept = target->getSearchPath1();
        // A seam without series data or search paths; the port of 6 marks its weld path so that
        // the copy can be recognised.
        TWeldSeam plain;
        plain.getWeldPath()->setChannelPort(6);
        target->assign(&plain);
        EXPECT_EQ(target->getSeriesData(), nullptr);
        EXPECT_EQ(target->getSearchPath1(), kept);
        EXPECT_EQ(target->getNearCurve(), nullptr);
        EXPECT_EQ(target->getOwnWeldPath()->getChannelPort(), 6);
        copied = record(*target);
        const Json::Value expected = record(plain);
        // Walks the keys of the plain seam's record, so entries that the target keeps from before,
        // such as its second search path, are not compared.
        for (const std::string& key : expected.getMemberNames()) {
            // The bench state merges, as every robot-state map does.
            if (key != "benchState" && key != "searchPath1") {
                EXPECT_EQ(copied[key], expected[key]) << key;
            }
        }
        // Copying from itself or from null must change nothing. Freeing the old parts before
        // checking for self-assignment would destroy the very data to be copied.
        target->assign(target.get());
        target->assign(static_cast<TWeldSeam*>(nullptr));
        EXPECT_EQ(record(*target), copied);
    }
}

// A source search path bound to no model leaves this seam's unchanged; a
// bound one replaces it, freeing the one held before (ASan checks the free).
TEST_F(WeldSeamTest, AssignCopiesOnlySearchPathsBoundToAModel)
{
    std::unique_ptr<TWeldSeam> source = fullSeam("4ptsSearch", model);
    // A null handle unbinds the second path alone; the first stays bound, so one copy shows both
    // outcomes.
    source->getSearchPath2()->setModel(opencascade::handle<TViewShape>());
    auto target = std::make_unique<TWeldSeam>();
    auto* ownSecond = new TSearchPath();
    // A height of 42 makes the target's path recognisable by content as well as by address.
    ownSecond->setSearchHeight(42.0);
    // The seam takes over the path, and the test keeps the pointer for comparison without deleting
    // it.
    target->setSearchPath2(ownSecond);
    target->setSearchPath1(new TSearchPath());
    target->assign(source.get());
    EXPECT_EQ(target->getSearchPath2(), ownSecond);
    EXPECT_DOUBLE_EQ(target->getSearchPath2()->getSearchHeight(), 42.0);
    ASSERT_NE(target->getSearchPath1(), nullptr);
    EXPECT_NE(target->getSearchPath1(), source->getSearchPath1());
    EXPECT_EQ(target->getSearchPath1()->getWorkPts().size(), source->getSearchPath1()->getWorkPts().size());
    // The copied path is a new object but refers to the same model, which is shared by handle.
    EXPECT_EQ(target->getSearchPath1()->getModel(), model);
}

TEST_F(WeldSeamTest, ReversingTwiceRestoresTheRecord)
{
    for (bool series : {false, true}) {
        SCOPED_TRACE(series ? "series weld" : "single weld");
        std::unique_ptr<TWeldSeam> seam = fullSeam("backSearch", model);
        // The comma keeps both steps under the condition and in order: the data is freed, then the
        // seam's pointer is cleared so that nothing reaches it later.
        if (!series)
            delete seam->getSeriesData(), seam->setSeriesData(nullptr);
        const Json::Value before = record(*seam);
        TWeldPointData* start = seam->getStartPointData();
        // Both pointers are held across the reversals, so reversing has to work on the existing
        // objects instead of making new ones.
        TWeldPath* path = seam->getWeldPath();
        const gp_Pnt firstPose = path->getWorkPts().front().loc;
        seam->reverseWeldDir();
        // The end records change places as objects; the start pointer itself becomes the end.
        EXPECT_EQ(seam->getEndPointData(), start);
        expectPnt(path->getWorkPts().back().loc, firstPose, 0.0, "poses reversed");
        // Guards the test itself: a reversal that did nothing would also restore the record after
        // two calls.
        EXPECT_NE(record(*seam), before);
        seam->reverseWeldDir();
        const Json::Value after = record(*seam);
        for (const std::string& key : before.getMemberNames()) {
            // These two hold the poses, which match after two reversals to rounding but not digit
            // for digit; they are compared with a tolerance below.
            if (key != "weldPath" && key != "seriesData") {
                EXPECT_EQ(after[key], before[key]) << key;
            }
        }
        // Poses go through a rotation twice: equal to rounding.
        const std::vector<LocEuler>& poses = path->getWorkPts();
        // Loading the first record gives the original poses as numbers, so they can be compared
        // with a tolerance, which JSON equality does not allow.
        TWeldSeam reference;
        ASSERT_TRUE(reference.FromJson(before));
        const std::vector<LocEuler>& expected = reference.getWeldPath()->getWorkPts();
        ASSERT_EQ(poses.size(), expected.size());
        for (std::size_t i = 0; i < poses.size(); ++i) {
            expectPnt(poses[i].loc, expected[i].loc, 1e-12, "location");
            expectPnt(poses[i].euler, expected[i].euler, 1e-12, "angles");
        }
    }
}

TEST_F(WeldSeamTest, WeldHoleDistanceOnStraightSeamsOnly)
{
    TWeldSeam seam;
    seam.getWeldPath()->init(TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)), model);
    seam.setStartPointData(new TWeldPointData(gp_Pnt(0, 0, 0)));
    EXPECT_TRUE(seam.isLine());
    EXPECT_DOUBLE_EQ(seam.getWeldHoleDis(), 0.0) << "no near curve";
    // The near curve crosses the seam at (30, 0, 0), and the start point is at the origin, so the
    // distance along the seam is 30.
    seam.setNearCurve(new TGeoCurve(gp_Pnt(30, -20, 0), gp_Pnt(30, 20, 0)));
    EXPECT_NEAR(seam.getWeldHoleDis(), 30.0, 1e-9);

    TWeldSeam arc;
    const opencascade::handle<Geom_TrimmedCurve> curve
        = GC_MakeArcOfCircle(gp_Pnt(0, 0, 0), gp_Pnt(50, 20, 0), gp_Pnt(100, 0, 0)).Value();
    arc.getWeldPath()->init(TGeoCurve(BRepBuilderAPI_MakeEdge(curve).Edge()), model);
    arc.setStartPointData(new TWeldPointData(gp_Pnt(0, 0, 0)));
    // At x = 30 this arc stands about 17.2 high, between the ends -20 and 40 of the near curve.
    // The two do cross, so the 0 below comes from the seam being curved and not from a missed
    // crossing.
    arc.setNearCurve(new TGeoCurve(gp_Pnt(30, -20, 0), gp_Pnt(30, 40, 0)));
    EXPECT_FALSE(arc.isLine());
    EXPECT_DOUBLE_EQ(arc.getWeldHoleDis(), 0.0);
}

TEST_F(WeldSeamTest, BindingAndDisplayMovesLeaveTheDataAlone)
{
    // Declared before the seam, so it is destroyed after it; the seam keeps a pointer to it as its
    // owner.
    TWorkpiece workpiece;
    workpiece.SetViewShape(model);
    const gp_Trsf placed = SeamBuilders::placement(0, 0, 100, 45);
    workpiece.setLocTransformation(placed);
    std::unique_ptr<TWeldSeam> seam = fullSeam("backSearch", model);
    // Cleared first, so that the placement found after binding can only have come from the
    // workpiece.
    seam->setCurrentTrsf(gp_Trsf());
    seam->InitWorkpiece(&workpiece);
    EXPECT_EQ(seam->getOwner(), &workpiece);
    EXPECT_EQ(seam->getWorkpieceUuid(), workpiece.Uuid());
    EXPECT_TRUE(gpHandle::sameTrsf(seam->getCurrentTrsf(), placed, 1e-12));
    EXPECT_EQ(seam->getOwnWeldPath()->getModel(), model);
    EXPECT_EQ(seam->getSearchPath1()->getModel(), model);
    EXPECT_EQ(seam->getSeriesData()->getWeldPath(0)->getModel(), model);
    workpiece.addWeld(seam.get());

    const Json::Value before = record(*seam);
    // A move of 5e-8 counts as none: neither the workpiece nor the seam's displayed shape may pick
    // it up.
    workpiece.transformBy(translation(0, 5e-8, 0));
    EXPECT_TRUE(gpHandle::sameTrsf(workpiece.getTransformation(), placed, 0.0));
    EXPECT_TRUE(gpHandle::sameTrsf(seam->getWeldShape()->Transformation(), gp_Trsf(), 0.0));

    // Before any bead or label exists.
    workpiece.transformBy(translation(0, 40, 0));
    // The displayed shape carries just the move of 40, without the workpiece's placement, and the
    // record below stays the same.
    EXPECT_TRUE(gpHandle::sameTrsf(seam->getWeldShape()->Transformation(), translation(0, 40, 0), 1e-12));
    EXPECT_TRUE(gpHandle::sameTrsf(
        seam->getOwnWeldPath()->GetPoseLineViewShape()->Transformation(), translation(0, 40, 0), 1e-12));
    EXPECT_EQ(record(*seam), before);
}

namespace {

// Records every object it is told about, and which of them were deleted.
class RecordingObserver : public TObserver {
public:
    std::string Name() override { return "Recorder"; }
    // Looks at the deleted flag at the moment of the call, so a shape must be marked before it
    // notifies. The same shape may be listed more than once.
    void Update(TShape* shape) override
    {
        if (shape->getDeleted())
            deleted.push_back(shape);
    }
    std::vector<TShape*> deleted;
};

} // namespace

TEST_F(WeldSeamTest, DeletingASeamDeletesEveryPathFromTheView)
{
    std::unique_ptr<TWeldSeam> seam = fullSeam("4ptsSearch", model);
    RecordingObserver view;
    // The observer is attached to the seam alone, yet it has to hear about the deletion of each
    // path inside it.
    seam->AddObserver(&view);
    seam->DoDelete();
    // Still readable after DoDelete, which marks and announces the parts; the addresses compared
    // below depend on that.
    TSeriesWeldData* series = seam->getSeriesData();
    const std::vector<TShape*> expected = {seam.get(), seam->getOwnWeldPath(), seam->getSearchPath1(),
        seam->getSearchPath2(), series->getCombinePath(), series->getWeldPath(0), series->getSearchPath(0)};
    for (TShape* shape : expected)
        EXPECT_NE(std::find(view.deleted.begin(), view.deleted.end(), shape), view.deleted.end());
    EXPECT_EQ(seam->Shapes().size(), 1u);
}
