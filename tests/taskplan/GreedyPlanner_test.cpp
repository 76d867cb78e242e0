#include "taskplan/GreedyPlanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "taskplan/ExportImpl.h"
#include "taskplan/PlannerFixtures.h"

namespace ordavan {
namespace {

using testing::makeRobot;
using testing::makeSeams;
using testing::SeamSpec;
using Rows = std::vector<std::vector<int>>;

struct GreedyCase {
    const char* name;
    std::vector<SeamSpec> seams;
    Point3d home;
    float clearance1;
    float clearance2;
    Rows allocation;
    Rows directions;
};

// Plans worked out by hand. With clearances (0, 0) no band test can hold, so
// only seams of similar y-extent pair.
TEST(GreedyPlanner, HandComputedPlans)
{
    const GreedyCase cases[] = {
        {"one seam, equal robots: R1", {{{0, 0, 0}, {10, 0, 0}}}, {0, 0, 0}, 10, 500, {{1, 0}}, {{1, -1}}},
        {"one seam entered at its end", {{{10, 0, 0}, {1, 0, 0}}}, {0, 0, 0}, 10, 500, {{1, 0}}, {{0, -1}}},
        {"equally near ends: from the start", {{{-5, 0, 0}, {5, 0, 0}}}, {0, 0, 0}, 10, 500, {{1, 0}}, {{1, -1}}},
        {"band pair, R1 below", {{{0, -100, 0}, {100, -100, 0}}, {{0, 100, 0}, {100, 100, 0}}}, {0, 0, 0}, 10, 500,
            {{1, 2}}, {{1, 1}}},
        {"band pair listed high first", {{{0, 100, 0}, {100, 100, 0}}, {{0, -100, 0}, {100, -100, 0}}}, {0, 0, 0}, 10,
            500, {{2, 1}}, {{1, 1}}},
        // The band tests are strict: a seam on the near or far limit does not fit.
        {"band pair inside the near limit", {{{0, -100, 0}, {100, -100, 0}}, {{0, 100, 0}, {100, 100, 0}}}, {0, 0, 0},
            99, 500, {{1, 2}}, {{1, 1}}},
        {"seam on the near limit stays single", {{{0, -100, 0}, {100, -100, 0}}, {{0, 100, 0}, {100, 100, 0}}},
            {0, 0, 0}, 100, 500, {{1, 0}, {0, 2}}, {{1, -1}, {-1, 0}}},
        {"seam on the far limit stays single", {{{0, -100, 0}, {100, -100, 0}}, {{0, 100, 0}, {100, 100, 0}}},
            {0, 0, 0}, 10, 100, {{1, 0}, {0, 2}}, {{1, -1}, {-1, 0}}},
        {"similar extents 99.9 apart pair", {{{0, 0, 0}, {100, 0, 0}}, {{0, 99.9, 0}, {100, 99.9, 0}}}, {0, 0, 0}, 0, 0,
            {{1, 2}}, {{1, 1}}},
        {"extents 100 apart stay single", {{{0, 0, 0}, {100, 0, 0}}, {{0, 100, 0}, {100, 100, 0}}}, {0, 0, 0}, 0, 0,
            {{1, 0}, {2, 0}}, {{1, -1}, {0, -1}}},
        {"equal start points: R1 takes the second", {{{0, 0, 0}, {100, 0, 0}}, {{0, 0, 0}, {100, 50, 0}}}, {0, 0, 0}, 0,
            0, {{2, 1}}, {{1, 1}}},
        // Seam 2 is then entered at its end, nearer to R2 at the end of seam 3.
        {"the most similar length pairs first",
            {{{0, 0, 0}, {100, 0, 0}}, {{0, 10, 0}, {150, 10, 0}}, {{0, 20, 0}, {110, 20, 0}}}, {0, 0, 0}, 0, 0,
            {{1, 3}, {0, 2}}, {{1, 1}, {-1, 0}}},
        // The reference point follows the end point of the seam just welded
        // even when it was welded from its end: seam 2 comes before seam 3.
        {"reference at the end point",
            {{{200, 0, 0}, {0, 0, 0}}, {{0, 160, 0}, {0, 300, 0}}, {{200, 160, 0}, {260, 160, 0}}}, {0, 0, 0}, 0, 0,
            {{1, 0}, {0, 2}, {3, 0}}, {{0, -1}, {-1, 1}, {1, -1}}},
    };
    for (const GreedyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SeamSet seams = makeSeams(c.seams);
        const RobotInfo r1 = makeRobot(1, c.home, c.home, c.clearance1, c.clearance2);
        const RobotInfo r2 = makeRobot(2, c.home, c.home, c.clearance1, c.clearance2);
        const GreedyPlan plan = PlanGreedy(seams, r1, r2);
        EXPECT_EQ(plan.allocation, c.allocation);
        EXPECT_EQ(plan.directions, c.directions);
    }
}

TEST(GreedyPlanner, PairingKeepsListOrder)
{
    // Seams 1 and 3 pair, 2 and 4 stay single.
    const SeamSet seams = makeSeams({{{0, 0, 0}, {100, 0, 0}}, {{0, 500, 0}, {40, 500, 0}}, {{0, 50, 0}, {100, 50, 0}},
        {{0, 1000, 0}, {40, 1000, 0}}});
    const RobotInfo r1 = makeRobot(1, {0, 0, 0}, {0, 0, 0}, 0, 0);
    const RobotInfo r2 = makeRobot(2, {0, 0, 0}, {0, 0, 0}, 0, 0);
    const SeamPairing pairing = PairSeams(seams, r1, r2);
    ASSERT_EQ(pairing.pairs.size(), 1u);
    EXPECT_EQ(pairing.pairs[0], (std::array<int, 2> {1, 3}));
    EXPECT_EQ(pairing.singles, (std::vector<int> {2, 4}));
}

// Through the planner object: the exact text, and a second run replaces the plan.
TEST(GreedyPlanner, PrintedResultAndReplacement)
{
    std::ostringstream out;
    IExport* planner = CreateExportObj();
    auto& impl = static_cast<ExportImpl&>(*planner);
    impl.setOutput(out);
    planner->SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 10, 500);
    planner->SetSeams(2, {0, 0}, {-100, 100}, {0, 0}, {100, 100}, {-100, 100}, {0, 0});
    out.str("");
    planner->RunGreedy();
    EXPECT_EQ(out.str(),
        "Start Seams Task Planning. Version 1.1\n"
        "Allocation Result:\n1\t\n2\t\nDirections:\n1\t\n1\t");
    EXPECT_EQ(planner->GetAllocation(), (Rows {{1, 2}}));
    EXPECT_EQ(planner->GetDirections(), (Rows {{1, 1}}));

    planner->SetSeams(2, {0, 0}, {0, 100}, {0, 0}, {100, 100}, {0, 100}, {0, 0});
    planner->SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    out.str("");
    planner->RunGreedy();
    EXPECT_EQ(out.str(),
        "Start Seams Task Planning. Version 1.1\n"
        "Allocation Result:\n1\t2\t\n0\t0\t\nDirections:\n1\t0\t\n-1\t-1\t");
    EXPECT_EQ(planner->GetAllocation(), (Rows {{1, 0}, {2, 0}}));
    EXPECT_EQ(planner->GetDirections(), (Rows {{1, -1}, {0, -1}}));

    // No seams: a message, and the plan of no seams is empty.
    planner->SetSeams(0, {}, {}, {}, {}, {}, {});
    out.str("");
    planner->RunGreedy();
    EXPECT_EQ(out.str(), "Start Seams Task Planning. Version 1.1\nNo seams to plan.\n");
    EXPECT_TRUE(planner->GetAllocation().empty());
    EXPECT_TRUE(planner->GetDirections().empty());
    DestroyExportObj(planner);
}

} // namespace
} // namespace ordavan
