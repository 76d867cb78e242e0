/*
 * Tests a welding project manager from the outside: workpieces, weld groups and welds are added,
 * switched, moved, deleted, saved and loaded, and the result is read back through getters or the
 * saved JSON. Two fixtures supply the start state: an empty manager with an observer, and a filled
 * one with two workpieces and two groups. Most load tests save one manager, load the document into
 * a second and compare the two. Messages printed during a load are captured from standard output,
 * since they tell which record was refused. The helpers keep bound welds, listed by a workpiece,
 * apart from welds that only a group lists.
 */
#include "workpieces/model/TWorkpiecesManager.h"

#include <TopLoc_Location.hxx>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bravix/DataHandle.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/StepFiles.h"
#include "fixtures/model/ClearingObserver.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/ProjectFixtures.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/paths/TTraceShow.h"

using ProjectFixtures::tJointCorner;
using ProjectFixtures::trayCorner;
using ViewShapes::rotationZ;
using ViewShapes::translation;

namespace {

// Written as raw bytes because these names are not valid UTF-8. The round-trip test expects the
// same bytes back, both from a loaded name and from parsed JSON text.
const std::string kGbkWeld = "\xD6\xF7\xBA\xB8\xB7\xEC"; // "主焊缝"
const std::string kGbkGroup = "\xB5\xDA\xB6\xFE\xD7\xE9"; // "第二组"

bool same(const gp_Trsf& a, const gp_Trsf& b)
{
    // A small tolerance is needed because the compared placements are products of rotations and
    // translations or come back from text, so exact equality of doubles would be too strict.
    return gpHandle::sameTrsf(a, b, 1e-7);
}

// Builds a robot state that is distinct for each x, so that lists of states can be filled and
// counted. For x = 50 the arm pose is at (50, 0, 500) and ARM_J1 is 0.05.
TGrpState armAt(double x)
{
    TGrpState state;
    state.poses["arm"] = LocEuler(gp_Pnt(x, 0, 500), gp_Pnt());
    state.groupStates["Robot1"]["ARM_J1"] = x / 1000.0;
    return state;
}

// Counts welds through the workpieces and not through the groups. A weld that a load could not
// match to a workpiece is still listed by its group but is missing here, so the difference shows
// unbound welds.
int boundWelds(const TWorkpiecesManager& manager)
{
    int count = 0;
    for (TWorkpiece* workpiece : manager.getAllWorkpiece())
        count += static_cast<int>(workpiece->getWeldList().size());
    return count;
}

// The same text a project file holds.
Json::Value document(const TWorkpiecesManager& manager)
{
    // Comparing parsed values instead of the raw text makes a failed test show a difference in
    // content and lets a test edit single members before loading the document again.
    return JsonText::parse(manager.AllToText());
}

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager.addObserver(&observer); }

    // Declared before the manager on purpose: members are destroyed in reverse order, so the
    // manager goes first, while the observer it was given still exists.
    ClearingObserver observer;
    TWorkpiecesManager manager;
};

// Two workpieces (the T-joint and the open tray) in two weld groups with
// different placements and welds of every kind.
class ProjectTest : public ManagerTest {
protected:
    // The order of steps matters. Each group is made while the workpieces stand where its welds
    // are to be created, because a seam takes the placement its workpiece has at that moment. Each
    // group receives three welds, and tests address them by position: single, series and
    // multi-pass in the first; camera search, pairA and pairB in the second.
    void SetUp() override
    {
        ManagerTest::SetUp();
        manager.setName("R1");
        // A fresh identifier differs from the default one that an unbound manager saves, so a load
        // that lost it would be noticed.
        manager.BindBench(TUuid::createUuid());
        tJoint = ProjectFixtures::workpiece(Solids::tJoint(), translation(0, 0, 100));
        // The right factor acts first: the tray is turned about the origin and then shifted to x =
        // 400.
        tray = ProjectFixtures::workpiece(WeldParts::openTray(), translation(400, 0, 0) * rotationZ(90));
        manager.addWorkpiece(tJoint);
        manager.addWorkpiece(tray);

        // AddWeldGroup returns only the identifier; CurWeldGroup with an identifier looks up the
        // group that belongs to it.
        first = manager.CurWeldGroup(manager.AddWeldGroup());
        single = ProjectFixtures::seam(tJoint, tJointCorner());
        single->setName(kGbkWeld);
        single->getWeldPath()->ChangeStateList() = {armAt(0), armAt(50), armAt(100)};
        first->AddWeld(single);
        first->AddWeld(ProjectFixtures::seriesSeam(tray, trayCorner()));
        first->AddWeld(ProjectFixtures::multiPassSeam(tJoint, tJointCorner()));
        first->ChangeResetStates() = {armAt(200), armAt(300)};
        first->setStateValid(true);
        // The trace is built from the states the welds hold at the time of the call, so it comes
        // after the states and the reset states are filled in.
        first->UpdateTraceShow();

        second = manager.CurWeldGroup(manager.AddWeldGroup());
        second->SetName(kGbkGroup);
        // Replaces the placement that the group recorded when it was made. This changes the
        // group's map only; the workpiece itself has not moved yet.
        second->addElementToWorkpieceMap(tJoint->Uuid(), translation(0, 300, 100) * rotationZ(-30));
        second->addElementToWorkpieceMap(tray->Uuid(), translation(400, 300, 0));
        // The second group is already current, since adding a group selects it. Selecting it again
        // applies the placements entered above to the workpieces, which must happen before the
        // seams below are made; otherwise they would carry the first group's placements.
        manager.SetCurWeldGroup(second->Uuid());
        second->AddWeld(ProjectFixtures::cameraSearchSeam(tray, trayCorner()));
        pairA = ProjectFixtures::seam(tJoint, tJointCorner());
        pairB = ProjectFixtures::seam(tray, trayCorner());
        // The link is set from both sides, because each weld holds only its own pointer to the
        // partner.
        pairA->setPairWeld(pairB);
        pairB->setPairWeld(pairA);
        second->AddWeld(pairA);
        second->AddWeld(pairB);
        second->UpdateTraceShow();
    }

    // Plain pointers into the project built by SetUp. The tests use them to look at objects or to
    // hand them to the manager; once the project or the object is deleted they must not be
    // followed.
    TWorkpiece* tJoint = nullptr;
    TWorkpiece* tray = nullptr;
    TWeldGroup* first = nullptr;
    TWeldGroup* second = nullptr;
    TWeldSeam* single = nullptr;
    TWeldSeam* pairA = nullptr;
    TWeldSeam* pairB = nullptr;
};

} // namespace

TEST_F(ManagerTest, NewManagerIsAnEmptyProject)
{
    EXPECT_EQ(manager.CurWeldGroup(), nullptr);
    const Json::Value groups = JsonText::parse(manager.GroupsToStr());
    EXPECT_TRUE(groups["groups"].isNull());
    // The idx member gives the position of the current group, so it is left out altogether when
    // there is no current group.
    EXPECT_FALSE(groups.isMember("idx"));
    const Json::Value root = document(manager);
    EXPECT_TRUE(root["workpiece_arr"].isNull());
    EXPECT_TRUE(root["group_arr"].isNull());
    // The counter holds the number the next group will get, so it starts at 1 and not at 0.
    EXPECT_EQ(root["group_idx"].asInt(), 1);
    EXPECT_EQ(root["bench_uuid"].asString(), TUuid().to_string());
    EXPECT_THROW(manager.getWorkpiece(0), std::out_of_range);
    // Deleting an empty project counts as success.
    EXPECT_TRUE(manager.deleteAll());
}

TEST_F(ManagerTest, GroupsAreNamedCountedAndRecordThePlacements)
{
    manager.setName("R1");
    TWorkpiece* part = ProjectFixtures::workpiece(Solids::tJoint(), translation(1, 2, 3));
    manager.addWorkpiece(part);
    const TUuid a = manager.AddWeldGroup();
    // The first group records the placement of a workpiece added later when
    // the next group is made.
    TWorkpiece* later = ProjectFixtures::workpiece(WeldParts::openTray(), translation(7, 8, 9));
    manager.addWorkpiece(later);
    const TUuid b = manager.AddWeldGroup();
    // The number in a group name is the manager's own number followed by the counter: R1 gives 1,
    // so the first two groups end in 11 and 12. The unnamed manager at the end of the test has
    // only the counter and gives 1.
    EXPECT_EQ(manager.CurWeldGroup(a)->Name(), G_WeldGroupName + "11");
    EXPECT_EQ(manager.CurWeldGroup(b)->Name(), G_WeldGroupName + "12");
    EXPECT_EQ(manager.CurWeldGroup(), manager.CurWeldGroup(b));
    // Two groups used the numbers 1 and 2, so 3 is saved for the next one.
    EXPECT_EQ(document(manager)["group_idx"].asInt(), 3);
    for (const TUuid& id : {a, b}) {
        EXPECT_TRUE(same(manager.CurWeldGroup(id)->getWorkpieceTrsfInGroup(part->Uuid()), translation(1, 2, 3)));
        EXPECT_TRUE(same(manager.CurWeldGroup(id)->getWorkpieceTrsfInGroup(later->Uuid()), translation(7, 8, 9)));
    }
    const Json::Value groups = JsonText::parse(manager.GroupsToStr());
    ASSERT_EQ(groups["groups"].size(), 2u);
    EXPECT_EQ(groups["groups"][1]["name"].asString(), G_WeldGroupName + "12");
    EXPECT_EQ(groups["groups"][0]["uuid"].asString(), a.to_string());
    // Group b was added last and is current, and it stands at position 1 of the list.
    EXPECT_EQ(groups["idx"].asInt(), 1);

    // A separate manager is used because the fixture's one has already been named and has moved
    // its counter on.
    TWorkpiecesManager unnamed;
    EXPECT_EQ(unnamed.CurWeldGroup(unnamed.AddWeldGroup())->Name(), G_WeldGroupName + "1");
}

TEST_F(ManagerTest, SwitchingGroupsMovesOnlyWorkpiecesNotAtTheirPlacement)
{
    TWorkpiece* part = ProjectFixtures::workpiece(Solids::tJoint());
    manager.addWorkpiece(part);
    const TUuid a = manager.AddWeldGroup();
    TWeldSeam* weld = ProjectFixtures::seam(part, tJointCorner());
    manager.CurWeldGroup()->AddWeld(weld);
    // The bead gives the weld a display shape, whose placement is checked after the switch.
    weld->geneWeldBead();
    const TUuid b = manager.AddWeldGroup();
    // Only b's map is changed, so the part still stands at the identity, which is also its
    // placement in a.
    manager.CurWeldGroup(b)->addElementToWorkpieceMap(part->Uuid(), translation(0, 0, 50));

    int updates = observer.updates;
    // An unknown identifier changes nothing. The switch to a that follows finds the part already
    // in place, so neither call may cause an update, yet a must become current.
    manager.SetCurWeldGroup(TUuid::createUuid());
    manager.SetCurWeldGroup(a);
    EXPECT_EQ(observer.updates, updates);
    EXPECT_EQ(manager.CurWeldGroup(), manager.CurWeldGroup(a));

    manager.SetCurWeldGroup(b);
    EXPECT_GT(observer.updates, updates);
    EXPECT_TRUE(same(part->getTransformation(), translation(0, 0, 50)));
    // The switch also resets the initial placement, so the new position is the workpiece's base
    // and not a temporary shift of the display.
    EXPECT_TRUE(same(part->getInitTrsf(), translation(0, 0, 50)));
    // The weld's display moved with the workpiece; its data stays.
    EXPECT_TRUE(same(weld->getWeldShape()->Transformation(), translation(0, 0, 50)));
    EXPECT_TRUE(same(weld->getCurrentTrsf(), gp_Trsf()));
}

TEST_F(ManagerTest, DeletingAWorkpieceTakesItsWeldsPlacementsAndTracesFromEveryGroup)
{
    TWorkpiece* keep = ProjectFixtures::workpiece(WeldParts::openTray());
    TWorkpiece* gone = ProjectFixtures::workpiece(Solids::tJoint());
    manager.addWorkpiece(keep);
    manager.addWorkpiece(gone);
    std::vector<TWeldGroup*> groups;
    for (int i = 0; i < 2; ++i) {
        groups.push_back(manager.CurWeldGroup(manager.AddWeldGroup()));
        TWeldSeam* weld = ProjectFixtures::seam(gone, tJointCorner());
        // Only the welds on the workpiece to be deleted get states. The trace of each group
        // therefore holds exactly these two, and must be empty once the workpiece is gone.
        weld->getWeldPath()->ChangeStateList() = {armAt(0), armAt(100)};
        groups.back()->AddWeld(weld);
        groups.back()->AddWeld(ProjectFixtures::seam(keep, trayCorner()));
        groups.back()->UpdateTraceShow();
        ASSERT_EQ(groups.back()->getTraceShow()->getStates().size(), 2u);
    }
    // Taken before the deletion, because gone must not be used afterwards and the groups are still
    // asked about its identifier.
    const TUuid goneId = gone->Uuid();
    const int deletedBefore = observer.deletedUpdates;
    EXPECT_TRUE(manager.deleteWorkpiece(gone));
    EXPECT_GE(observer.deletedUpdates - deletedBefore, 3); // two welds and the workpiece
    EXPECT_EQ(manager.getWorkpiecesCount(), 1);
    for (TWeldGroup* group : groups) {
        EXPECT_EQ(group->getWeldCount(), 1);
        EXPECT_EQ(group->getWorkpieceMap().count(goneId), 0u);
        // UpdateTraceShow is not called again here: the deletion itself has to take the states out
        // of the trace.
        EXPECT_TRUE(group->getTraceShow()->getStates().empty());
        EXPECT_TRUE(group->GetWeldListByWorkpiece(goneId).empty());
    }
    // A workpiece on the stack that was never added. The manager has to recognise that it is not
    // in its list and answer false without deleting it, and the same answer is expected for null.
    TWorkpiece stranger;
    EXPECT_FALSE(manager.deleteWorkpiece(&stranger));
    EXPECT_FALSE(manager.deleteWorkpiece(nullptr));

    EXPECT_TRUE(manager.deleteAll());
    EXPECT_EQ(manager.getWorkpiecesCount(), 0);
    EXPECT_TRUE(manager.getAllWeldGroup().empty());
    EXPECT_EQ(manager.CurWeldGroup(), nullptr);
}

TEST_F(ManagerTest, ObserversAndPicks)
{
    // The counts below show one observer per name: replacement takes the place of the fixture's
    // observer, which gets no more updates, while other has a name of its own and is served beside
    // it. The null observer added last has no effect.
    ClearingObserver replacement("Context");
    ClearingObserver other("Other");
    manager.AddWeldGroup();
    manager.addObserver(&replacement);
    manager.addObserver(&other);
    manager.addObserver(nullptr);
    const int before = observer.updates;
    TWorkpiece* part = ProjectFixtures::workpiece(Solids::tJoint());
    manager.addWorkpiece(part);
    EXPECT_EQ(observer.updates, before);
    EXPECT_EQ(replacement.updates, 1);
    EXPECT_EQ(other.updates, 1);
    manager.UpdateView();
    EXPECT_EQ(replacement.updates, 2);

    manager.addWorkpiece(ProjectFixtures::workpiece(WeldParts::openTray()));
    opencascade::handle<TViewShape> child = new TViewShape(ViewShapes::box(1, 1, 1));
    manager.getWorkpiece(1)->GetViewShape()->AddChild(child);
    // A value no search can yield. After the two failed picks it must still be -7, which shows
    // that index is written only when a workpiece is found.
    int index = -7;
    // Picking a child shape leads to the workpiece whose view shape contains it, so a click on a
    // part of the display still selects the whole.
    EXPECT_EQ(manager.selectWorkpiece(child, index), manager.getWorkpiece(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(manager.selectWorkpiece(part->GetViewShape(), index), part);
    EXPECT_EQ(index, 0);
    index = -7;
    EXPECT_EQ(manager.selectWorkpiece(new TViewShape(ViewShapes::box(1, 1, 1)), index), nullptr);
    EXPECT_EQ(manager.selectWorkpiece(opencascade::handle<TViewShape>(), index), nullptr);
    EXPECT_EQ(index, -7);
    manager.getWorkpiece(1)->GetViewShape()->RemoveChild(child);
}

TEST_F(ProjectTest, WholeProjectRoundTrip)
{
    const Json::Value saved = document(manager);
    ClearingObserver view;
    TWorkpiecesManager loaded;
    loaded.addObserver(&view);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(loaded.LoadFromText(manager.AllToText()));
    // An undamaged project must load without printing any message; the tests with damaged records
    // rely on the messages to tell the cases apart.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    const Json::Value again = document(loaded);
    EXPECT_EQ(again, saved);
    // A second generation shows that loading and saving settle: nothing may be added or lost when
    // a loaded project is saved and loaded once more.
    TWorkpiecesManager third;
    third.LoadFromJson(again);
    EXPECT_EQ(document(third), again);

    EXPECT_EQ(loaded.BenchUuid(), manager.BenchUuid());
    ASSERT_EQ(loaded.getAllWeldGroup().size(), 2u);
    // The current group is not carried over. The second group was current at the save, yet the
    // first one is after the load.
    EXPECT_EQ(loaded.CurWeldGroup(), loaded.getAllWeldGroup()[0]);
    EXPECT_EQ(loaded.getAllWeldGroup()[1]->Name(), kGbkGroup);
    EXPECT_EQ(JsonText::parse(loaded.GroupsToStr())["groups"][1]["name"].asString(), kGbkGroup);
    // Welds on the workpiece they were made on, with beads.
    ASSERT_EQ(loaded.getWorkpiecesCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TWorkpiece* original = manager.getWorkpiece(i);
        TWorkpiece* back = loaded.getWorkpiece(i);
        EXPECT_EQ(back->Uuid(), original->Uuid());
        ASSERT_EQ(back->getWeldList().size(), original->getWeldList().size());
        for (TWeldSeam* weld : back->getWeldList()) {
            // Binding has several sides that must agree: the workpiece's list, the weld's owner,
            // the identifier saved with the weld, and the model its path refers to.
            EXPECT_EQ(weld->getOwner(), back);
            EXPECT_EQ(weld->getWorkpieceUuid(), back->Uuid());
            EXPECT_EQ(weld->getWeldPath()->getModel(), back->GetViewShape());
            // A weld shape with children is one whose bead was built during the load.
            EXPECT_GT(weld->getWeldShape()->childCount(), 0) << weld->Name();
        }
        // The workpieces stand where the last group places them.
        EXPECT_TRUE(same(back->getTransformation(), second->getWorkpieceTrsfInGroup(original->Uuid())));
    }
    TWeldGroup* second2 = loaded.getAllWeldGroup()[1];
    // Positions 1 and 2 are pairA and pairB. The link must lead to the loaded partner in the same
    // project, not to the weld it was saved from.
    EXPECT_EQ(second2->getWeld(1)->getPairWeld(), second2->getWeld(2));
    EXPECT_EQ(second2->getWeld(2)->getPairWeld(), second2->getWeld(1));
    EXPECT_EQ(second2->getWeld(0)->getSearchType(), "3dCamSearch");
    TWeldGroup* first2 = loaded.getAllWeldGroup()[0];
    EXPECT_EQ(first2->getWeld(0)->Name(), kGbkWeld);
    EXPECT_NE(first2->getWeld(1)->getSeriesData(), nullptr);
    EXPECT_EQ(first2->getWeld(2)->getMultiData()->multiWeldCount(), 2);
    EXPECT_EQ(first2->getResetStates().size(), 2u);
    EXPECT_EQ(first2->getTraceShow()->getStates().size(), first->getTraceShow()->getStates().size());

    // New group and weld names go on from the saved counters.
    EXPECT_EQ(loaded.CurWeldGroup(loaded.AddWeldGroup())->Name(), G_WeldGroupName + "3");
    TWeldSeam* next = ProjectFixtures::seam(loaded.getWorkpiece(0), tJointCorner());
    first2->AddWeld(next);
    for (TWeldSeam* weld : first2->getWeldList()) {
        if (weld != next) {
            EXPECT_NE(weld->Name(), next->Name());
        }
    }
    loaded.deleteAll();
}

TEST_F(ProjectTest, SwitchingBackAfterALoadPutsTheWorkpiecesAtTheFirstGroup)
{
    TWorkpiecesManager loaded;
    ASSERT_TRUE(loaded.LoadFromJson(document(manager)));
    TWorkpiece* part = loaded.getWorkpiece(0);
    // After a load the workpieces stand at the last group's placements although the first group is
    // current. Selecting the current group again is therefore not an empty call: it moves this
    // part to (0, 0, 100).
    loaded.SetCurWeldGroup(loaded.CurWeldGroup()->Uuid());
    EXPECT_TRUE(same(part->getTransformation(), translation(0, 0, 100)));
    for (TWeldSeam* weld : loaded.CurWeldGroup()->GetWeldListByWorkpiece(part->Uuid()))
        EXPECT_TRUE(same(weld->getCurrentTrsf(), part->getTransformation()));
}

TEST_F(ManagerTest, WeldsGoToTheWorkpieceTheyNameAmongThoseSharingAPlacement)
{
    // Both workpieces stand at the identity, so the placement alone cannot tell where a weld
    // belongs and the saved identifier has to decide: one weld for the first, two for the second.
    TWorkpiece* a = ProjectFixtures::workpiece(Solids::tJoint());
    TWorkpiece* b = ProjectFixtures::workpiece(Solids::tJoint());
    manager.addWorkpiece(a);
    manager.addWorkpiece(b);
    manager.AddWeldGroup();
    manager.CurWeldGroup()->AddWeld(ProjectFixtures::seam(a, tJointCorner()));
    manager.CurWeldGroup()->AddWeld(ProjectFixtures::seam(b, tJointCorner()));
    manager.CurWeldGroup()->AddWeld(ProjectFixtures::seam(b, tJointCorner()));

    TWorkpiecesManager loaded;
    loaded.LoadFromJson(document(manager));
    ASSERT_EQ(loaded.getWorkpiecesCount(), 2);
    EXPECT_EQ(loaded.getWorkpiece(0)->getWeldList().size(), 1u);
    EXPECT_EQ(loaded.getWorkpiece(1)->getWeldList().size(), 2u);
    for (TWeldSeam* weld : loaded.getWorkpiece(1)->getWeldList())
        EXPECT_EQ(weld->getOwner(), loaded.getWorkpiece(1));

    // A weld whose workpiece identifier names none of them goes to the first.
    Json::Value root = document(manager);
    // The third weld belonged to the second workpiece. With an identifier that nothing in the
    // document carries, it falls to the first workpiece at that placement, which then has 2 welds.
    root["group_arr"][0]["weldListData"][2]["workpieceUuid"] = TUuid::createUuid().to_string();
    TWorkpiecesManager renamed;
    renamed.LoadFromJson(root);
    EXPECT_EQ(renamed.getWorkpiece(0)->getWeldList().size(), 2u);
    const Json::Value ids = document(renamed)["group_arr"][0]["weldListData"];
    // The weld now names the workpiece it was bound to, so the next load finds it by identifier.
    EXPECT_EQ(ids[2]["workpieceUuid"].asString(), renamed.getWorkpiece(0)->Uuid().to_string());
}

TEST_F(ManagerTest, DocumentsWithoutGroupsLoad)
{
    manager.BindBench(TUuid::createUuid());
    manager.addWorkpiece(ProjectFixtures::workpiece(Solids::tJoint(), translation(5, 0, 0)));
    const Json::Value withoutGroups = document(manager);
    // These groups only advance the counter from 1 to 3. deleteAll removes them but does not set
    // the counter back, and it keeps the bench as well, which the second case checks.
    manager.AddWeldGroup();
    manager.AddWeldGroup();
    manager.deleteAll();
    const Json::Value afterDeleteAll = document(manager);
    EXPECT_TRUE(afterDeleteAll["workpiece_arr"].isNull());
    EXPECT_TRUE(afterDeleteAll["group_arr"].isNull());

    struct Case {
        const char* what;
        Json::Value root;
        int workpieces, counter;
    };
    const Case cases[] = {
        {"workpieces and no group", withoutGroups, 1, 1},
        {"after deleteAll", afterDeleteAll, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWorkpiecesManager loaded;
        ASSERT_TRUE(loaded.LoadFromJson(c.root));
        EXPECT_EQ(loaded.getWorkpiecesCount(), c.workpieces);
        EXPECT_EQ(loaded.BenchUuid(), manager.BenchUuid());
        EXPECT_EQ(document(loaded)["group_idx"].asInt(), c.counter);
        EXPECT_EQ(loaded.CurWeldGroup(), nullptr);
        EXPECT_FALSE(JsonText::parse(loaded.GroupsToStr()).isMember("idx"));
        EXPECT_EQ(document(loaded), c.root);
    }
}

TEST_F(ProjectTest, DamagedDocuments)
{
    const std::string text = manager.AllToText();
    const Json::Value good = JsonText::parse(text);
    const std::string trayId = tray->Uuid().to_string();
    const int trayWelds = static_cast<int>(tray->getWeldList().size());
    const int allWelds = boundWelds(manager);

    // One damaged document: how to load it, the expected return value, texts that must occur
    // somewhere in the output, and the workpieces, groups and bound welds that remain. Messages
    // ending in a blank are beginnings only, because the detail after them varies.
    struct Case {
        const char* what;
        std::function<bool(TWorkpiecesManager&)> load;
        bool result;
        std::vector<std::string> messages;
        int workpieces, groups, bound;
    };
    // Wraps an edit into a load. Each call works on its own copy of the good document, so the
    // cases do not affect one another. The document is captured by reference and must outlive the
    // table; the edit is stored by value.
    const auto edited = [&good](std::function<void(Json::Value&)> edit) {
        return [&good, edit](TWorkpiecesManager& m) {
            Json::Value root = good;
            edit(root);
            return m.LoadFromJson(root);
        };
    };
    // A document that cannot be read as an object makes the load return false and leaves the
    // manager empty. Damage further inside only costs the records concerned: the load returns true
    // and the rest is kept. In the garbage case the tray is lost, so its welds are subtracted from
    // the bound ones, while both groups stay.
    const Case cases[] = {
        {"truncated text", [&](TWorkpiecesManager& m) { return m.LoadFromText(text.substr(0, text.size() / 2)); },
            false, {"Project document cannot be read: "}, 0, 0, 0},
        {"an empty file", [](TWorkpiecesManager& m) { return m.LoadFromText(""); }, false,
            {"Project document cannot be read: "}, 0, 0, 0},
        {"not an object", [](TWorkpiecesManager& m) { return m.LoadFromJson(Json::Value(Json::arrayValue)); }, false,
            {"Project document cannot be read: not a JSON object"}, 0, 0, 0},
        {"a workpiece whose data is garbage",
            edited([](Json::Value& root) { root["workpiece_arr"][1]["data"] = "garbage"; }), true,
            {"Workpiece record without a readable shape: " + trayId, "Weld matches no workpiece and stays unbound: "},
            1, 2, allWelds - trayWelds},
        {"a weld whose init_trsf matches nothing", edited([](Json::Value& root) {
             // The shifted placement fits no workpiece, so this one weld stays unbound. Both
             // workpieces and both groups still load.
             root["group_arr"][0]["weldListData"][0]["init_trsf"] = gpHandle::trsf2jsonArr(translation(1, 1, 1));
         }),
            true, {"Weld matches no workpiece and stays unbound: " + kGbkWeld}, 2, 2, allWelds - 1},
        {"a weld record that is no record",
            edited([](Json::Value& root) { root["group_arr"][1]["weldListData"][0] = 17; }), true,
            {"Weld record that cannot be read, skipped: position 0"}, 2, 2, allWelds - 1},
        {"a group record that is no record", edited([](Json::Value& root) { root["group_arr"][0] = "group"; }), true,
            {"Weld group record that cannot be read, skipped: position 0"}, 2, 1, 3},
        {"wrong member types", edited([](Json::Value& root) {
             // Neither array can be used, so nothing is loaded and all three counts are 0, but the
             // document is still an object and the load returns true.
             root["workpiece_arr"] = "parts";
             root["group_arr"] = Json::Value(Json::objectValue);
             root["bench_uuid"] = 5;
             root["group_idx"] = "7";
         }),
            true,
            {"Project member of the wrong type, ignored: workpiece_arr",
                "Project member of the wrong type, ignored: group_arr"},
            0, 0, 0},
        {"wrong member types inside the records", edited([](Json::Value& root) {
             // The first workpiece still loads, but its welds no longer find it by placement. The
             // three welds on the tray remain bound, and the second group is kept despite its
             // unusable name and map.
             root["workpiece_arr"][0]["Trsf"] = "here";
             root["workpiece_arr"][0]["uuid"] = Json::Value(Json::arrayValue);
             root["group_arr"][1]["name"] = 3.5;
             root["group_arr"][1]["trsfGroups"] = "none";
         }),
            true, {"Weld matches no workpiece and stays unbound: "}, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWorkpiecesManager loaded;
        ClearingObserver view;
        loaded.addObserver(&view);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(c.load(loaded), c.result);
        const std::string out = ::testing::internal::GetCapturedStdout();
        for (const std::string& message : c.messages)
            EXPECT_NE(out.find(message), std::string::npos) << out;
        EXPECT_EQ(loaded.getWorkpiecesCount(), c.workpieces);
        EXPECT_EQ(static_cast<int>(loaded.getAllWeldGroup().size()), c.groups);
        // Counted before the project is saved again below, so it shows the state that came
        // directly from the damaged document.
        EXPECT_EQ(boundWelds(loaded), c.bound);
        // What loaded saves again and loads back.
        TWorkpiecesManager again;
        ::testing::internal::CaptureStdout();
        // The output of this second load is captured and dropped, since a record that is kept may
        // cause its message again. Only success and the same number of workpieces are required.
        EXPECT_TRUE(again.LoadFromJson(document(loaded)));
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(again.getWorkpiecesCount(), c.workpieces);
        // The observer is declared after the manager and so is destroyed before it. Emptying the
        // project here lets the deletions run while the observer still exists.
        loaded.deleteAll();
    }
}

TEST_F(ProjectTest, AMovedManagerTakesTheProjectAlong)
{
    const Json::Value saved = document(manager);
    TWorkpiecesManager moved(std::move(manager));
    // The source must be empty, not merely unspecified, because the fixture still destroys it;
    // leftover pointers would be freed twice.
    EXPECT_EQ(manager.getWorkpiecesCount(), 0);
    EXPECT_TRUE(manager.getAllWeldGroup().empty());
    EXPECT_EQ(document(moved), saved);
    TWorkpiecesManager assigned;
    // Gives the target something of its own. The count of 2 after the assignment shows that the
    // old content is replaced and not joined with the new.
    assigned.addWorkpiece(ProjectFixtures::workpiece(Solids::tJoint()));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.getWorkpiecesCount(), 2);
    // The same pointer as before both moves: the groups are handed over, not copied, so pointers
    // held by the host stay valid.
    EXPECT_EQ(assigned.CurWeldGroup(), second);
}

TEST_F(ManagerTest, AWeldWhoseBeadCannotBeBuiltLoadsWithoutIt)
{
    TWorkpiece* part = ProjectFixtures::workpiece(Solids::tJoint());
    manager.addWorkpiece(part);
    manager.AddWeldGroup();
    manager.CurWeldGroup()->AddWeld(ProjectFixtures::seam(part, tJointCorner()));
    // A seam line inside the base plate: its probe lies wholly in the material.
    TWeldSeam* buried = ProjectFixtures::seam(part, {gp_Pnt(0, 20, 5), gp_Pnt(200, 20, 5)});
    buried->setName("buried");
    manager.CurWeldGroup()->AddWeld(buried);

    TWorkpiecesManager loaded;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(loaded.LoadFromJson(document(manager)));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Weld bead not built for weld buried"), std::string::npos) << out;
    ASSERT_EQ(loaded.getWorkpiecesCount(), 1);
    // The failed bead does not cost the weld itself: it is still bound to its workpiece and only
    // its display has no children.
    ASSERT_EQ(loaded.getWorkpiece(0)->getWeldList().size(), 2u);
    EXPECT_GT(loaded.CurWeldGroup()->getWeld(0)->getWeldShape()->childCount(), 0);
    EXPECT_EQ(loaded.CurWeldGroup()->getWeld(1)->getWeldShape()->childCount(), 0);
}

namespace {

// The calls a host may make to delete one weld, in the order it makes them;
// the weld is destroyed at kDestroy.
enum DeleteStep { kRemoveFromGroup, kRemoveFromWorkpiece, kDoDelete, kDestroy };
struct DeleteRoad {
    // Becomes the last part of the test's name, so each entry needs its own, made of letters,
    // digits or underscores.
    const char* name;
    std::vector<DeleteStep> steps;
};

class DeleteRoadTest : public ProjectTest, public ::testing::WithParamInterface<DeleteRoad> { };

} // namespace

// Whatever the order, and with or without the unlinking calls, a deleted
// weld is left in no list (welding order, pair lists, last welds, workpiece,
// pair link): the project saves, loads and is deleted without meeting it.
TEST_P(DeleteRoadTest, ADeletedWeldIsListedNowhere)
{
    // Enters pairA into the remaining lists that could keep a pointer to it, so that the deletion
    // has more to clear than the welding order.
    second->addPairWeld({pairA, pairB});
    second->addLastWeldList(pairA);
    second->addLastWeldList(pairB);
    const std::size_t onTJoint = tJoint->getWeldList().size();
    TWeldSeam* weld = pairA;
    for (DeleteStep step : GetParam().steps) {
        switch (step) {
        case kRemoveFromGroup:
            second->RemoveWeld(weld);
            break;
        case kRemoveFromWorkpiece:
            tJoint->deleteWeld(weld);
            break;
        case kDoDelete:
            // This does not free the object. In EveryCallTheOtherWay the workpiece and the group
            // are still called with the weld after it; only kDestroy ends its life.
            weld->DoDelete();
            break;
        case kDestroy:
            ModelOwnership::destroy(weld);
            break;
        }
    }
    EXPECT_EQ(tJoint->getWeldList().size(), onTJoint - 1);
    // Every road ends with kDestroy, so weld no longer points to a living object and the test uses
    // it only as an address to look for.
    EXPECT_FALSE(tJoint->checkWeld(weld));
    ASSERT_EQ(second->getWeldCount(), 2);
    for (TWeldSeam* listed : second->getWeldList())
        EXPECT_NE(listed, weld);
    // A pair keeps its two places: the deleted weld's slot becomes null so that pairB stays at
    // position 1. The list of last welds has no such places and simply gets shorter.
    EXPECT_EQ(second->getPairWeld(0), (std::vector<TWeldSeam*> {nullptr, pairB}));
    EXPECT_EQ(second->getLastWeldList(), std::vector<TWeldSeam*> {pairB});
    // pairA was the only weld of the second group on this workpiece, so nothing is left there.
    EXPECT_EQ(second->GetWeldListByWorkpiece(tJoint->Uuid()).size(), 0u);
    EXPECT_EQ(pairB->getPairWeld(), nullptr);
    second->UpdateTraceShow();

    const Json::Value saved = document(manager);
    ASSERT_EQ(saved["group_arr"][1]["weldListData"].size(), 2u);
    TWorkpiecesManager loaded;
    ASSERT_TRUE(loaded.LoadFromJson(saved));
    EXPECT_EQ(boundWelds(loaded), boundWelds(manager));
    EXPECT_EQ(loaded.getAllWeldGroup()[1]->getWeldCount(), 2);
    EXPECT_TRUE(manager.deleteAll());
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, DeleteRoadTest,
    ::testing::Values(DeleteRoad {"DeleteAndDestroy", {kDoDelete, kDestroy}}, DeleteRoad {"DestroyOnly", {kDestroy}},
        DeleteRoad {"FromTheWorkpieceOnly", {kRemoveFromWorkpiece, kDoDelete, kDestroy}},
        DeleteRoad {"FromTheGroupOnly", {kRemoveFromGroup, kDestroy}},
        DeleteRoad {"EveryCall", {kRemoveFromGroup, kRemoveFromWorkpiece, kDoDelete, kDestroy}},
        DeleteRoad {"EveryCallTheOtherWay", {kDoDelete, kRemoveFromWorkpiece, kRemoveFromGroup, kDestroy}}),
    [](const ::testing::TestParamInfo<DeleteRoad>& info) { return std::string(info.param.name); });

// A loaded weld that matches no workpiece is kept by the manager; deleted by
// the host, it is not freed again with the project.
TEST_F(ManagerTest, ADeletedUnboundWeldIsNotFreedAgain)
{
    TWorkpiece* part = ProjectFixtures::workpiece(Solids::tJoint());
    manager.addWorkpiece(part);
    manager.AddWeldGroup();
    TWeldSeam* astray = ProjectFixtures::seam(part, tJointCorner());
    // No workpiece stands at (7, 0, 0). The weld is saved with that placement, so the load cannot
    // match it and leaves it without an owner, while the second weld binds normally.
    astray->setCurrentTrsf(translation(7, 0, 0));
    manager.CurWeldGroup()->AddWeld(astray);
    manager.CurWeldGroup()->AddWeld(ProjectFixtures::seam(part, tJointCorner()));
    const Json::Value saved = document(manager);
    // The same deletion is followed once by deleteAll and once only by the destructor at the end
    // of the pass, because both ways of ending a project free the unbound welds.
    for (bool thenDeleteAll : {true, false}) {
        SCOPED_TRACE(thenDeleteAll ? "deleteAll" : "destructor");
        TWorkpiecesManager loaded;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(loaded.LoadFromJson(saved));
        ::testing::internal::GetCapturedStdout();
        TWeldGroup* group = loaded.CurWeldGroup();
        ASSERT_EQ(group->getWeldCount(), 2);
        TWeldSeam* unbound = group->getWeld(0);
        ASSERT_EQ(unbound->getOwner(), nullptr);
        unbound->DoDelete();
        ModelOwnership::destroy(unbound);
        // Destroying the weld has to take it out of the group even though no workpiece stands
        // between them.
        EXPECT_EQ(group->getWeldCount(), 1);
        EXPECT_EQ(document(loaded)["group_arr"][0]["weldListData"].size(), 1u);
        if (thenDeleteAll) {
            EXPECT_TRUE(loaded.deleteAll());
        }
    }
}

// A workpiece moved in the project stays moved after a save and a load, with
// the welds made where it stood bound to it and moved along; a pair weld on
// another workpiece stays. A display move alone is undone by the load.
TEST_F(ProjectTest, AWorkpieceMovedInTheProjectStaysMovedWithItsWelds)
{
    const gp_Trsf move = translation(10, -20, 30) * rotationZ(15);
    // The values are copied before the move, because the objects they come from are changed by it.
    const gp_Trsf before = tJoint->getTransformation();
    const gp_Pnt pairStart = pairA->getWeldPath()->getOriCurve().getStartPt();
    const gp_Pnt otherStart = pairB->getWeldPath()->getOriCurve().getStartPt();
    const gp_Pnt firstGroupStart = single->getWeldPath()->getOriCurve().getStartPt();
    const gp_Trsf trayBefore = tray->getTransformation();
    EXPECT_FALSE(manager.moveWorkpiece(nullptr, move));
    // A move by the identity is accepted and counts as success; only a missing workpiece is
    // refused.
    EXPECT_TRUE(manager.moveWorkpiece(tJoint, gp_Trsf()));
    ASSERT_TRUE(manager.moveWorkpiece(tJoint, move));
    tray->transformBy(translation(0, 50, 0));
    // The move acts in world coordinates, after the old placement. The workpiece stood at (0, 300,
    // 100), turned by -30 degrees; turning by 15 and shifting by (10, -20, 30) brings it to about
    // (-67.6, 269.8, 130), turned by -15 degrees.
    const gp_Trsf after = move * before;
    EXPECT_TRUE(same(tJoint->getTransformation(), after));
    EXPECT_TRUE(same(second->getWorkpieceTrsfInGroup(tJoint->Uuid()), after));
    EXPECT_TRUE(same(pairA->getCurrentTrsf(), after));
    // The seam's own curve moves, not only its display: each point goes through the same move as
    // the workpiece.
    EXPECT_LE(pairA->getWeldPath()->getOriCurve().getStartPt().Distance(pairStart.Transformed(move)), 1e-9);
    EXPECT_EQ(pairA->getPairWeld(), pairB);

    TWorkpiecesManager loaded;
    ASSERT_TRUE(loaded.LoadFromText(manager.AllToText()));
    TWorkpiece* movedBack = loaded.getWorkpiece(0);
    TWorkpiece* trayBack = loaded.getWorkpiece(1);
    EXPECT_TRUE(same(movedBack->getTransformation(), after));
    EXPECT_TRUE(same(trayBack->getTransformation(), trayBefore));
    EXPECT_EQ(boundWelds(loaded), boundWelds(manager));
    TWeldGroup* second2 = loaded.getAllWeldGroup()[1];
    TWeldSeam* pairBack = second2->getWeld(1);
    EXPECT_EQ(pairBack->getOwner(), movedBack);
    EXPECT_LE(pairBack->getWeldPath()->getOriCurve().getStartPt().Distance(pairStart.Transformed(move)), 1e-9);
    EXPECT_EQ(pairBack->getPairWeld(), second2->getWeld(2));
    EXPECT_LE(second2->getWeld(2)->getWeldPath()->getOriCurve().getStartPt().Distance(otherStart), 1e-9);
    // The bead stands on the moved seam.
    const Bnd_Box bead = ViewShapes::worldBox(pairBack->getWeldShape());
    EXPECT_FALSE(bead.IsOut(pairStart.Transformed(move)));
    // The first group's welds on the workpiece were made where it stands in
    // that group: they stay as they were.
    EXPECT_LE(
        loaded.getAllWeldGroup()[0]->getWeld(0)->getWeldPath()->getOriCurve().getStartPt().Distance(firstGroupStart),
        1e-9);
    loaded.SetCurWeldGroup(loaded.getAllWeldGroup()[0]->Uuid());
    // The move was made in the second group only, so the first group still has the workpiece at
    // its original placement.
    EXPECT_TRUE(same(movedBack->getTransformation(), translation(0, 0, 100)));
}

// A workpiece whose shape text is cut in half shares its placement with
// another. Nothing of it is lost by saving: every load refuses it with the
// same message, its welds stay unbound and keep naming it, the group keeps
// its placement, its record is written back as it was read, and the welds
// of the other workpieces stay where they are.
TEST_F(ManagerTest, AWorkpieceThatCannotBeReadIsKeptWithItsWeldsThroughSavesAndLoads)
{
    TWorkpiece* damaged = ProjectFixtures::workpiece(Solids::tJoint());
    TWorkpiece* sharing = ProjectFixtures::workpiece(Solids::tJoint());
    TWorkpiece* apart = ProjectFixtures::workpiece(WeldParts::openTray(), translation(400, 0, 0));
    for (TWorkpiece* part : {damaged, sharing, apart})
        manager.addWorkpiece(part);
    TWeldGroup* group = manager.CurWeldGroup(manager.AddWeldGroup());
    group->AddWeld(ProjectFixtures::seam(damaged, tJointCorner()));
    // The argument gives a second seam different from the first, so that two separate welds name
    // the damaged workpiece.
    group->AddWeld(ProjectFixtures::seam(damaged, tJointCorner(10)));
    group->AddWeld(ProjectFixtures::seam(sharing, tJointCorner()));
    group->AddWeld(ProjectFixtures::seam(apart, trayCorner()));
    const std::string damagedId = damaged->Uuid().to_string();
    Json::Value root = document(manager);
    // A reference into the document, so the cut text replaces the original in place. The copy
    // taken below holds the record as every later save must write it.
    Json::Value& shape = root["workpiece_arr"][0]["data"]["data"];
    shape = shape.asString().substr(0, shape.asString().size() / 2);
    const Json::Value refused = root["workpiece_arr"][0];

    std::string text = DataHandle::JsonToString(root);
    std::vector<std::string> messages;
    std::vector<std::string> saves;
    // Each pass loads what the pass before it saved, so a loss that needs several generations to
    // show would be found.
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        TWorkpiecesManager loaded;
        ClearingObserver view;
        loaded.addObserver(&view);
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(loaded.LoadFromText(text));
        messages.push_back(::testing::internal::GetCapturedStdout());
        EXPECT_NE(messages.back().find("Workpiece record without a readable shape: " + damagedId), std::string::npos)
            << messages.back();
        EXPECT_EQ(messages.back(), messages.front());

        // The host sees the workpieces that loaded, each with its own welds.
        ASSERT_EQ(loaded.getWorkpiecesCount(), 2);
        EXPECT_EQ(loaded.getWorkpiece(0)->Uuid(), sharing->Uuid());
        EXPECT_EQ(loaded.getWorkpiece(1)->Uuid(), apart->Uuid());
        for (TWorkpiece* part : loaded.getAllWorkpiece()) {
            ASSERT_EQ(part->getWeldList().size(), 1u);
            EXPECT_EQ(part->getWeldList()[0]->getWorkpieceUuid(), part->Uuid());
        }
        TWeldGroup* back = loaded.CurWeldGroup();
        ASSERT_NE(back, nullptr);
        // The workpiece sharing the placement must not receive these welds. Their identifier names
        // a record that is in the document but refused, unlike an identifier found nowhere, which
        // falls to the first workpiece at the placement.
        const std::vector<TWeldSeam*> unbound = back->GetWeldListByWorkpiece(damaged->Uuid());
        ASSERT_EQ(unbound.size(), 2u);
        for (TWeldSeam* weld : unbound)
            EXPECT_EQ(weld->getOwner(), nullptr);
        EXPECT_EQ(back->getWorkpieceMap().size(), 3u);

        text = loaded.AllToText();
        saves.push_back(text);
        const Json::Value saved = JsonText::parse(text);
        ASSERT_EQ(saved["workpiece_arr"].size(), 3u);
        // Refused records are written after the loaded workpieces, so the one that came first in
        // the edited document is now at position 2. It stays there in later saves, which lets them
        // match exactly.
        EXPECT_EQ(saved["workpiece_arr"][2], refused);
        EXPECT_EQ(saved["group_arr"][0]["trsfGroups"].size(), 3u);
        if (load == 2) {
            // Only deleting everything drops the record.
            loaded.deleteWorkpiece(loaded.getWorkpiece(0));
            // One loaded workpiece and the refused record are left: deleting another workpiece
            // does not touch the record.
            EXPECT_EQ(document(loaded)["workpiece_arr"].size(), 2u);
            loaded.deleteAll();
            EXPECT_TRUE(document(loaded)["workpiece_arr"].isNull());
        }
    }
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(saves[2], saves[1]);
}

// A project of parts read from a STEP file saves, on its first save, the
// text it saves again once reloaded.
TEST_F(ManagerTest, AProjectOfPartsReadFromAStepFileSettlesOnItsFirstSave)
{
    // The location is taken off each shape and handed over as the workpiece's placement, so the
    // geometry stays in its own coordinates. The count below means the file gives three parts,
    // besides the one added by hand.
    for (const TopoDS_Shape& part : StepFiles::placedBoxes())
        manager.addWorkpiece(
            ProjectFixtures::workpiece(part.Located(TopLoc_Location()), part.Location().Transformation()));
    // Here the shape keeps its location and the workpiece gets the same placement as well, so a
    // location inside the shape data also has to survive the save.
    manager.addWorkpiece(ProjectFixtures::workpiece(
        Solids::box(5, 5, 5).Moved(StepFiles::flippedPlacement()), StepFiles::flippedPlacement()));
    ASSERT_EQ(manager.getWorkpiecesCount(), 4);
    manager.AddWeldGroup();
    const std::string saved = manager.AllToText();
    TWorkpiecesManager loaded;
    ASSERT_TRUE(loaded.LoadFromText(saved));
    // Compares the text itself, not parsed JSON, so even a change in the last digit of a number
    // after the reload would fail.
    EXPECT_EQ(loaded.AllToText(), saved);
}
