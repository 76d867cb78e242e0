#include "workpieces/model/TWeldGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/model/ClearingObserver.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/ProjectFixtures.h"
#include "workpieces/model/SeamBuilders.h"
#include "workpieces/paths/TTraceShow.h"

using ViewShapes::translation;

namespace {

const std::string kGbkWeldName = "\xD6\xF7\xBA\xB8\xB7\xEC"; // "主焊缝"

// Welds the test owns, with their workpiece.
class WeldGroupTest : public ::testing::Test {
protected:
    void SetUp() override { part.reset(ProjectFixtures::workpiece(Solids::tJoint(), translation(0, 0, 100))); }
    void TearDown() override
    {
        for (TWeldSeam* weld : part->getWeldList())
            ModelOwnership::destroy(weld);
        for (TWeldSeam* weld : loaded)
            ModelOwnership::destroy(weld);
    }
    TWeldSeam* weld() { return ProjectFixtures::seam(part.get(), ProjectFixtures::tJointCorner()); }
    // Takes ownership of the welds a group record created.
    void own(const TWeldGroup& group)
    {
        for (TWeldSeam* w : group.getWeldList())
            loaded.push_back(w);
    }

    std::unique_ptr<TWorkpiece> part;
    std::vector<TWeldSeam*> loaded;
};

TGrpState stateAt(double x)
{
    TGrpState state;
    state.poses["arm"] = LocEuler(gp_Pnt(x, 0, 0), gp_Pnt());
    return state;
}

std::vector<TGrpState> states(int n, double from)
{
    std::vector<TGrpState> list;
    for (int i = 0; i < n; ++i)
        list.push_back(stateAt(from + 20.0 * i));
    return list;
}

} // namespace

TEST_F(WeldGroupTest, NamesUnnamedWeldsInArrivalOrderAndKeepsGivenNames)
{
    TWeldGroup group;
    TWeldSeam* a = weld();
    TWeldSeam* named = weld();
    named->setName(kGbkWeldName);
    TWeldSeam* b = weld();
    TWeldSeam* c = weld();
    for (TWeldSeam* w : {a, named, b, c})
        EXPECT_TRUE(group.AddWeld(w));
    EXPECT_EQ(a->Name(), "1");
    EXPECT_EQ(named->Name(), kGbkWeldName);
    EXPECT_EQ(b->Name(), "2");
    EXPECT_EQ(c->Name(), "3");
    EXPECT_EQ(group.ToJson()["nameid"].asInt(), 4);
    EXPECT_EQ(group.getWeldCount(), 4);
}

TEST_F(WeldGroupTest, DefaultNamesTakeTheNextLetter)
{
    const TWeldGroup first;
    const TWeldGroup second;
    ASSERT_EQ(first.Name().size(), G_WeldGroupName.size() + 1);
    EXPECT_EQ(first.Name().substr(0, 6), "\xBA\xB8\xBD\xD3\xD7\xE9");
    EXPECT_EQ(second.Name().back(), first.Name().back() + 1);
    EXPECT_NE(first.Uuid(), second.Uuid());
}

TEST_F(WeldGroupTest, AddingAWeldTwiceChangesNothingAndOneRemoveUnlinksIt)
{
    TWeldGroup group;
    TWeldSeam* w = weld();
    ASSERT_TRUE(group.AddWeld(w));
    EXPECT_FALSE(group.AddWeld(w));
    EXPECT_FALSE(group.AddWeld(nullptr));
    EXPECT_EQ(group.getWeldCount(), 1);
    EXPECT_EQ(w->Name(), "1");
    EXPECT_TRUE(group.HasWeldInGroup(part->Uuid()));
    group.RemoveWeld(w);
    EXPECT_EQ(group.getWeldCount(), 0);
    EXPECT_FALSE(group.HasWeldInGroup(part->Uuid()));
    // The placement record stays.
    EXPECT_EQ(group.getWorkpieceMap().count(part->Uuid()), 1u);
    group.RemoveWeld(w);
    group.RemoveWeld(nullptr);
    EXPECT_EQ(group.getWeldCount(), 0);
}

TEST_F(WeldGroupTest, PlacementRecordsComeFromTheFirstWeldOrStay)
{
    TWeldGroup group;
    EXPECT_TRUE(gpHandle::sameTrsf(group.getWorkpieceTrsfInGroup(part->Uuid()), gp_Trsf(), 0.0));
    group.AddWeld(weld());
    EXPECT_TRUE(gpHandle::sameTrsf(group.getWorkpieceTrsfInGroup(part->Uuid()), translation(0, 0, 100), 1e-12));

    TWeldGroup placed;
    ASSERT_TRUE(placed.addElementToWorkpieceMap(part->Uuid(), translation(5, 6, 7)));
    EXPECT_FALSE(placed.HasWeldInGroup(part->Uuid()));
    placed.AddWeld(weld());
    EXPECT_TRUE(gpHandle::sameTrsf(placed.getWorkpieceTrsfInGroup(part->Uuid()), translation(5, 6, 7), 1e-12));
    EXPECT_TRUE(placed.HasWeldInGroup(part->Uuid()));
    // A weld bound to another workpiece is listed under that one.
    TWeldSeam* rebound = placed.getWeld(0);
    const TUuid other = TUuid::createUuid();
    rebound->setWorkpieceUuid(other);
    placed.moveWeldRecord(rebound, part->Uuid());
    EXPECT_FALSE(placed.HasWeldInGroup(part->Uuid()));
    EXPECT_TRUE(placed.HasWeldInGroup(other));
    EXPECT_TRUE(gpHandle::sameTrsf(placed.getWorkpieceTrsfInGroup(other), translation(0, 0, 100), 1e-12));
    placed.removeWorkpiece(other);
    placed.removeWorkpiece(part->Uuid());
    EXPECT_TRUE(placed.getWorkpieceMap().empty());
    EXPECT_FALSE(placed.HasWeldInGroup(part->Uuid()));
}

TEST_F(WeldGroupTest, WeldingOrderMovesAndIndexRules)
{
    TWeldGroup group;
    TWeldSeam* a = weld();
    TWeldSeam* b = weld();
    TWeldSeam* c = weld();
    for (TWeldSeam* w : {a, b, c})
        group.AddWeld(w);
    group.setStateValid(true);
    group.SetLastCamCurve(Json::Value("curve"));
    group.moveWeld(0, 2);
    EXPECT_EQ(group.getWeldList(), (std::vector<TWeldSeam*> {c, b, a}));
    EXPECT_TRUE(group.getStateValid());

    b->setConnectedWeldId(TUuid::createUuid());
    group.moveWeld(1, 2);
    EXPECT_EQ(group.getWeldList(), (std::vector<TWeldSeam*> {c, a, b}));
    EXPECT_FALSE(group.getStateValid());
    EXPECT_EQ(group.GetLastCamCurve(), Json::Value("curve"));
    group.setStateValid(false);
    EXPECT_TRUE(group.GetLastCamCurve().isNull());

    for (auto [i, j] : {std::pair {0, 3}, std::pair {-1, 0}}) {
        try {
            group.moveWeld(i, j);
            ADD_FAILURE() << i << ", " << j;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector subscript");
        }
    }
    EXPECT_EQ(group.getWeld(-1), nullptr);
    EXPECT_EQ(group.getWeld(3), nullptr);
    EXPECT_EQ(group.getWeld(1), a);
    EXPECT_EQ(group.getWeld(a->Uuid()), a);
    EXPECT_EQ(group.getWeld(TUuid::createUuid()), nullptr);
    EXPECT_EQ(group.GetWeldListByWorkpiece(part->Uuid()), (std::vector<TWeldSeam*> {c, a, b}));

    TWeldSeam* d = weld();
    group.SetWeldByIndex(d, 0);
    group.SetWeldByIndex(d, 7);
    group.SetWeldByUuid(c, a->Uuid());
    group.SetWeldByUuid(c, TUuid::createUuid());
    EXPECT_EQ(group.getWeldList(), (std::vector<TWeldSeam*> {d, c, b}));
    EXPECT_EQ(d->Name(), "");
}

TEST_F(WeldGroupTest, PairAndLastListsThrowOutsideTheirLists)
{
    TWeldGroup group;
    TWeldSeam* a = weld();
    EXPECT_EQ(group.getAllPairWeldName(), "");
    group.AddWeld(a);
    group.addPairWeld({a, nullptr});
    group.addPairWeld({});
    group.addLastWeldList(a);
    EXPECT_EQ(group.getPairWeldCount(), 2);
    EXPECT_EQ(group.getPairWeld(0), (std::vector<TWeldSeam*> {a, nullptr}));
    EXPECT_EQ(group.getLastWeldList(0), a);
    EXPECT_THROW(group.getPairWeld(2), std::out_of_range);
    EXPECT_THROW(group.getLastWeldList(1), std::out_of_range);
    const Json::Value pairs = JsonText::parse(group.getAllPairWeldName());
    EXPECT_EQ(pairs["welds"][0][0]["name"].asString(), "1");
    EXPECT_EQ(pairs["welds"][0][1].asString(), "empty");
    EXPECT_TRUE(pairs["welds"][1].isNull());
    group.clearPairWeld();
    group.clearLastWeldList();
    EXPECT_TRUE(JsonText::parse(group.getAllPairWeldName())["welds"].isNull());
    EXPECT_TRUE(group.getLastWeldList().empty());
}

TEST_F(WeldGroupTest, WeldListForTheHost)
{
    TWeldGroup group;
    EXPECT_EQ(group.getAllWeldName(), "");
    TWeldSeam* one = weld();
    one->setName(kGbkWeldName);
    one->getWeldPath()->setChannelPort(2);
    one->SetWeldValid(true);
    one->SetSearchValid(true);
    one->SetSelected(true);
    TWeldSeam* series = ProjectFixtures::seriesSeam(part.get(), ProjectFixtures::tJointCorner());
    series->getSeriesData()->getWeldPath(0)->setChannelPort(5);
    series->SetWeldValid(true);
    TWeldSeam* multi = ProjectFixtures::multiPassSeam(part.get(), ProjectFixtures::tJointCorner());
    multi->SetRemapValid(false);
    multi->SetWeldTemplate(4);
    for (TWeldSeam* w : {one, series, multi})
        group.AddWeld(w);
    const Json::Value list = JsonText::parse(group.getAllWeldName())["welds"];
    ASSERT_EQ(list.size(), 3u);
    struct Expected {
        std::string name, type;
        int status, port, templ;
        bool selected, remap;
    };
    const Expected expected[] = {
        {kGbkWeldName, "OneWeld", 0, 2, 1, true, true},
        {"1", "SeriesWeld", 1, 5, 1, false, true},
        {"2", "MultiWeld", 3, 1, 4, false, false},
    };
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]["name"].asString(), expected[i].name);
        EXPECT_EQ(list[i]["WeldType"].asString(), expected[i].type);
        EXPECT_EQ(list[i]["status"].asInt(), expected[i].status);
        EXPECT_EQ(list[i]["port"].asInt(), expected[i].port);
        EXPECT_EQ(list[i]["Template"].asInt(), expected[i].templ);
        EXPECT_EQ(list[i]["selected"].asBool(), expected[i].selected);
        EXPECT_EQ(list[i]["remapValid"].asBool(), expected[i].remap);
        EXPECT_EQ(list[i]["uuid"].asString(), group.getWeld(static_cast<int>(i))->Uuid().to_string());
    }
    EXPECT_TRUE(group.WeldListNeedRemap());
    group.SetAllWeldRemapValid(true);
    EXPECT_FALSE(group.WeldListNeedRemap());
}

TEST_F(WeldGroupTest, TracesOfTheJob)
{
    struct Case {
        const char* what;
        bool needWork;
        int before, bench, path, reset;
        std::vector<int> benchEnds;
        std::size_t states;
    };
    const Case cases[] = {
        {"not to be welded: no trace at all", false, 2, 3, 4, 2, {}, 0},
        {"no robot states", true, 0, 0, 0, 0, {}, 0},
        {"before-bench, bench, path and reset states", true, 2, 3, 4, 2, {4}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWeldGroup group;
        TWeldSeam* w = weld();
        w->setNeedWork(c.needWork);
        w->ChangeBeforeBenchList() = states(c.before, 0);
        w->ChangeBenchStateList() = states(c.bench, 100);
        w->getWeldPath()->ChangeStateList() = states(c.path, 200);
        group.ChangeResetStates() = states(c.reset, 300);
        group.AddWeld(w);
        group.UpdateTraceShow();
        EXPECT_EQ(group.getTraceShow()->getStates().size(), c.states);
        EXPECT_EQ(group.getTraceShow()->getIndices(), c.benchEnds);
    }
}

TEST_F(WeldGroupTest, RemovingAConnectedWeldClearsTheTraces)
{
    TWeldGroup group;
    ClearingObserver observer;
    group.AddObserver(&observer);
    TWeldSeam* w = weld();
    w->ChangeBenchStateList() = states(3, 0);
    w->setConnectedWeldId(TUuid::createUuid());
    group.AddWeld(w);
    group.setStateValid(true);
    group.SetLastCamCurve(Json::Value(7));
    group.UpdateTraceShow();
    ASSERT_EQ(group.getTraceShow()->getIndices(), std::vector<int> {2});
    group.RemoveWeld(w);
    EXPECT_FALSE(group.getStateValid());
    EXPECT_EQ(group.GetLastCamCurve(), Json::Value(7));
    EXPECT_TRUE(group.getTraceShow()->getStates().empty());
    EXPECT_TRUE(group.getTraceShow()->getIndices().empty());
    EXPECT_GT(observer.clears, 0);
}

TEST_F(WeldGroupTest, ClearingMoveStatesEmptiesTheTracedMovesAndTheResetStates)
{
    TWeldGroup group;
    TWeldSeam* w = weld();
    w->getWeldPath()->ChangeMoveList() = states(2, 0);
    TWeldSeam* series = ProjectFixtures::seriesSeam(part.get(), ProjectFixtures::tJointCorner());
    series->getSeriesData()->getCombinePath()->ChangeMoveList() = states(2, 0);
    group.AddWeld(w);
    group.AddWeld(series);
    group.ChangeResetStates() = states(1, 0);
    group.clearWeldsMoveStates();
    EXPECT_TRUE(w->getWeldPath()->getMoveList().empty());
    EXPECT_TRUE(series->getSeriesData()->getCombinePath()->getMoveList().empty());
    EXPECT_TRUE(group.getResetStates().empty());
}

TEST_F(WeldGroupTest, RecordRoundTripKeepsOrderPlacementsStatesAndPairs)
{
    TWeldGroup group;
    group.SetName(G_WeldGroupName + "R7");
    TWeldSeam* a = weld();
    TWeldSeam* b = weld();
    TWeldSeam* c = weld();
    for (TWeldSeam* w : {a, b, c})
        group.AddWeld(w);
    a->setPairWeld(c);
    c->setPairWeld(a);
    group.moveWeld(0, 1);
    group.addElementToWorkpieceMap(part->Uuid(), translation(1, 2, 3));
    const TUuid other = TUuid::createUuid();
    group.addElementToWorkpieceMap(other, ViewShapes::rotationZ(30));
    group.ChangeResetStates() = states(2, 0);
    group.setStateValid(true);
    Json::Value curve;
    curve["pts"].append(1.5);
    group.SetLastCamCurve(curve);
    group.addPairWeld({a, c});
    group.addLastWeldList(a);

    const Json::Value record = JsonText::roundTrip(group.ToJson());
    TWeldGroup loaded;
    ASSERT_TRUE(loaded.FromJson(record));
    own(loaded);
    EXPECT_EQ(loaded.Name(), group.Name());
    EXPECT_EQ(loaded.Uuid(), group.Uuid());
    EXPECT_TRUE(loaded.getStateValid());
    EXPECT_EQ(loaded.GetLastCamCurve(), curve);
    EXPECT_EQ(loaded.getResetStates().size(), 2u);
    ASSERT_EQ(loaded.getWeldCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.getWeld(i)->Uuid(), group.getWeld(i)->Uuid());
    EXPECT_EQ(loaded.getWeld(1)->getPairWeld(), loaded.getWeld(2));
    EXPECT_EQ(loaded.getWeld(2)->getPairWeld(), loaded.getWeld(1));
    EXPECT_EQ(loaded.getWeld(0)->getPairWeld(), nullptr);
    EXPECT_TRUE(gpHandle::sameTrsf(loaded.getWorkpieceTrsfInGroup(part->Uuid()), translation(1, 2, 3), 1e-12));
    EXPECT_TRUE(gpHandle::sameTrsf(loaded.getWorkpieceTrsfInGroup(other), ViewShapes::rotationZ(30), 1e-12));
    EXPECT_TRUE(loaded.HasWeldInGroup(part->Uuid()));
    EXPECT_EQ(loaded.getPairWeldCount(), 0);
    EXPECT_TRUE(loaded.getLastWeldList().empty());
    EXPECT_EQ(JsonText::roundTrip(loaded.ToJson()), record);
    // "trsfGroups" in ascending identifier order.
    const Json::Value placements = record["trsfGroups"];
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_LT(TUuid::fromStr(placements[0]["WorkpieceID"].asString()),
        TUuid::fromStr(placements[1]["WorkpieceID"].asString()));
}

TEST_F(WeldGroupTest, WeldCounterIsReadBeforeTheWelds)
{
    TWeldGroup group;
    group.AddWeld(weld());
    group.AddWeld(weld());
    Json::Value record = JsonText::roundTrip(group.ToJson());
    // A weld saved without a name is named from the saved counter on.
    record["weldListData"][1]["weldname"] = "";
    TWeldGroup loaded;
    loaded.FromJson(record);
    own(loaded);
    EXPECT_EQ(loaded.getWeld(0)->Name(), "1");
    EXPECT_EQ(loaded.getWeld(1)->Name(), "3");
    TWeldSeam* next = weld();
    loaded.AddWeld(next);
    EXPECT_EQ(next->Name(), "4");

    // Without a counter the names start at 0.
    record.removeMember("nameid");
    TWeldGroup uncounted;
    uncounted.FromJson(record);
    own(uncounted);
    EXPECT_EQ(uncounted.getWeld(1)->Name(), "0");
}

TEST_F(WeldGroupTest, DamagedGroupRecords)
{
    TWeldGroup group;
    group.AddWeld(weld());
    group.AddWeld(weld());
    const Json::Value good = JsonText::roundTrip(group.ToJson());

    TWeldGroup notARecord;
    EXPECT_FALSE(notARecord.FromJson(Json::Value("text")));
    EXPECT_EQ(notARecord.getWeldCount(), 0);

    Json::Value damaged = good;
    damaged["weldListData"][0] = "garbage";
    damaged["name"] = Json::Value(Json::arrayValue);
    damaged["uuid"] = 12;
    damaged["stateValid"] = "yes";
    damaged["trsfGroups"][0]["Trsf"] = "no placement";
    damaged["reset_states"] = Json::Value(Json::objectValue);
    TWeldGroup loaded;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(loaded.FromJson(damaged));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Weld record that cannot be read, skipped: position 0\n");
    own(loaded);
    ASSERT_EQ(loaded.getWeldCount(), 1);
    EXPECT_EQ(loaded.getWeld(0)->Uuid(), group.getWeld(1)->Uuid());
    EXPECT_EQ(loaded.Name(), "");
    EXPECT_TRUE(loaded.Uuid().isNull());
    EXPECT_TRUE(gpHandle::sameTrsf(loaded.getWorkpieceTrsfInGroup(part->Uuid()), gp_Trsf(), 0.0));

    Json::Value wrongLists = good;
    wrongLists["weldListData"] = "welds";
    wrongLists["trsfGroups"] = 3;
    TWeldGroup empty;
    EXPECT_TRUE(empty.FromJson(wrongLists));
    EXPECT_EQ(empty.getWeldCount(), 0);
    EXPECT_TRUE(empty.getWorkpieceMap().empty());
}

TEST_F(WeldGroupTest, SelectWeldFindsTheWeldOfAPickedBeadPart)
{
    TWeldGroup group;
    TWeldSeam* a = weld();
    TWeldSeam* b = weld();
    group.AddWeld(a);
    group.AddWeld(b);
    opencascade::handle<TViewShape> first = new TViewShape(ViewShapes::box(1, 1, 1));
    opencascade::handle<TViewShape> second = new TViewShape(ViewShapes::box(1, 1, 1));
    opencascade::handle<TViewShape> deeper = new TViewShape(ViewShapes::box(1, 1, 1));
    b->getWeldShape()->AddChild(first);
    b->getWeldShape()->AddChild(second);
    second->AddChild(deeper);
    opencascade::handle<TViewShape> stranger = new TViewShape(ViewShapes::box(1, 1, 1));

    struct Case {
        const char* what;
        opencascade::handle<TViewShape> picked;
        TWeldSeam* weld;
        int weldIndex, childIndex;
    };
    const Case cases[] = {
        {"a direct child", first, b, 1, 0},
        {"below a child: the child it lies in", deeper, b, 1, 1},
        {"the root itself keeps the child index", b->getWeldShape(), b, 1, 9},
        {"another weld's root", a->getWeldShape(), a, 0, 9},
        {"a shape of no weld", stranger, nullptr, -1, -1},
        {"no pick", opencascade::handle<TViewShape>(), nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int weldIndex = 9;
        int childIndex = 9;
        EXPECT_EQ(group.selectWeld(c.picked, weldIndex, childIndex), c.weld);
        EXPECT_EQ(weldIndex, c.weldIndex);
        EXPECT_EQ(childIndex, c.childIndex);
    }
    second->RemoveChild(deeper);
    b->getWeldShape()->RemoveChild(first);
    b->getWeldShape()->RemoveChild(second);
}
