/*
 * Checks how TWeldSeam exports its weld parameters and takes them back. GetDefaultWeldParam fills
 * a JSON object and writes the same content to the file named in the global G_CADFileConfig;
 * SetDefaultWeldParam applies such an object to a seam. Most tests export from a seam, change a
 * few keys, apply the object and then compare the seam's own values or a second export. The
 * fixture redirects the global path before each test and restores it afterwards, so tests that
 * export must run on it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bravix/CADFileConfig.h"
#include "fixtures/kernel/JsonText.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"

namespace {

// Keeps the notified shapes in order as plain pointers that it does not own. Clear the list before
// a call to see only what that call reports.
class RecordingObserver : public TObserver {
public:
    std::string Name() override { return "Recorder"; }
    void Update(TShape* shape) override { seen.push_back(shape); }
    std::vector<TShape*> seen;
};

// Points the configured weld-parameter file at a scratch file for one test.
class WeldParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old path has to be taken before it is overwritten, since TearDown puts it back for
        // other tests in the same process.
        saved = G_CADFileConfig.weldParamFile;
        // The process id keeps test processes running side by side from writing to one file. Tests
        // within one process share the name, so TearDown deletes the file.
        file = ::testing::TempDir() + "weld_params_" + std::to_string(::getpid()) + ".json";
        G_CADFileConfig.weldParamFile = file;
    }
    void TearDown() override
    {
        std::remove(file.c_str());
        G_CADFileConfig.weldParamFile = saved;
    }

    // Reads back what the last export left on disk. If the file cannot be opened, the parser gets
    // an empty text.
    Json::Value written() const
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return JsonText::parse(text.str());
    }

    // Exporting also rewrites the scratch file, so a later call replaces what an earlier one left
    // for written().
    Json::Value defaults(TWeldSeam& seam) const
    {
        Json::Value v;
        seam.GetDefaultWeldParam(v);
        return v;
    }

    std::string saved;
    std::string file;
};

} // namespace

TEST_F(WeldParamsTest, NewSeamWritesTheAlwaysGroupOnly)
{
    TWeldSeam seam;
    Json::Value v(Json::objectValue);
    // A leftover key shows that the export replaces the object's content: the comparison with the
    // whole expected object fails if the key survives.
    v["stale"] = 1;
    seam.GetDefaultWeldParam(v);
    Json::Value expected(Json::objectValue);
    expected["weldWireLen"] = 15.0;
    expected["distToStart"] = 0.0;
    expected["distToEnd"] = 0.0;
    expected["safeBackDist"] = 50.0;
    // Json::Value equality compares the number type as well, so this value, channelPort and
    // poseType must be integers and the rest reals, also after the trip through the file.
    expected["smoothness"] = 8;
    expected["channelPort"] = 1;
    expected["poseType"] = 0;
    expected["pushAngle"] = 0.0;
    EXPECT_EQ(v, expected);
    EXPECT_EQ(written(), expected);

    // The bench group reads axes the seam does not hold as 0 and adds none.
    seam.setManualFlag(ManualRYRZ, true);
    seam.GetDefaultWeldParam(v);
    EXPECT_EQ(v["benchRY"].asDouble(), 0.0);
    EXPECT_EQ(v["benchRZ"].asDouble(), 0.0);
    EXPECT_TRUE(seam.getBenchState().values.empty());
}

// Each value applied, stored in the seam's units and written back; what is
// written applies to a new seam that writes the same object again.
TEST_F(WeldParamsTest, UnitsRoundTrip)
{
    struct Case {
        std::string key;
        double value;
        // Reads the value the seam holds itself, such as radians for an angle given in degrees.
        std::function<double(TWeldSeam&)> stored;
        double expectedStored;
        double writtenBack;
    };
    const auto tolerance = [](TWeldSeam& s) { return s.getWeldPath()->getMaxSmoothness(); };
    // The stored tolerance is 0.2 divided by the level: 4 gives 0.05 and 8 gives 0.025. A level of
    // 2.5 rounds up to 3, so 0.2 / 3 is stored and 3 is written back.
    const Case cases[] = {
        {"smoothness", 4, tolerance, 0.05, 4},
        // The level is whole: a fractional one goes to the nearest level,
        // one below 1 keeps the tolerance (a new seam's is level 8).
        {"smoothness", 0, tolerance, 0.025, 8},
        {"smoothness", 0.25, tolerance, 0.025, 8},
        {"smoothness", 2.5, tolerance, 0.2 / 3, 3},
        {"smoothness", 3, tolerance, 0.2 / 3, 3},
        {"smoothness", 8, tolerance, 0.025, 8},
        {"benchRY", 90, [](TWeldSeam& s) { return s.getBenchState()["axisY1"]; }, M_PI / 2, 90},
        {"benchRZ", -30, [](TWeldSeam& s) { return s.getBenchState()["axisZ1"]; }, -M_PI / 6, -30},
        {"startPush", 30, [](TWeldSeam& s) { return s.getWeldPath()->getStartPush(); }, M_PI / 6, 30},
        {"pitchAngle", -45, [](TWeldSeam& s) { return s.getWeldPath()->getPitchOpt(); }, -M_PI / 4, -45},
        {"pushAngle", 12, [](TWeldSeam& s) { return s.getWeldPath()->getPushOpt(); }, 12 * M_PI / 180, 12},
        {"LinearSearchPush", 0.5, [](TWeldSeam& s) { return s.GetLinearSearchPush(); }, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.value));
        TWeldSeam seam;
        Json::Value v = defaults(seam);
        // A group's keys are applied only if its flag is true in the object. Setting the three
        // flags lets one loop serve all cases, and it must follow the export, which replaces the
        // object.
        v["ManualRYRZ"] = true;
        v["TManualWeld"] = true;
        v["TManualSearch"] = true;
        v[c.key] = c.value;
        seam.SetDefaultWeldParam(v);
        EXPECT_NEAR(c.stored(seam), c.expectedStored, 1e-12);
        const Json::Value written = defaults(seam);
        EXPECT_NEAR(written[c.key].asDouble(), c.writtenBack, 1e-9);
        TWeldSeam again;
        again.SetDefaultWeldParam(written);
        EXPECT_EQ(defaults(again), written);
    }
}

TEST_F(WeldParamsTest, SearchTypesByNumberAndCameraSeamsKeepTheirClass)
{
    struct Case {
        int number;
        std::string type;
        int writtenBack;
    };
    // 7 stands for a number outside 0 to 3: it ends as LinearSearch and is written back as 3.
    for (const Case& c : {Case {0, "backSearch", 0}, Case {1, "4ptsSearch", 1}, Case {2, "ArcSearch", 2},
             Case {3, "LinearSearch", 3}, Case {7, "LinearSearch", 3}}) {
        SCOPED_TRACE(c.number);
        TWeldSeam seam;
        RecordingObserver observer;
        seam.AddObserver(&observer);
        // Set before the parameters are applied, because both search paths are expected to carry
        // these names afterwards.
        seam.getArmNames() = {"Robot1"};
        Json::Value v = defaults(seam);
        v["TManualSearch"] = true;
        v["searchType"] = c.number;
        v["searchHeight"] = 35.5;
        seam.SetDefaultWeldParam(v);
        EXPECT_EQ(seam.getSearchType(), c.type);
        EXPECT_EQ(defaults(seam)["searchType"].asInt(), c.writtenBack);
        for (TSearchPath* path : {seam.getSearchPath1(), seam.getSearchPath2()}) {
            ASSERT_NE(path, nullptr);
            EXPECT_DOUBLE_EQ(path->getSearchHeight(), 35.5);
            EXPECT_EQ(path->getArmNames(), std::vector<std::string>({"Robot1"}));
            // Drops earlier notifications, so the check proves that updating the path reaches the
            // seam's observer with the path itself.
            observer.seen.clear();
            path->Update();
            EXPECT_EQ(observer.seen, std::vector<TShape*>({path}));
        }
        // Saving the seam never needs a near curve it does not have.
        Json::Value record;
        seam.ToJson(record);
        EXPECT_TRUE(record["nearCurve"].isNull());
    }

    TWeldSeam camera;
    camera.setSearchType("3dCamSearch");
    camera.setSearchPath1(new TCameraPath());
    camera.setManualFlag(ManualSearch, true);
    Json::Value v = defaults(camera);
    // A camera seam exports the same number as LinearSearch. Applying it again must neither rename
    // the search type nor put a plain search path in place of the TCameraPath.
    EXPECT_EQ(v["searchType"].asInt(), 3);
    camera.SetDefaultWeldParam(v);
    EXPECT_EQ(camera.getSearchType(), "3dCamSearch");
    EXPECT_NE(dynamic_cast<TCameraPath*>(camera.getSearchPath1()), nullptr);
}

TEST_F(WeldParamsTest, SeriesWeldEndsAndCornerChange)
{
    TWeldSeam seam;
    auto* series = new TSeriesWeldData();
    // The sections get start distances 10, 20, 30 and end distances 1, 2, 3. The export takes the
    // start from the first section and the end from the last, hence 10 and 3.
    for (double toEnd : {1.0, 2.0, 3.0}) {
        auto* path = new TWeldPath();
        path->setDistToStart(10.0 * toEnd);
        path->setDistToEnd(toEnd);
        series->addWeldPath(path);
    }
    seam.setSeriesData(series);
    Json::Value v = defaults(seam);
    EXPECT_DOUBLE_EQ(v["distToStart"].asDouble(), 10.0);
    EXPECT_DOUBLE_EQ(v["distToEnd"].asDouble(), 3.0);
    EXPECT_DOUBLE_EQ(v["cornerChangeDist"].asDouble(), series->getCornerChangeDist());

    v["distToStart"] = 5.0;
    v["distToEnd"] = 7.0;
    v["cornerChangeDist"] = 0.1;
    v["cornerRadius"] = 9.0;
    seam.SetDefaultWeldParam(v);
    EXPECT_DOUBLE_EQ(series->getWeldPath(0)->getDistToStart(), 5.0);
    EXPECT_DOUBLE_EQ(series->getWeldPath(2)->getDistToEnd(), 7.0);
    // The first section's own end distance stays at 1, as the applied end distance goes to the
    // last section.
    EXPECT_DOUBLE_EQ(series->getWeldPath(0)->getDistToEnd(), 1.0);
    EXPECT_DOUBLE_EQ(series->getTurnRadius(), 2.0) << "0.1 changes no corner";
    // The corner radius is taken only with a large enough change distance: 0.1 left the turn
    // radius at 2, while 0.2 lets the 9 through.
    v["cornerChangeDist"] = 0.2;
    seam.SetDefaultWeldParam(v);
    EXPECT_DOUBLE_EQ(series->getCornerChangeDist(), 0.2);
    EXPECT_DOUBLE_EQ(series->getTurnRadius(), 9.0);
}

TEST_F(WeldParamsTest, FlagsAreSetNeverClearedAndMissingKeysKeepTheSmoothness)
{
    TWeldSeam seam;
    seam.getWeldPath()->setPitchOpt(0.25);
    seam.setManualFlag(ManualWeld, true);
    Json::Value v(Json::objectValue);
    v["TManualWeld"] = false;
    // Ignored although the seam's own flag is on, because the flag in the object decides. The
    // pitch stays at 0.25 radians.
    v["pitchAngle"] = 45;
    seam.SetDefaultWeldParam(v);
    EXPECT_TRUE(seam.getManualFlag(ManualWeld));
    EXPECT_DOUBLE_EQ(seam.getWeldPath()->getPitchOpt(), 0.25);
    EXPECT_DOUBLE_EQ(seam.getWeldPath()->getWireLen(), 0.0) << "a missing key reads as 0";
    // The missing smoothness reads as level 0, which keeps the old tolerance instead of dividing
    // by zero.
    EXPECT_DOUBLE_EQ(seam.getWeldPath()->getMaxSmoothness(), 0.025);
    EXPECT_TRUE(std::isfinite(seam.getWeldPath()->getMaxSmoothness()));
    // A JSON string has no members to look up, so this passes only if the call returns without
    // throwing.
    seam.SetDefaultWeldParam(Json::Value("no object"));
}

TEST_F(WeldParamsTest, UnwritableFileIsReportedAndDoesNotThrow)
{
    G_CADFileConfig.weldParamFile = "/nonexistent-folder/weld.json";
    TWeldSeam seam;
    Json::Value v;
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW(seam.GetDefaultWeldParam(v));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
        "Cannot write the default weld parameters to /nonexistent-folder/weld.json\n");
    // The object is filled even when the file cannot be written.
    EXPECT_EQ(v["weldWireLen"].asDouble(), 15.0);
}
