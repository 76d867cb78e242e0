// Plan quality of the genetic planner against two yardsticks scored on the
// same timeline: the greedy plan, and a restart local search (relocate, swap,
// segment reversal and direction flips, first improvement, a fresh random
// plan after a run of failed moves) given the wall time of the genetic run.
// Counters per seam count, over the seeded seam sets: the mean makespan of
// each (ga, greedy, ls), the mean and worst ratio ga / ls, the worst ratio
// ga / greedy and how many sets the genetic plan lost to the greedy one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <ostream>
#include <random>
#include <streambuf>
#include <vector>

#include "taskplan/Chromosome.h"
#include "taskplan/GeneticPlanner.h"
#include "taskplan/GreedyPlanner.h"
#include "taskplan/RandomSource.h"
#include "taskplan/SeamInput.h"

namespace ordavan {
namespace {

constexpr float kGantrySpeed = 50.0f;
constexpr unsigned kSeamSets = 5;

// Formats everything and keeps nothing.
class DiscardBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Cell {
    SeamSet seams;
    RobotInfo r1;
    RobotInfo r2;
};

RobotInfo makeRobot(int id)
{
    RobotInfo robot;
    robot.id = id;
    robot.weldSpeed = 20.0f;
    robot.moveSpeed = 40.0f;
    robot.clearance1 = 50.0f;
    robot.clearance2 = 800.0f;
    return robot;
}

// Seams of length 50 to 300 in any direction, starting in x [0, 1000] and
// y [-600, 600], as on a typical welding table.
Cell randomCell(int n, unsigned seed, std::ostream& discard)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> x(0.0f, 1000.0f);
    std::uniform_real_distribution<float> y(-600.0f, 600.0f);
    std::uniform_real_distribution<float> length(50.0f, 300.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::vector<float> c[6];
    for (int i = 0; i < n; ++i) {
        const float sx = x(engine), sy = y(engine), l = length(engine), a = angle(engine);
        const float values[6] = {sx, sy, 0.0f, sx + l * std::cos(a), sy + l * std::sin(a), 0.0f};
        for (int k = 0; k < 6; ++k)
            c[k].push_back(values[k]);
    }
    Cell cell {SeamSet {}, makeRobot(1), makeRobot(2)};
    SetSeamsFromLists(cell.seams, n, c[0], c[1], c[2], c[3], c[4], c[5], discard);
    return cell;
}

// A plan as genes: seam ids in order, each with its direction and robot.
struct Genes {
    std::vector<int> order;
    std::vector<bool> dirs;
    std::vector<int> robots;
};

class Scorer {
public:
    Scorer(const Cell& cell, std::ostream& discard) : cell_(cell), discard_(discard) { }

    double makespan(const Genes& g)
    {
        c_.n = static_cast<int>(g.order.size());
        c_.order = g.order;
        c_.dirs = g.dirs;
        c_.robots = g.robots;
        SplitChromosome(c_, unused_, discard_);
        EvaluateChromosome(c_, cell_.seams, cell_.r1, cell_.r2, kGantrySpeed);
        return c_.makespan;
    }

private:
    const Cell& cell_;
    std::ostream& discard_;
    SeededRandom unused_ {0u}; // no gene is shared, so the split draws nothing
    Chromosome c_;
};

// The greedy plan as genes: each robot's seams in step order.
double greedyMakespan(const Cell& cell, Scorer& scorer)
{
    const GreedyPlan plan = PlanGreedy(cell.seams, cell.r1, cell.r2);
    Genes g;
    for (std::size_t robot = 0; robot < 2; ++robot) {
        for (std::size_t step = 0; step < plan.allocation.size(); ++step) {
            if (plan.allocation[step][robot] == 0)
                continue;
            g.order.push_back(plan.allocation[step][robot]);
            g.dirs.push_back(plan.directions[step][robot] == 1);
            g.robots.push_back(static_cast<int>(robot) + 1);
        }
    }
    return scorer.makespan(g);
}

// Restart local search until the deadline; returns the best makespan.
class LocalSearch {
public:
    LocalSearch(int n, Scorer& scorer, unsigned seed) : n_(n), scorer_(scorer), engine_(seed) { }

    double run(std::chrono::steady_clock::time_point deadline)
    {
        double best = 1e300;
        const long failLimit = std::max<long>(200, static_cast<long>(n_) * n_);
        while (std::chrono::steady_clock::now() < deadline) {
            randomPlan();
            double current = scorer_.makespan(plan_);
            long fails = 0;
            long evaluations = 0;
            while (fails < failLimit) {
                if (++evaluations % 64 == 0 && std::chrono::steady_clock::now() >= deadline)
                    break;
                const Genes before = plan_;
                randomMove();
                const double value = scorer_.makespan(plan_);
                if (value < current) {
                    current = value;
                    fails = 0;
                } else {
                    plan_ = before;
                    ++fails;
                }
            }
            best = std::min(best, current);
        }
        return best;
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }

    void randomPlan()
    {
        plan_.order.resize(static_cast<std::size_t>(n_));
        std::iota(plan_.order.begin(), plan_.order.end(), 1);
        std::shuffle(plan_.order.begin(), plan_.order.end(), engine_);
        plan_.dirs.assign(static_cast<std::size_t>(n_), true);
        plan_.robots.assign(static_cast<std::size_t>(n_), 1);
        for (int i = 0; i < n_; ++i) {
            plan_.dirs[static_cast<std::size_t>(i)] = pick(2) == 0;
            plan_.robots[static_cast<std::size_t>(i)] = 1 + pick(2);
        }
    }

    void randomMove()
    {
        const std::size_t i = static_cast<std::size_t>(pick(n_));
        const std::size_t j = static_cast<std::size_t>(pick(n_));
        switch (pick(4)) {
        case 0: { // relocate gene i to place j, on either robot
            const int id = plan_.order[i];
            const bool dir = plan_.dirs[i];
            plan_.order.erase(plan_.order.begin() + static_cast<std::ptrdiff_t>(i));
            plan_.dirs.erase(plan_.dirs.begin() + static_cast<std::ptrdiff_t>(i));
            plan_.robots.erase(plan_.robots.begin() + static_cast<std::ptrdiff_t>(i));
            plan_.order.insert(plan_.order.begin() + static_cast<std::ptrdiff_t>(j), id);
            plan_.dirs.insert(plan_.dirs.begin() + static_cast<std::ptrdiff_t>(j), dir);
            plan_.robots.insert(plan_.robots.begin() + static_cast<std::ptrdiff_t>(j), 1 + pick(2));
            break;
        }
        case 1: { // swap two seams with their directions; the robots stay with the places
            const int id = plan_.order[i];
            plan_.order[i] = plan_.order[j];
            plan_.order[j] = id;
            const bool dir = plan_.dirs[i];
            plan_.dirs[i] = plan_.dirs[j];
            plan_.dirs[j] = dir;
            break;
        }
        case 2: // reverse one robot's seams between two of its places, each welded the other way
            reverseSegment(plan_.robots[i], i, j);
            break;
        default:
            plan_.dirs[i] = !plan_.dirs[i];
        }
    }

    void reverseSegment(int robot, std::size_t i, std::size_t j)
    {
        std::vector<std::size_t> places;
        for (std::size_t k = std::min(i, j); k <= std::max(i, j); ++k)
            if (plan_.robots[k] == robot)
                places.push_back(k);
        for (std::size_t a = 0, b = places.size(); a < b; ++a) {
            --b;
            if (a < b) {
                std::swap(plan_.order[places[a]], plan_.order[places[b]]);
                const bool dir = plan_.dirs[places[a]];
                plan_.dirs[places[a]] = plan_.dirs[places[b]];
                plan_.dirs[places[b]] = dir;
            }
        }
        for (std::size_t k : places)
            plan_.dirs[k] = !plan_.dirs[k];
    }

    int n_;
    Scorer& scorer_;
    std::mt19937 engine_;
    Genes plan_;
};

void BM_PlanQuality(benchmark::State& state)
{
    DiscardBuffer buffer;
    std::ostream discard(&buffer);
    const int n = static_cast<int>(state.range(0));
    double ga = 0, greedy = 0, ls = 0, ratio = 0, worstRatio = 0, worstToGreedy = 0, seconds = 0;
    int lostToGreedy = 0;
    for (auto _ : state) {
        for (unsigned set = 1; set <= kSeamSets; ++set) {
            const Cell cell = randomCell(n, 1000u * static_cast<unsigned>(n) + set, discard);
            Scorer scorer(cell, discard);

            SeededRandom random(set);
            GeneticPlanner planner({cell.seams, cell.r1, cell.r2, kGantrySpeed}, random, discard);
            const auto start = std::chrono::steady_clock::now();
            planner.InitPopulation();
            planner.RunRounds();
            const auto budget = std::chrono::steady_clock::now() - start;
            const double gaMakespan = 1.0 / planner.best().fitness;

            const double greedyValue = greedyMakespan(cell, scorer);
            LocalSearch search(n, scorer, set);
            const double lsValue = search.run(std::chrono::steady_clock::now() + budget);

            ga += gaMakespan;
            greedy += greedyValue;
            ls += lsValue;
            ratio += gaMakespan / lsValue;
            worstRatio = std::max(worstRatio, gaMakespan / lsValue);
            worstToGreedy = std::max(worstToGreedy, gaMakespan / greedyValue);
            lostToGreedy += gaMakespan > greedyValue;
            seconds += std::chrono::duration<double>(budget).count();
        }
    }
    const double runs = static_cast<double>(state.iterations() * kSeamSets);
    state.counters["ga"] = ga / runs;
    state.counters["greedy"] = greedy / runs;
    state.counters["ls"] = ls / runs;
    state.counters["ga/ls"] = ratio / runs;
    state.counters["worst_ga/ls"] = worstRatio;
    state.counters["worst_ga/greedy"] = worstToGreedy;
    state.counters["lost_to_greedy"] = lostToGreedy;
    state.counters["ga_seconds"] = seconds / runs;
}
BENCHMARK(BM_PlanQuality)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace ordavan
