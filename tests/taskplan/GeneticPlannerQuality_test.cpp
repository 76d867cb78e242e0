// Search quality: on small seam sets the genetic plan is compared with the
// optimum found by trying every plan, and with the greedy plan scored by the
// same timeline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <sstream>
#include <tuple>
#include <vector>

#include "taskplan/GeneticPlanner.h"
#include "taskplan/GreedyPlanner.h"
#include "taskplan/PlannerFixtures.h"

namespace ordavan {
namespace {

using testing::evaluate;
using testing::makeChromosome;
using testing::makeRobot;
using testing::makeSeams;

constexpr float kGantrySpeed = 50.0f;

// Seams of length 50 to 300 in any direction, starting in x [0, 1000] and
// y [-600, 600], as on a typical welding table.
SeamSet randomSeams(int n, unsigned seed)
{
    // The standard fixes the engine's sequence but not how the distributions map it, so an
    // instance number stands for the same seams only within one standard library.
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> x(0.0, 1000.0);
    std::uniform_real_distribution<double> y(-600.0, 600.0);
    std::uniform_real_distribution<double> length(50.0, 300.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * std::acos(-1.0));
    std::vector<testing::SeamSpec> specs;
    for (int i = 0; i < n; ++i) {
        // Braces evaluate from left to right, so x is drawn before y. Changing the order of the
        // draws would change every instance.
        const Point3d start {x(engine), y(engine), 0.0};
        const double l = length(engine);
        const double a = angle(engine);
        specs.push_back({start, {start.x + l * std::cos(a), start.y + l * std::sin(a), 0.0}});
    }
    return makeSeams(specs);
}

// Every ordered split of every permutation, in every direction.
double optimalMakespan(const SeamSet& seams, const RobotInfo& r1, const RobotInfo& r2)
{
    // The loops score n! * (n + 1) * 2^n plans: 23040 for five seams and 322560 for six, which is
    // why the instances stay this small.
    const int n = seams.count;
    std::vector<int> order(static_cast<std::size_t>(n));
    // next_permutation stops after the last permutation in sorted order, so the search has to
    // start from the ascending one to see them all.
    std::iota(order.begin(), order.end(), 1);
    Chromosome c = makeChromosome(order, std::vector<bool>(order.size()), std::vector<int>(order.size()));
    double best = 1e300;
    do {
        c.order = order;
        // The first split genes go to R1 and the rest to R2. The ends 0 and n are included, so
        // plans with an idle robot are scored too.
        for (int split = 0; split <= n; ++split) {
            for (int k = 0; k < n; ++k)
                c.robots[static_cast<std::size_t>(k)] = k < split ? 1 : 2;
            // Bit k of the mask is the direction of gene k: mask 5 sets genes 0 and 2 and leaves
            // the others false.
            for (unsigned mask = 0; mask < (1u << n); ++mask) {
                for (int k = 0; k < n; ++k)
                    c.dirs[static_cast<std::size_t>(k)] = ((mask >> k) & 1u) != 0;
                evaluate(c, seams, r1, r2, kGantrySpeed);
                best = std::min(best, c.makespan);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

// The greedy plan as one chromosome: each robot's seams in step order.
double greedyMakespan(const SeamSet& seams, const RobotInfo& r1, const RobotInfo& r2)
{
    const GreedyPlan plan = PlanGreedy(seams, r1, r2);
    std::vector<int> order;
    std::vector<bool> dirs;
    std::vector<int> robots;
    for (std::size_t robot = 0; robot < 2; ++robot) {
        for (std::size_t step = 0; step < plan.allocation.size(); ++step) {
            // A 0 means that the robot has no seam in this step; it must not become a gene.
            if (plan.allocation[step][robot] == 0)
                continue;
            order.push_back(plan.allocation[step][robot]);
            dirs.push_back(plan.directions[step][robot] == 1);
            robots.push_back(static_cast<int>(robot) + 1);
        }
    }
    Chromosome c = makeChromosome(order, dirs, robots);
    evaluate(c, seams, r1, r2, kGantrySpeed);
    return c.makespan;
}

double geneticMakespan(const SeamSet& seams, const RobotInfo& r1, const RobotInfo& r2, std::uint32_t seed)
{
    SeededRandom random(seed);
    std::ostringstream discard;
    GeneticPlanner planner({seams, r1, r2, kGantrySpeed}, random, discard);
    planner.InitPopulation();
    planner.RunRounds();
    // Fitness is the reciprocal of the makespan, so this turns the best fitness back into a time
    // that compares with the other two plans.
    return 1.0 / planner.best().fitness;
}

class PlanQuality : public ::testing::TestWithParam<std::tuple<int, unsigned>> { };

TEST_P(PlanQuality, GeneticPlanIsNearTheOptimumAndBeatsGreedy)
{
    const auto [n, instance] = GetParam();
    const SeamSet seams = randomSeams(n, instance);
    const RobotInfo r1 = makeRobot(1, {0, 0, 0}, {0, 0, 0}, 50, 800);
    const RobotInfo r2 = makeRobot(2, {0, 0, 0}, {0, 0, 0}, 50, 800);
    const double optimum = optimalMakespan(seams, r1, r2);
    const double greedy = greedyMakespan(seams, r1, r2);
    // Every phase lasts at least the extra time of its seam.
    ASSERT_GE(optimum, 30.0);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const double ga = geneticMakespan(seams, r1, r2, seed);
        // The optimum comes from trying every plan with the same evaluate, so a smaller value
        // would mean that the planner scores plans differently or that the search missed some. The
        // small margin absorbs the rounding of the two reciprocals.
        EXPECT_GE(ga, optimum - 1e-9);
        EXPECT_LE(ga, optimum * 1.05) << "optimum " << optimum;
        EXPECT_LE(ga, greedy + 1e-9) << "greedy " << greedy;
    }
}

// Each pair is a number of seams and the seed that generates them. Every instance is planned with
// three generator seeds, so a single lucky run is not enough to pass.
INSTANTIATE_TEST_SUITE_P(SmallSeamSets, PlanQuality,
    ::testing::Values(
        std::make_tuple(5, 11u), std::make_tuple(5, 12u), std::make_tuple(6, 13u), std::make_tuple(6, 14u)));

} // namespace
} // namespace ordavan
