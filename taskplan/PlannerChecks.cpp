/*
 * Guards to call before planning: each returns true silently, or prints one message and returns
 * false.
 */
#include "taskplan/PlannerChecks.h"

#include <cmath>

namespace ordavan {

bool checkRobots(const RobotInfo& robot1, const RobotInfo& robot2, std::ostream& out)
{
    // A default RobotInfo has id 0 and zero speeds, so a record that was never filled fails here.
    const auto ready = [](const RobotInfo& robot, int id) {
        return robot.id == id && robot.weldSpeed > 0.0f && robot.moveSpeed > 0.0f;
    };
    if (ready(robot1, 1) && ready(robot2, 2))
        return true;
    out << "The robots are not set: call SetRobots before planning.\n";
    return false;
}

bool checkGantrySpeed(float gantrySpeed, std::ostream& out)
{
    // NaN fails the first comparison; isfinite is there for infinity.
    if (gantrySpeed > 0.0f && std::isfinite(gantrySpeed))
        return true;
    out << "The gantry speed is not set: call SetGantrySpeed with a speed above 0 before planning.\n";
    return false;
}

bool checkSeams(const SeamSet& seams, std::ostream& out)
{
    if (seams.count > 0)
        return true;
    out << "No seams to plan.\n";
    return false;
}

} // namespace ordavan
