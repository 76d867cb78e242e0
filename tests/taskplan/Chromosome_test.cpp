/*
 * Checks how a chromosome is created, split between the two robots and scored, and how the random
 * source behaves. The timeline test builds seams, robots and genes from each table row, lets
 * evaluate fill in the schedule and compares every result with numbers worked out by hand. The
 * creation and split tests feed a fixed list of draws, so the order in which draws are taken is
 * part of what they pin down. The last test uses the seeded generator and checks range, step and
 * repeatability.
 */
#include "taskplan/Chromosome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "taskplan/PlannerFixtures.h"

namespace ordavan {
namespace {

using testing::evaluate;
using testing::makeChromosome;
using testing::makeRobot;
using testing::makeSeams;
using testing::ScriptedRandom;
using testing::SeamSpec;

struct TimelineCase {
    const char* name;
    std::vector<SeamSpec> seams;
    Point3d home;
    Point3d homeOther;
    float gantrySpeed;
    std::vector<int> order;
    std::vector<bool> dirs;
    std::vector<int> robots;
    // Each entry holds six running times: the robot's previous finish, then the end of its wait,
    // of the gantry travel, of its own move, of a fixed 30 and of the weld. In {0, 0, 5, 7.5,
    // 37.5, 42.5} there is no wait, the gantry covers 50 at speed 10, the move takes 2.5 and the
    // weld 5.
    std::vector<TimelineEntry> expectedR1;
    std::vector<TimelineEntry> expectedR2;
    // Listed in the order the seams are scheduled, not in gene order: genes {2, 1} still give
    // {-50, 0}, because R1's seam 1 is placed first.
    std::vector<float> gantryPos;
    // The later of the two finishes. A robot without seams counts as finishing at 100000, which
    // then decides the makespan.
    double makespan;
};

// Timelines worked out by hand, clearances (10, 500) throughout. A robot waits
// for the other robot's last seam only when the two do not fit their bands,
// and never a negative time; gantry travel counts its distance.
TEST(Timeline, HandComputedCases)
{
    const std::vector<SeamSpec> band = {{{0, -100, 0}, {100, -100, 0}}, {{0, 100, 0}, {100, 100, 0}}};
    // In the clashing row R1 ends at 45, so R2 waits until then, needs no gantry travel, moves 200
    // in 5 and ends at 85. In the row after it R1 is done at 41 while R2's first seam ends at 49,
    // so the clash adds nothing and the second entry starts 49, 49.
    const TimelineCase cases[] = {
        // g = (R2 home max 40 + seam y-min 20) / 2 = 30.
        {"single seam from home", {{{0, 20, 0}, {100, 20, 0}}}, {0, 20, 0}, {0, 40, 0}, 1.0f, {1}, {true}, {1},
            {{0, 0, 30, 30, 60, 65}}, {}, {30}, 100000.0},
        {"two seams in one band", band, {0, 0, 0}, {0, 0, 0}, 10.0f, {1, 2}, {true, true}, {1, 2},
            {{0, 0, 5, 7.5, 37.5, 42.5}}, {{0, 0, 5, 7.5, 37.5, 42.5}}, {-50, 0}, 42.5},
        {"R1 starts whatever the gene order", band, {0, 0, 0}, {0, 0, 0}, 10.0f, {2, 1}, {true, true}, {2, 1},
            {{0, 0, 5, 7.5, 37.5, 42.5}}, {{0, 0, 5, 7.5, 37.5, 42.5}}, {-50, 0}, 42.5},
        // Both on one line y = 1000: R2's first seam waits for R1's.
        {"two clashing seams", {{{0, 1000, 0}, {100, 1000, 0}}, {{200, 1000, 0}, {300, 1000, 0}}}, {0, 1000, 0},
            {0, 1000, 0}, 100.0f, {1, 2}, {true, true}, {1, 2}, {{0, 0, 10, 10, 40, 45}}, {{0, 45, 45, 50, 80, 85}},
            {1000, 1000}, 85.0},
        // R2's second seam clashes with R1's, which ended long before: no wait.
        {"a finished robot costs no wait",
            {{{0, 1000, 0}, {20, 1000, 0}}, {{0, 1300, 0}, {200, 1300, 0}}, {{0, 1000, 0}, {100, 1000, 0}}},
            {0, 1000, 0}, {0, 1000, 0}, 100.0f, {1, 2, 3}, {true, true, true}, {1, 2, 2}, {{0, 0, 10, 10, 40, 41}},
            {{0, 0, 1.5, 9, 39, 49}, {49, 49, 50.5, 59.513878, 89.513878, 94.513878}}, {1000, 1150, 1000}, 94.513878},
        // Moving back down the gantry costs time too; seam 2 is entered at its end.
        {"one robot without seams", {{{0, -100, 0}, {100, -100, 0}}, {{100, -200, 0}, {0, -200, 0}}}, {0, 0, 0},
            {0, 0, 0}, 10.0f, {1, 2}, {true, false}, {1, 1},
            {{0, 0, 5, 7.5, 37.5, 42.5}, {42.5, 42.5, 47.5, 51.035534, 81.035534, 86.035534}}, {}, {-50, -100},
            100000.0},
        {"R2 alone", {{{0, -100, 0}, {100, -100, 0}}}, {0, 0, 0}, {0, 0, 0}, 10.0f, {1}, {true}, {2}, {},
            {{0, 0, 5, 7.5, 37.5, 42.5}}, {-50}, 100000.0},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SeamSet seams = makeSeams(c.seams);
        const RobotInfo r1 = makeRobot(1, c.home, c.homeOther, 10, 500);
        const RobotInfo r2 = makeRobot(2, c.home, c.homeOther, 10, 500);
        Chromosome chromosome = makeChromosome(c.order, c.dirs, c.robots);
        evaluate(chromosome, seams, r1, r2, c.gantrySpeed);

        const auto expectEntries
            = [](const std::vector<TimelineEntry>& actual, const std::vector<TimelineEntry>& expected) {
                  // A timeline may have more entries than the robot has seams, since
                  // InitChromosome sizes both for all genes, so only the leading ones are
                  // compared. A failed size check leaves just this lambda; the checks after the
                  // call still run.
                  ASSERT_GE(actual.size(), expected.size());
                  for (std::size_t p = 0; p < expected.size(); ++p)
                      for (std::size_t i = 0; i < 6; ++i)
                          EXPECT_NEAR(actual[p][i], expected[p][i], 1e-4) << "seam " << p << " phase " << i;
              };
        expectEntries(chromosome.timelineR1, c.expectedR1);
        expectEntries(chromosome.timelineR2, c.expectedR2);
        ASSERT_EQ(chromosome.gantryPos.size(), c.gantryPos.size());
        for (std::size_t k = 0; k < c.gantryPos.size(); ++k)
            EXPECT_FLOAT_EQ(chromosome.gantryPos[k], c.gantryPos[k]);
        EXPECT_NEAR(chromosome.finishR1, c.expectedR1.empty() ? 100000.0 : c.expectedR1.back()[5], 1e-4);
        EXPECT_NEAR(chromosome.finishR2, c.expectedR2.empty() ? 100000.0 : c.expectedR2.back()[5], 1e-4);
        EXPECT_NEAR(chromosome.makespan, c.makespan, 1e-4);
        EXPECT_DOUBLE_EQ(chromosome.fitness, 1.0 / chromosome.makespan);
    }
}

TEST(Chromosome, InitDrawsRobotThenDirectionPerGene)
{
    const SeamSet seams = makeSeams({{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {3, 0, 0}}});
    // A robot draw above 0.5 gives R2 and a direction draw above 0.5 gives false, with 0.5 itself
    // on the other side: gene 2 reads 0.501 as R2 and 0.5 as true.
    ScriptedRandom random {0.5f, 0.501f, 0.501f, 0.5f, 0.0f, 0.999f};
    Chromosome c;
    InitChromosome(c, seams, random);
    EXPECT_EQ(random.used(), 6u);
    EXPECT_EQ(c.n, 3);
    EXPECT_EQ(c.order, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(c.robots, (std::vector<int> {1, 2, 1}));
    EXPECT_EQ(c.dirs, (std::vector<bool> {false, true, false}));
    EXPECT_EQ(c.timelineR1.size(), 3u);
    EXPECT_EQ(c.timelineR2.size(), 3u);
    EXPECT_EQ(c.gantryPos, (std::vector<float> {0, 0, 0}));
}

TEST(Chromosome, SplitKeepsGeneOrderAndDrawsForSharedZone)
{
    // Robot 0 marks a gene of the shared zone, here seam 4, and only that gene takes a draw. Each
    // seam carries its direction into the robot's list.
    Chromosome c = makeChromosome({3, 1, 4, 2}, {true, false, false, true}, {2, 1, 0, 1});
    ScriptedRandom random {0.3f}; // not above 0.5: the shared gene goes to R2
    std::ostringstream out;
    SplitChromosome(c, random, out);
    EXPECT_EQ(out.str(), "Allocating Share Zone\n");
    EXPECT_EQ(c.seqR1, (std::vector<int> {1, 2}));
    EXPECT_EQ(c.dirsR1, (std::vector<bool> {false, true}));
    EXPECT_EQ(c.seqR2, (std::vector<int> {3, 4}));
    EXPECT_EQ(c.dirsR2, (std::vector<bool> {true, false}));
}

TEST(RandomSource, DrawsAreThousandthsAndIntsStayInRange)
{
    SeededRandom random(12345u);
    for (int i = 0; i < 5000; ++i) {
        const float u = random.RandomUniform();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 0.999f);
        // Adding 0.5 before the cast rounds to the nearest whole number, so a product of 289.99997
        // is compared with 290 and not with 289.
        const float k = u * 1000.0f;
        ASSERT_FLOAT_EQ(k, static_cast<float>(static_cast<int>(k + 0.5f)));
        const int r = RandomInt(random, 1, 7);
        ASSERT_GE(r, 1);
        ASSERT_LT(r, 7);
    }
    SeededRandom a(7u);
    SeededRandom b(7u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.RandomUniform(), b.RandomUniform());
}

} // namespace
} // namespace ordavan
