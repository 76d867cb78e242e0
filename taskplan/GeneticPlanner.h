#pragma once

// The genetic planner: a population of chromosomes through rounds of
// selection (the best member kept, binary tournaments of roulette draws for
// the rest), one-point crossover and two mutations, recording the best plan
// found after each of the three.

#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

#include "taskplan/Chromosome.h"
#include "taskplan/PlannerTypes.h"
#include "taskplan/RandomSource.h"

namespace ordavan {

struct GAParams {
    int populationSize = 100;
    float mutationRate = 0.1f;
    float crossoverRate = 0.6f;
    double bestFitness = 0.0; // best fitness found so far
};

constexpr int kGARounds = 1000;

// The best plan found so far; never put back into the population.
struct BestRecord {
    double fitness = 0.0;
    std::vector<TimelineEntry> timelineR1;
    std::vector<TimelineEntry> timelineR2;
    std::vector<int> seqR1;
    std::vector<bool> dirsR1;
    std::vector<int> seqR2;
    std::vector<bool> dirsR2;
    int round = 0; // round of the last replacement
};

// The two robots' welding orders as steps of equal count; 0 = that robot waits.
struct MergedOrders {
    std::vector<int> r1;
    std::vector<int> r2;
};

// What the planner reads of the planner object.
struct CellSetup {
    const SeamSet& seams;
    const RobotInfo& robot1;
    const RobotInfo& robot2;
    float gantrySpeed = 0.0f;
};

// For every position i and every earlier position j holding the same value,
// i once: a value present three times yields its later positions repeatedly.
std::vector<int> FindDuplicates(std::vector<int> values);

// Steps the two sequences side by side: both robots in one step when their
// seams fit the bands around one gantry line, else the robot with the lower
// position first (R1 on equal positions).
MergedOrders MergeOrders(const std::vector<int>& seqR1, const std::vector<int>& seqR2, const SeamSet& seams,
    const RobotInfo& robot1, const RobotInfo& robot2);

class GeneticPlanner {
public:
    // The seam set must hold at least one seam.
    GeneticPlanner(CellSetup cell, RandomSource& random, std::ostream& out, GAParams params = {});

    // Init, split and evaluate every member, printing its initial fitness.
    void InitPopulation();
    void RunRounds();
    // One round: selection, crossover and mutations, each followed by
    // evaluation and KeepBest(round).
    void RunRound(int round);

    // The best member in place 0, the fitter of two roulette draws in each
    // other place, no two copies of one member in one crossover pair;
    // uniform draws when no fitness is usable.
    void SelectPopulation();
    void EvaluateAll();
    void KeepBest(int round);
    void Crossover();
    void MutateDirections();
    void MutateRobots();

    std::vector<Chromosome>& population() { return population_; }
    const BestRecord& best() const { return best_; }
    const GAParams& params() const { return params_; }

private:
    void crossPair(Chromosome& a, Chromosome& b, int cut);
    // Genes cut ... n - 1 of donor, then all of receiver, without repeated seams.
    void buildChild(const Chromosome& donor, const Chromosome& receiver, int cut, Chromosome& child);
    void markMembers();
    void swapPlaces(std::size_t a, std::size_t b);
    void separateCopies();

    CellSetup cell_;
    RandomSource& random_;
    std::ostream& out_;
    GAParams params_;
    int n_;
    std::vector<Chromosome> population_;
    BestRecord best_;

    // Scratch space kept for the whole run, so rounds do not allocate.
    std::vector<float> runningSums_;
    std::vector<int> copies_;
    std::vector<int> sources_; // the original member of each place after the selection
    std::vector<int> freePlaces_;
    std::vector<int> cuts_;
    std::vector<int> marked_;
    std::vector<int> combined_;
    std::vector<int> duplicates_;
    std::vector<int> seen_;
    std::vector<bool> removed_;
    Chromosome childA_;
    Chromosome childB_;
};

// The whole run: prints the progress, the best plan's welding orders, its
// round and the merged orders, and returns the merged orders. Refuses with a
// message (and returns nothing) before the robots and gantry are set or
// without seams.
std::optional<MergedOrders> RunGA(CellSetup cell, RandomSource& random, std::ostream& out);

} // namespace ordavan
