#pragma once

#include <gp_Pnt.hxx>

#include <string>
#include <vector>

#include "RobotFile.h"

// A seam as the planner sees it: its real start and end point in the world
// (mm). Seams are numbered from 1 in list order.
struct SeamEnds {
    std::string name;
    gp_Pnt start, end;
};

// One step of a plan: the seam each robot welds (1-based, 0 = idle) and in
// which direction (true: start to end).
struct PlanStep {
    int r1 = 0, r2 = 0;
    bool r1Forward = true, r2Forward = true;
};

struct Plan {
    std::string method;
    std::vector<PlanStep> steps;
    // The example's own score (the planner gives none): the plan's makespan
    // in seconds, walked step by step. At each step the gantry moves to the
    // middle of the step's seams across it, then each robot that welds moves
    // from where it stands (its home point at first) to its seam's entry,
    // spends the planner's fixed 30 s and welds; the step lasts as long as
    // the slower robot. The planner's speeds: weld 20, move 40 mm/s, the
    // gantry at the robot file's speed. Lower is better.
    double makespan = 0.0;
};

struct Plans {
    Plan greedy, genetic;
};

// Plans the order with the planner's greedy and genetic planners (taskplan/
// IExport.h), the seams given as they stand in the world. The planner's
// console output is kept out of the program's output (see
// ConsoleCapture.h); the genetic plan, which it writes there only, is read
// back from it. StepError when a plan does not weld every seam once.
Plans planWelding(const PlannerRobots& robots, const std::vector<SeamEnds>& seams);

// "[1> | 2<] [3> | -] ...": one bracket per step, R1 then R2, seam number
// and direction ('>' start to end, '<' end to start, '-' idle).
std::string formatPlan(const Plan& plan);
