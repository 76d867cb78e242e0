/*
 * Checks the container that holds the search paths, weld paths, mark points and the combine path
 * of a weld series. It owns the paths handed to it, so the cases follow them through adding,
 * deleting, replacing and destruction and count what an observer is told. Paths are kept by base
 * pointer, which makes their actual class something that records and copies have to preserve.
 * Further cases feed in indices outside the lists, numbers that are not finite and damaged
 * records.
 */
#include "workpieces/paths/TSeriesWeldData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/model/ClearingObserver.h"
#include "fixtures/model/PathRecords.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TMultiPath.h"

namespace {

using GeomExpect::expectRecordRoundTrip;
using PathRecords::recordOf;
using workpieces::destroyWorkPath;

LocEuler pose(double i)
{
    return LocEuler(gp_Pnt(i / 3.0, -i / 7.0, 0.1 * i), gp_Pnt(M_PI / (i + 3.0), -0.25 * i, std::sqrt(i + 2.0)));
}

// `idx` and `v` are separate so that two marks can share an index and still be told apart: the
// gantry X is v * 100 / 3, which is 300 for v = 9.
TMarkPoint mark(int idx, double v = 1.0)
{
    TMarkPoint m;
    m.locEuler = pose(v);
    m.idx = idx;
    m.gantryPnt = gp_Pnt(v * 100.0 / 3.0, 2.5, -v);
    m.selfRotate = v / 7.0;
    m.push = -v / 9.0;
    // A very small number, which output with a fixed number of decimals would turn into 0.
    m.pitch = v * 1e-9;
    return m;
}

TCameraPath* cameraPath()
{
    auto* camera = new TCameraPath();
    camera->setWorkPts({pose(1), pose(2)});
    TGrpState tool;
    tool.groupStates["Robot1"]["ARM_J1"] = 1.0 / 3.0;
    tool.poses["Camera"] = pose(3);
    camera->setCameraState(tool);
    camera->setSearchHeight(99.5);
    return camera;
}

TMultiPath* pass()
{
    auto* multi = new TMultiPath({1.0 / 3.0, 2, 3, 4, 5, 12.5, 3.7});
    multi->setWorkPts({pose(4)});
    return multi;
}

// The height also selects the pose, so paths made with different heights differ in both.
TSearchPath* searchPath(double height)
{
    auto* search = new TSearchPath();
    search->setSearchHeight(height);
    search->setWorkPts({pose(height)});
    return search;
}

// Series data with a search path, a camera path, a weld path, a pass and
// three mark points.
void fill(TSeriesWeldData& data)
{
    // The data takes over the paths created here; nothing in this function or its callers frees
    // them.
    data.addSearchPath(searchPath(5.0));
    data.addSearchPath(cameraPath());
    auto* weld = new TWeldPath();
    weld->setChannelPort(6);
    weld->setWorkPts({pose(6), pose(7)});
    data.addWeldPath(weld);
    data.addWeldPath(pass());
    // The combine path already exists in new data, so it is changed in place and not added.
    data.getCombinePath()->setWorkPts({pose(8)});
    data.getCombinePath()->setWireLen(14.0 / 3.0);
    // The indices 5, 2, 9 are out of order on purpose: the list keeps the order of adding until it
    // is sorted.
    data.addMarkPoint(mark(5, 1));
    data.addMarkPoint(mark(2, 2));
    data.addMarkPoint(mark(9, 3));
    data.setCornerChangeDist(45.0 / 7.0);
}

std::vector<int> markIndices(TSeriesWeldData& data)
{
    std::vector<int> indices;
    for (int i = 0; i < data.getMarkPointCount(); ++i)
        indices.push_back(data.getMarkPoint(i).idx);
    return indices;
}

void expectSameClasses(const TSeriesWeldData& a, const TSeriesWeldData& b)
{
    // Equal counts are needed first, since an index outside a list gives a null pointer and typeid
    // of a dereferenced null pointer throws.
    ASSERT_EQ(a.getSearchPathCount(), b.getSearchPathCount());
    for (int i = 0; i < a.getSearchPathCount(); ++i)
        EXPECT_EQ(typeid(*a.getSearchPath(i)), typeid(*b.getSearchPath(i))) << "search path " << i;
    ASSERT_EQ(a.getWeldPathCount(), b.getWeldPathCount());
    for (int i = 0; i < a.getWeldPathCount(); ++i)
        EXPECT_EQ(typeid(*a.getWeldPath(i)), typeid(*b.getWeldPath(i))) << "weld path " << i;
}

} // namespace

TEST(SeriesWeldData, NewDataWritesOnlyCombinePathAndCornerDistance)
{
    TSeriesWeldData data;
    const Json::Value record = recordOf(data);
    // Empty lists are left out of the record altogether instead of being written as empty arrays.
    EXPECT_EQ(record.getMemberNames(), (std::vector<std::string> {"combine_path", "cornerChangeDist"}));
    EXPECT_EQ(record["cornerChangeDist"].asDouble(), 30.0);
    // The turn radius is not among the keys above, so it does not survive saving and loading.
    EXPECT_EQ(data.getTurnRadius(), 2.0);

    TSeriesWeldData loaded;
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(data, loaded));
    ASSERT_NE(loaded.getCombinePath(), nullptr);
    EXPECT_EQ(loaded.getSearchPathCount(), 0);
    EXPECT_EQ(loaded.getWeldPathCount(), 0);
    EXPECT_EQ(loaded.getMarkPointCount(), 0);
}

TEST(SeriesWeldData, JsonTextRoundTripKeepsEveryPathAndItsClass)
{
    TSeriesWeldData data;
    fill(data);

    TSeriesWeldData loaded;
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(data, loaded));
    expectSameClasses(loaded, data);

    // The camera path was added second. Finding it at index 1 with its state shows that both order
    // and class come through the record.
    auto* camera = dynamic_cast<TCameraPath*>(loaded.getSearchPath(1));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getCameraState().groupStates["Robot1"]["ARM_J1"], 1.0 / 3.0);
    auto* multi = dynamic_cast<TMultiPath*>(loaded.getWeldPath(1));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->getMultiParam()[0], 1.0 / 3.0);
    EXPECT_EQ(loaded.getCornerChangeDist(), 45.0 / 7.0);
    EXPECT_EQ(loaded.getMarkPoint(0).gantryPnt.X(), 100.0 / 3.0);
    EXPECT_EQ(loaded.getMarkPoint(2).pitch, mark(9, 3).pitch);
}

TEST(SeriesWeldData, MarkPointsByIndex)
{
    TSeriesWeldData data;
    for (int idx : {5, 2, 9})
        data.addMarkPoint(mark(idx, idx));
    data.sortMarkPoints();
    EXPECT_EQ(markIndices(data), (std::vector<int> {2, 5, 9}));

    TMarkPoint out;
    int pos = -1;
    // Despite its name the lookup compares the mark's `idx`: 9 is found, and `pos` receives its
    // place in the sorted list.
    ASSERT_TRUE(data.getMarkPointByLocEulerPos(9, out, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(out.gantryPnt.X(), 300.0);

    // Preset values show that a failed lookup writes to neither output.
    TMarkPoint untouched = mark(77);
    pos = 42;
    EXPECT_FALSE(data.getMarkPointByLocEulerPos(4, untouched, pos));
    EXPECT_EQ(pos, 42);
    EXPECT_EQ(untouched.idx, 77);

    data.addMarkPoint(mark(2, 20));
    // The argument is an index value, not a position. The list is 2, 5, 9, 2 and only the first
    // match goes, which the gantry X of the remaining one confirms: 20 * 100 / 3.
    data.deleteMarkPoint(2);
    EXPECT_EQ(markIndices(data), (std::vector<int> {5, 9, 2}));
    EXPECT_EQ(data.getMarkPoint(2).gantryPnt.X(), 2000.0 / 3.0);
    // No mark has the index 3, so nothing is removed and nothing is thrown.
    data.deleteMarkPoint(3);
    EXPECT_EQ(data.getMarkPointCount(), 3);

    // The two values just outside a list of three. The message is compared too, which EXPECT_THROW
    // alone would not do.
    for (int i : {-1, 3}) {
        try {
            data.getMarkPoint(i);
            ADD_FAILURE() << "no exception for " << i;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector subscript");
        }
    }
    data.clearMarkPoints();
    EXPECT_EQ(data.getMarkPointCount(), 0);
}

TEST(SeriesWeldData, IndexAccessOutsideTheListsIsNull)
{
    TSeriesWeldData data;
    fill(data);
    // Path lists answer a bad index with null, whereas getMarkPoint() throws; callers have to
    // handle the two differently.
    EXPECT_EQ(data.getSearchPath(-1), nullptr);
    EXPECT_EQ(data.getSearchPath(data.getSearchPathCount()), nullptr);
    EXPECT_EQ(data.getWeldPath(-1), nullptr);
    EXPECT_EQ(data.getWeldPath(data.getWeldPathCount()), nullptr);
    EXPECT_NE(data.getWeldPath(1), nullptr);
}

TEST(SeriesWeldData, ClearAndDeleteTakePathsOutOfTheModelAndFreeThem)
{
    // Declared before the data and therefore destroyed after it, so the data does not outlive an
    // observer it refers to.
    ClearingObserver observer;
    TSeriesWeldData data;
    fill(data);
    data.addWeldPath(new TWeldPath());
    data.AddObserver(&observer);

    TWeldPath* middle = data.getWeldPath(1);
    TWeldPath* last = data.getWeldPath(2);
    // `middle` dangles after this call. The path behind it moves up from index 2 to 1.
    data.deleteWeldPath(middle);
    EXPECT_EQ(observer.deletedUpdates, 1);
    ASSERT_EQ(data.getWeldPathCount(), 2);
    EXPECT_EQ(data.getWeldPath(1), last);

    // Lives on the stack, so freeing it as if it were owned would be an error in itself.
    TWeldPath stranger;
    data.deleteWeldPath(&stranger); // not ours: left alone
    EXPECT_EQ(data.getWeldPathCount(), 2);
    EXPECT_FALSE(stranger.getDeleted());

    data.clearWeldPaths();
    EXPECT_EQ(data.getWeldPathCount(), 0);
    // One notice for each path taken out: 1 before and 2 now. The two search paths then bring the
    // count to 5.
    EXPECT_EQ(observer.deletedUpdates, 3);

    data.clearSearchPaths();
    EXPECT_EQ(data.getSearchPathCount(), 0);
    EXPECT_EQ(observer.deletedUpdates, 5);
}

TEST(SeriesWeldData, DestroysEveryPathAsItsOwnClass)
{
    // Under the address sanitizer a path freed as the wrong class, twice or
    // not at all fails the run.
    auto* data = new TSeriesWeldData();
    fill(*data);
    data->addSearchPath(cameraPath());
    data->addWeldPath(pass());
    delete data;

    destroyWorkPath(nullptr);
    // The casts give the list a single element type. Each object is then destroyed through the
    // base pointer, whatever its class.
    for (TWorkPath* path : {static_cast<TWorkPath*>(cameraPath()), static_cast<TWorkPath*>(pass()),
             static_cast<TWorkPath*>(searchPath(1)), static_cast<TWorkPath*>(new TWeldPath()), new TWorkPath()})
        destroyWorkPath(path);
}

TEST(SeriesWeldData, AssignIsDeepKeepsClassesAndFreesWhatItReplaces)
{
    TSeriesWeldData source;
    fill(source);
    source.setTurnRadius(3.5);

    ClearingObserver observer("Other");
    TSeriesWeldData target;
    // Gives the target contents of its own, so that the assignment has something to replace.
    target.addSearchPath(searchPath(1));
    target.addWeldPath(new TWeldPath());
    target.addMarkPoint(mark(1));
    target.AddObserver(&observer);

    target.assign(&source);
    EXPECT_EQ(observer.deletedUpdates, 3); // old search, weld and combine paths
    EXPECT_EQ(recordOf(target), recordOf(source));
    // Checked on its own because the records, which lack the turn radius, would be equal without
    // it.
    EXPECT_EQ(target.getTurnRadius(), 3.5);
    expectSameClasses(target, source);
    auto* camera = dynamic_cast<TCameraPath*>(target.getSearchPath(1));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getSearchHeight(), 99.5);
    EXPECT_EQ(camera->getCameraState().poses.size(), 1u);

    // Deep: the copies are objects of their own.
    for (int i = 0; i < source.getWeldPathCount(); ++i)
        EXPECT_NE(target.getWeldPath(i), source.getWeldPath(i));
    EXPECT_NE(target.getCombinePath(), source.getCombinePath());
    // Emptying the source's poses must not reach the target, which a copied pointer would allow.
    source.getSearchPath(0)->changeWorkPts().clear();
    EXPECT_EQ(target.getSearchPath(0)->getWorkPts().size(), 1u);

    const Json::Value before = recordOf(target);
    // Assignment frees the old paths, so without special care for this case it would destroy the
    // very paths it is to copy.
    target.assign(&target);
    EXPECT_EQ(recordOf(target), before);
}

TEST(SeriesWeldData, CopiesAreDeep)
{
    TSeriesWeldData source;
    fill(source);

    TSeriesWeldData copy(source);
    EXPECT_EQ(recordOf(copy), recordOf(source));
    EXPECT_NE(copy.getSearchPath(0), source.getSearchPath(0));

    TSeriesWeldData assigned;
    assigned = source;
    // The operator has to withstand self-assignment in the same way as assign().
    assigned = assigned;
    EXPECT_EQ(recordOf(assigned), recordOf(source));
    EXPECT_NE(assigned.getWeldPath(0), source.getWeldPath(0));
}

TEST(SeriesWeldData, PassesObserversVisibilityAndPlacementsOn)
{
    ClearingObserver observer;
    TSeriesWeldData data;
    fill(data);
    data.AddObserver(&observer);

    data.setPoseLineVisible(true);
    // The weld paths send no update here, so showing the pose lines concerns three paths out of
    // five.
    EXPECT_EQ(observer.updates, 3); // the combine path and both search paths
    EXPECT_TRUE(data.getCombinePath()->GetPoseLineViewShape()->IsVisible());
    EXPECT_TRUE(data.getSearchPath(1)->GetPoseLineViewShape()->IsVisible());

    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 50));
    // Moves only the display: the pose line shapes are placed 50 higher, while the work poses keep
    // their numbers.
    data.transformedBy(shift);
    for (TWorkPath* path : {static_cast<TWorkPath*>(data.getCombinePath()),
             static_cast<TWorkPath*>(data.getSearchPath(0)), static_cast<TWorkPath*>(data.getWeldPath(1))})
        EXPECT_NEAR(path->GetPoseLineViewShape()->LocalTransformation().TranslationPart().Z(), 50.0, 1e-12);
    EXPECT_NEAR(data.getWeldPath(0)->getWorkPts()[0].loc.Z(), pose(6).loc.Z(), 1e-12);

    // This call changes the poses themselves. The first weld pose goes from z = 0.6 to 50.6.
    data.TransformedByRemap(shift);
    EXPECT_NEAR(data.getWeldPath(0)->getWorkPts()[0].loc.Z(), pose(6).loc.Z() + 50.0, 1e-12);
    EXPECT_NEAR(data.getSearchPath(1)->getWorkPts()[0].loc.Z(), pose(1).loc.Z() + 50.0, 1e-12);
    EXPECT_NEAR(data.getCombinePath()->getWorkPts()[0].loc.Z(), pose(8).loc.Z() + 50.0, 1e-12);
    EXPECT_NEAR(data.getMarkPoint(0).locEuler.loc.Z(), pose(1).loc.Z() + 50.0, 1e-12);
    // Only the mark's pose follows the motion. The gantry point keeps -v, which is -1 for the
    // first mark.
    EXPECT_EQ(data.getMarkPoint(0).gantryPnt.Z(), -1.0);
}

TEST(SeriesWeldData, NonFiniteNumbersNeverReachTheText)
{
    const double inf = std::numeric_limits<double>::infinity();
    TSeriesWeldData data;
    fill(data);
    data.getCombinePath()->setWireLen(inf);
    data.getCombinePath()->SetSmoothness(0.0);
    data.getCombinePath()->SetSmoothness(-3.0);
    // Both signs of infinity are used, as they are written differently and each must be caught.
    data.getSearchPath(0)->setSearchHeight(-inf);
    data.getSearchPath(1)->setSearchHeight(inf);
    data.addWeldPath(new TMultiPath({inf, -inf, std::nan(""), 0, 0, inf, inf}));
    TMarkPoint odd = mark(4);
    odd.selfRotate = std::nan("");
    odd.pitch = inf;
    odd.gantryPnt.SetX(-inf);
    data.addMarkPoint(odd);
    data.setCornerChangeDist(inf);

    const std::string text = DataHandle::JsonToString(recordOf(data));
    // jsoncpp by default writes infinity as 1e+9999 or -1e+9999, so searching for the common
    // ending finds either sign.
    EXPECT_EQ(text.find("e+9999"), std::string::npos);
    TSeriesWeldData loaded;
    ASSERT_TRUE(loaded.FromJson(JsonText::parse(text)));
    // Neither 0 nor -3 comes back as a smoothness; the loaded path has 8.
    EXPECT_EQ(loaded.getCombinePath()->getSmoothness(), 8);
    // The odd path and mark are kept, not dropped: 2 + 1 weld paths and 3 + 1 marks.
    EXPECT_EQ(loaded.getWeldPathCount(), 3);
    EXPECT_EQ(loaded.getMarkPointCount(), 4);
}

TEST(SeriesWeldData, DamagedRecordsLoadWhatTheyCan)
{
    // Members of the wrong type read as missing ones; nothing throws.
    const Json::Value damaged = JsonText::parse(R"({
        "combine_path": {"channelPort": "3", "wireLen": [1], "edgeType": 5, "runWeldMode": 1e30,
                         "maxSmoothness": true, "multiParam": "x"},
        "searchPaths": [{"searchHeight": "high", "searchType": 1, "CameraTCP": {}}],
        "weldPaths": [{"multiParam": [1, "2", null, 4]}],
        "markPoints": [{"idx": "2", "push": "x", "pitch": 0.5, "locEuler": [0, 0, 0, 0, 0, 0]}],
        "cornerChangeDist": "30"
    })");
    TSeriesWeldData data;
    ASSERT_TRUE(data.FromJson(damaged));
    TWeldPath* combine = data.getCombinePath();
    // A number given as text is not converted: "3" reads as 0, not 3.
    EXPECT_EQ(combine->getChannelPort(), 0);
    EXPECT_EQ(combine->getWireLen(), 0.0);
    EXPECT_EQ(combine->getEdgeType(), "");
    // 1e30 is a number but does not fit an int, so it too reads as 0.
    EXPECT_EQ(combine->getRunWeldMode(), 0);
    // Smoothness is the exception among these members: an unusable value gives 8 and not 0.
    EXPECT_EQ(combine->getSmoothness(), 8);
    ASSERT_EQ(data.getSearchPathCount(), 1);
    // The mere presence of "CameraTCP", even as an empty object, makes the entry a camera path.
    ASSERT_NE(dynamic_cast<TCameraPath*>(data.getSearchPath(0)), nullptr);
    EXPECT_EQ(data.getSearchPath(0)->getSearchHeight(), 0.0);
    EXPECT_EQ(data.getSearchPath(0)->getSearchType(), "");
    ASSERT_EQ(data.getWeldPathCount(), 1);
    auto* multi = dynamic_cast<TMultiPath*>(data.getWeldPath(0));
    ASSERT_NE(multi, nullptr);
    // Entries keep their positions: the text and the null become 0, 4 stays fourth, and the three
    // missing ones are filled with 0.
    EXPECT_EQ(multi->getMultiParam(), (TMultiPath::Params {1, 0, 0, 4, 0, 0, 0}));
    ASSERT_EQ(data.getMarkPointCount(), 1);
    EXPECT_EQ(data.getMarkPoint(0).idx, 0);
    EXPECT_EQ(data.getMarkPoint(0).push, 0.0);
    // The valid member beside the damaged ones is still read, so one bad value does not cost the
    // whole mark.
    EXPECT_EQ(data.getMarkPoint(0).pitch, 0.5);
    // Text in place of the number gives 0 and not the 30 that new data has.
    EXPECT_EQ(data.getCornerChangeDist(), 0.0);

    // Null pointers are ignored, so the lists hold no empty entries.
    data.addSearchPath(nullptr);
    data.addWeldPath(nullptr);
    EXPECT_EQ(data.getSearchPathCount(), 1);
    EXPECT_EQ(data.getWeldPathCount(), 1);

    TSeriesWeldData untouched;
    // An array is no record at all. Only then does the read report failure, and it leaves the data
    // as it was.
    EXPECT_FALSE(untouched.FromJson(JsonText::parse("[1, 2]")));
    EXPECT_EQ(untouched.getCornerChangeDist(), 30.0);
}
