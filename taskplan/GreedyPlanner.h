#pragma once

// The greedy planner: pairs the seams that the two robots can weld at the
// same time, then repeatedly takes the pair or single seam nearest to a moving
// reference point.

#include <array>
#include <ostream>
#include <vector>

#include "taskplan/PlannerTypes.h"

namespace ordavan {

struct SeamPairing {
    std::vector<std::array<int, 2>> pairs; // {f, k} in the order found
    std::vector<int> singles;
};

// One scored work element.
struct GreedyCandidate {
    int index = 0; // position in the work list
    float distance = 0.0f; // from the reference point
    int direction = 1; // 1 when the start side is at least as near as the end side
};

struct GreedyPlan {
    std::vector<std::vector<int>> allocation; // {R1 seam id, R2 seam id}, 0 = idle
    std::vector<std::vector<int>> directions; // {R1, R2}: 1 start->end, 0 end->start, -1 idle
};

// Pairs each first remaining seam with the seam of the most similar length
// (integer part of the difference, ties in list order) that fits the two
// robots' bands on either side, or has a y-extent within 100 of its own.
SeamPairing PairSeams(const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2);

GreedyPlan PlanGreedy(const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2);

// "Allocation Result:" and "Directions:" with one tab-ended column per robot.
void PrintGreedyPlan(std::ostream& out, const GreedyPlan& plan);

} // namespace ordavan
