#pragma once

// What a planner needs before it runs; each check prints why it refuses.

#include <ostream>

#include "taskplan/PlannerTypes.h"

namespace ordavan {

// SetRobots has filled both records (ids 1 and 2, positive speeds).
bool checkRobots(const RobotInfo& robot1, const RobotInfo& robot2, std::ostream& out);

// A positive, finite gantry speed.
bool checkGantrySpeed(float gantrySpeed, std::ostream& out);

bool checkSeams(const SeamSet& seams, std::ostream& out);

} // namespace ordavan
