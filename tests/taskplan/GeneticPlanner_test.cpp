/*
 * Exercises the operators of the genetic planner on small populations, so that each expected gene
 * can be traced to a draw. The fixture holds the seams, the two robots and the output stream, and
 * builds a planner of the requested size from them. A scripted test writes its members into the
 * population, calls an operator and compares the genes that result. Its draws must be listed in
 * exactly the order in which the operator takes them. Finding duplicates and merging the two
 * robots' orders are plain functions and are tested without a planner.
 */
#include "taskplan/GeneticPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "taskplan/PlannerFixtures.h"

namespace ordavan {
namespace {

using testing::makeChromosome;
using testing::makeRobot;
using testing::makeSeams;
using testing::ScriptedRandom;

// Five seams along x, stacked in y; the operators only look at the genes.
SeamSet fiveSeams()
{
    std::vector<testing::SeamSpec> specs;
    for (int i = 0; i < 5; ++i)
        specs.push_back({{0, 100.0 * i, 0}, {50, 100.0 * i, 0}});
    return makeSeams(specs);
}

class Operators : public ::testing::Test {
protected:
    Operators(SeamSet seams = fiveSeams())
        : seams_(std::move(seams)), r1_(makeRobot(1, {0, 0, 0}, {0, 0, 0}, 10, 500)),
          r2_(makeRobot(2, {0, 0, 0}, {0, 0, 0}, 10, 500))
    {
    }

    GeneticPlanner planner(RandomSource& random, int populationSize)
    {
        GAParams params;
        params.populationSize = populationSize;
        return GeneticPlanner({seams_, r1_, r2_, 10.0f}, random, out_, params);
    }

    SeamSet seams_;
    RobotInfo r1_;
    RobotInfo r2_;
    std::ostringstream out_;
};

TEST(FindDuplicates, LaterPositionsOncePerEarlierEqual)
{
    EXPECT_EQ(FindDuplicates({}), std::vector<int> {});
    EXPECT_EQ(FindDuplicates({1, 2, 3}), std::vector<int> {});
    // Results are ordered by the later position: the equal pairs (0, 3) and (1, 2) give 2 before
    // 3.
    EXPECT_EQ(FindDuplicates({2, 1, 1, 2}), (std::vector<int> {2, 3}));
    // Position 2 equals both position 0 and position 1, so it is listed twice.
    EXPECT_EQ(FindDuplicates({1, 1, 1}), (std::vector<int> {1, 2, 2}));
    EXPECT_EQ(FindDuplicates({-3, 7, -3, 7, 0}), (std::vector<int> {2, 3}));
}

TEST_F(Operators, CrossoverCarriesGenesFromTheOriginalParents)
{
    ScriptedRandom random {0.0f, 0.5f}; // crosses, cut point 3
    GeneticPlanner ga = planner(random, 2);
    auto& pop = ga.population();
    pop[0] = makeChromosome({1, 2, 3, 4, 5}, {true, false, true, false, true}, {1, 1, 2, 2, 1});
    pop[1] = makeChromosome({5, 4, 3, 2, 1}, {false, false, false, true, true}, {2, 2, 2, 1, 1});
    // Each child keeps its own parent's genes from the third place on. The places before it get
    // the missing seams in the order the other parent has them, together with that parent's
    // directions and robots. Child 0 keeps 3, 4, 5 and takes 2, 1; child 1 keeps 3, 2, 1 and takes
    // 4, 5.
    ga.Crossover();
    EXPECT_EQ(random.used(), 2u);
    EXPECT_EQ(pop[0].order, (std::vector<int> {2, 1, 3, 4, 5}));
    EXPECT_EQ(pop[0].dirs, (std::vector<bool> {true, true, true, false, true}));
    EXPECT_EQ(pop[0].robots, (std::vector<int> {1, 1, 2, 2, 1}));
    EXPECT_EQ(pop[1].order, (std::vector<int> {4, 5, 3, 2, 1}));
    EXPECT_EQ(pop[1].dirs, (std::vector<bool> {false, true, false, true, true}));
    EXPECT_EQ(pop[1].robots, (std::vector<int> {2, 1, 2, 1, 1}));
}

TEST_F(Operators, CrossoverDrawsEveryPairFirstAndSkipsUnflagged)
{
    // Pair 0 crosses at 3; pair 1 draws its cut point but does not cross.
    ScriptedRandom random {0.0f, 0.5f, 0.6f, 0.2f};
    GeneticPlanner ga = planner(random, 4);
    auto& pop = ga.population();
    const Chromosome a = makeChromosome({1, 2, 3, 4, 5}, {true, true, true, true, true}, {1, 1, 1, 1, 1});
    const Chromosome b = makeChromosome({5, 4, 3, 2, 1}, {true, true, true, true, true}, {2, 2, 2, 2, 2});
    pop = {a, b, a, b};
    ga.Crossover();
    // Every pair takes two draws whether it crosses or not, so a flag does not shift the draws of
    // the pairs after it.
    EXPECT_EQ(random.used(), 4u);
    EXPECT_EQ(pop[0].order, (std::vector<int> {2, 1, 3, 4, 5}));
    EXPECT_EQ(pop[1].order, (std::vector<int> {4, 5, 3, 2, 1}));
    EXPECT_EQ(pop[2].order, a.order);
    EXPECT_EQ(pop[3].order, b.order);
    EXPECT_EQ(pop[3].robots, b.robots);
}

TEST_F(Operators, CrossoverKeepsEverySeamOnce)
{
    SeededRandom random(99u);
    GeneticPlanner ga = planner(random, 10);
    ga.InitPopulation();
    for (int round = 0; round < 50; ++round) {
        // Only the order is shuffled, which gives the crossover fresh permutations in each round.
        // The shuffle has its own engine seeded with the round and takes nothing from the
        // planner's source.
        for (Chromosome& c : ga.population())
            std::shuffle(c.order.begin(), c.order.end(), std::mt19937(static_cast<unsigned>(round)));
        ga.Crossover();
        for (const Chromosome& c : ga.population()) {
            std::vector<int> sorted = c.order;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, (std::vector<int> {1, 2, 3, 4, 5}));
            ASSERT_EQ(c.dirs.size(), 5u);
            ASSERT_EQ(c.robots.size(), 5u);
        }
    }
}

TEST_F(Operators, MutationsMarkBelowTheRateAndAddressTheirGene)
{
    const Chromosome start = makeChromosome({1, 2, 3, 4, 5}, {true, true, true, true, true}, {1, 1, 1, 1, 1});
    {
        // 0.099 marks, 0.1 does not; u = 0.999 flips the last direction.
        ScriptedRandom random {0.099f, 0.1f, 0.999f};
        // Both members draw their mark before any position is drawn, so the third value belongs to
        // the one marked member: int(5 * 0.999) is 4, the last gene.
        GeneticPlanner ga = planner(random, 2);
        ga.population() = {start, start};
        ga.MutateDirections();
        EXPECT_EQ(random.used(), 3u);
        EXPECT_EQ(ga.population()[0].dirs, (std::vector<bool> {true, true, true, true, false}));
        EXPECT_EQ(ga.population()[1].dirs, start.dirs);
    }
    {
        // The robot position is int((n - 1) u): u = 0.999 reaches gene n - 2 only.
        ScriptedRandom random {0.0f, 0.0f, 0.999f, 0.0f};
        GeneticPlanner ga = planner(random, 2);
        ga.population() = {start, start};
        // Starting this gene at 2 shows that the change works both ways: it becomes 1 here, while
        // member 0 goes from 1 to 2.
        ga.population()[1].robots[0] = 2;
        ga.MutateRobots();
        EXPECT_EQ(random.used(), 4u);
        EXPECT_EQ(ga.population()[0].robots, (std::vector<int> {1, 1, 1, 2, 1}));
        EXPECT_EQ(ga.population()[1].robots, (std::vector<int> {1, 1, 1, 1, 1}));
    }
}

class SingleSeamOperators : public Operators {
protected:
    SingleSeamOperators() : Operators(makeSeams({{{0, 0, 0}, {50, 0, 0}}})) { }
};

// With a single seam, the robot position int(0 * u) and the direction position int(1 * u) are both
// 0 for any u below 1. Each mutation takes two marks and one position, which with the two
// crossover draws makes eight.
TEST_F(SingleSeamOperators, OneSeamCrossesToItselfAndMutatesGeneZero)
{
    // Crossover flag and cut; then marks and one position draw per mutation.
    ScriptedRandom random {0.0f, 0.7f, 0.0f, 0.999f, 0.999f, 0.0f, 0.999f, 0.999f};
    GeneticPlanner ga = planner(random, 2);
    const Chromosome a = makeChromosome({1}, {true}, {1});
    const Chromosome b = makeChromosome({1}, {false}, {2});
    ga.population() = {a, b};
    ga.Crossover();
    EXPECT_EQ(ga.population()[0].dirs, a.dirs);
    EXPECT_EQ(ga.population()[1].robots, b.robots);
    ga.MutateRobots();
    EXPECT_EQ(ga.population()[0].robots, (std::vector<int> {2}));
    ga.MutateDirections();
    EXPECT_EQ(ga.population()[0].dirs, (std::vector<bool> {false}));
    EXPECT_EQ(random.used(), 8u);
}

TEST_F(Operators, KeepBestTakesStrictImprovementsOnly)
{
    ScriptedRandom random {};
    GeneticPlanner ga = planner(random, 3);
    auto& pop = ga.population();
    const double fitness[3] = {0.5, 0.7, 0.7};
    for (int i = 0; i < 3; ++i) {
        pop[static_cast<std::size_t>(i)].fitness = fitness[i];
        // The number stored here identifies the member, so the kept plan tells which index won.
        pop[static_cast<std::size_t>(i)].seqR1 = {i + 1};
        pop[static_cast<std::size_t>(i)].dirsR1 = {true};
    }
    ga.KeepBest(4);
    EXPECT_EQ(ga.best().fitness, 0.7);
    EXPECT_EQ(ga.best().seqR1, std::vector<int> {2}); // the lower index of the tie
    EXPECT_EQ(ga.best().round, 4);
    EXPECT_EQ(ga.params().bestFitness, 0.7);

    ga.KeepBest(5); // nothing better: the round stays
    EXPECT_EQ(ga.best().round, 4);

    // Raising a member above the kept 0.7 is what makes the next call replace both the plan and
    // its round.
    pop[2].fitness = 0.8;
    ga.KeepBest(6);
    EXPECT_EQ(ga.best().seqR1, std::vector<int> {3});
    EXPECT_EQ(ga.best().round, 6);
}

// Every place ends as a copy of an original member, in the multiset that the
// rule drew against the original running sums: the best member (the lower
// index on a tie) in place 0, then for each other place the fitter of two
// roulette draws (the first on a tie). Members drawn keep their places, the
// others' places take the extra copies, and no crossover pair (places 0 and
// 1, 2 and 3) holds two copies of one member.
TEST_F(Operators, SelectionCopiesOriginalMembersOnly)
{
    // In the first row the best member 3 is taken outright and the draws add 2, 3 and 1. Members
    // 1, 2 and 3 keep their places; member 0 was not drawn, so place 0 receives the second copy of
    // 3 and the layout is {3, 1, 2, 3}.
    const struct {
        const char* name;
        std::vector<double> fitness;
        std::vector<float> draws;
        std::vector<int> layout; // the original member in each place
    } cases[] = {
        // sums 0.1, 0.3, 0.6, 1.0: pairs (0, 2), (3, 0), (1, 1) give 2, 3, 1
        {"best last", {0.1, 0.2, 0.3, 0.4}, {0.05f, 0.35f, 0.95f, 0.05f, 0.15f, 0.25f}, {3, 1, 2, 3}},
        // sums 0.25 ... 1.0: pairs (2, 0), (3, 1), (1, 3) give 2, 3, 1
        {"ties", {0.25, 0.25, 0.25, 0.25}, {0.6f, 0.1f, 0.9f, 0.3f, 0.3f, 0.9f}, {0, 1, 2, 3}},
        // pairs (3, 0), (2, 2), (2, 0) give 3, 2, 2: places 0 and 1 would both hold 3
        {"copies apart", {0.1, 0.2, 0.3, 0.4}, {0.95f, 0.05f, 0.35f, 0.45f, 0.5f, 0.05f}, {3, 2, 3, 2}},
    };
    // Each order begins with a different seam, so a member's order alone tells which original it
    // was copied from.
    const std::vector<std::vector<int>> orders = {{1, 2, 3, 4, 5}, {2, 1, 3, 4, 5}, {3, 1, 2, 4, 5}, {4, 1, 2, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random(c.draws);
        GeneticPlanner ga = planner(random, 4);
        auto& pop = ga.population();
        for (std::size_t i = 0; i < 4; ++i) {
            pop[i] = makeChromosome(orders[i], {true, true, true, true, true}, {1, 2, 1, 2, 1});
            pop[i].fitness = c.fitness[i];
        }
        ga.SelectPopulation();
        // Place 0 takes no draw and each other place takes two, which makes six for four members.
        EXPECT_EQ(random.used(), c.draws.size());
        std::vector<int> layout;
        for (const Chromosome& member : pop) {
            const auto it = std::find(orders.begin(), orders.end(), member.order);
            // A member whose order matches none of the originals would be a mixture and not a
            // copy. Stopping here also keeps the index below in range.
            ASSERT_NE(it, orders.end());
            const int original = static_cast<int>(it - orders.begin());
            EXPECT_DOUBLE_EQ(member.fitness, c.fitness[static_cast<std::size_t>(original)]);
            layout.push_back(original);
        }
        EXPECT_EQ(layout, c.layout);
    }
}

TEST_F(Operators, SelectionWithoutUsableFitnessPicksUniformly)
{
    for (double bad : {0.0, std::nan("")}) {
        // A total of zero or NaN gives no shares to draw by, so one draw picks each place
        // directly: int(4u) turns these values into 0, 1, 2 and 3, and every member is picked
        // once.
        ScriptedRandom random {0.0f, 0.25f, 0.5f, 0.999f};
        GeneticPlanner ga = planner(random, 4);
        for (std::size_t i = 0; i < 4; ++i) {
            ga.population()[i].order = {static_cast<int>(i)};
            ga.population()[i].fitness = bad;
        }
        ga.SelectPopulation();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ga.population()[i].order, std::vector<int> {static_cast<int>(i)});
    }
}

// L1 and L2 are the expected steps of the two robots, read side by side; a 0 means that the robot
// rests in that step.
struct MergeCase {
    const char* name;
    std::vector<int> seqR1;
    std::vector<int> seqR2;
    std::vector<int> L1;
    std::vector<int> L2;
};

TEST(MergeOrders, StepsOfEqualLength)
{
    // Seam 1 lies below the line y = 0, seams 2 and 3 above it.
    const SeamSet seams
        = makeSeams({{{0, -100, 0}, {100, -100, 0}}, {{0, 100, 0}, {100, 100, 0}}, {{0, 100, 0}, {50, 100, 0}}});
    const RobotInfo r1 = makeRobot(1, {0, 0, 0}, {0, 0, 0}, 10, 500);
    const RobotInfo r2 = makeRobot(2, {0, 0, 0}, {0, 0, 0}, 10, 500);
    // R1 on seam 1 and R2 on seam 2 can share a step, but R1 above the line with R2 below cannot.
    // In the third row 2 and 1 do not fit at equal positions, so R1 goes first. R1 then stands at
    // the higher position, so R2's seam 1 comes next, and seam 3 follows alone: {2, 0, 3} and {0,
    // 1, 0}.
    const MergeCase cases[] = {
        {"band pair in one step", {1}, {2}, {1}, {2}},
        {"no fit at equal positions: R1 first", {2}, {1}, {2, 0}, {0, 1}},
        {"no fit at a higher R1 position: R2 first", {2, 3}, {1}, {2, 0, 3}, {0, 1, 0}},
        {"R1 without seams", {}, {1, 2}, {0, 0}, {1, 2}},
        {"R2 without seams", {3, 1}, {}, {3, 1}, {0, 0}},
        {"nothing", {}, {}, {}, {}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MergedOrders merged = MergeOrders(c.seqR1, c.seqR2, seams, r1, r2);
        EXPECT_EQ(merged.r1, c.L1);
        EXPECT_EQ(merged.r2, c.L2);
    }
}

} // namespace
} // namespace ordavan
