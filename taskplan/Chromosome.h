#pragma once

// One plan of the genetic planner and its score: the simulated timeline of
// the two robots on the shared gantry.

#include <array>
#include <ostream>
#include <vector>

#include "taskplan/PlannerTypes.h"
#include "taskplan/RandomSource.h"

namespace ordavan {

// Phases of one seam of one robot, each the previous plus one duration:
// [0] start, [1] after waiting for the other robot, [2] after the gantry's
// travel, [3] after the move to the seam, [4] after the extra time,
// [5] finish after welding.
using TimelineEntry = std::array<double, 6>;

// Finish time that scores a robot without seams.
constexpr double kIdleRobotFinish = 100000.0;

struct Chromosome {
    int n = 0;
    std::vector<int> order; // the genes: a permutation of the seam ids 1 ... n
    std::vector<bool> dirs; // per gene: true = start -> end
    std::vector<int> robots; // per gene: 1 = R1, 2 = R2, other = shared zone
    std::vector<int> seqR1;
    std::vector<bool> dirsR1;
    std::vector<int> seqR2;
    std::vector<bool> dirsR2;
    std::vector<TimelineEntry> timelineR1; // n entries; [0, seqR1 length) are meaningful
    std::vector<TimelineEntry> timelineR2;
    double makespan = 0.0;
    double finishR1 = 0.0;
    double finishR2 = 0.0;
    std::vector<float> gantryPos; // gantry y after each step
    double fitness = 0.0; // 1 / makespan
};

// Order 1 ... n; per gene a robot draw (2 if u > 0.5) then a direction draw
// (end -> start if u > 0.5).
void InitChromosome(Chromosome& chromosome, const SeamSet& seams, RandomSource& random);

// Rebuilds the per-robot sequences from the genes, in gene order.
void SplitChromosome(Chromosome& chromosome, RandomSource& random, std::ostream& out);

// Simulates the two robots, the robot with the earlier clock stepping first
// (R1 on equal clocks). A robot waits for the other robot's last seam when the
// two seams do not fit their bands around one gantry line; waits and gantry
// travel are never negative, so the makespan is a time the cell can achieve.
void BuildTimelines(
    Chromosome& chromosome, const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2, float gantrySpeed);

// Timelines, finishing times, makespan and fitness. Split first.
void EvaluateChromosome(
    Chromosome& chromosome, const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2, float gantrySpeed);

} // namespace ordavan
