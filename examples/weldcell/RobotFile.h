#pragma once

#include <array>
#include <string>

#include "kinematics/Artiko.h"

// The robot cell of a robot file (JSON, see robot.json beside the program):
// a six-axis arm carried by three linear gantry axes, and the settings of
// the planner's two gantry robots. Lengths in millimetres; the file gives
// angles in degrees, held here in radians.
struct GantryAxis {
    std::string name;
    double min = 0.0, max = 0.0;
};

struct PlannerRobots {
    // The robots' home point and the second point that spans their home
    // range across the gantry (taskplan/IExport.h, SetRobots).
    std::array<double, 3> home {};
    std::array<double, 3> homeSpan {};
    // Near and far limit, in y from the gantry line, of the band a robot
    // welds in while the gantry stands.
    double clearanceNear = 0.0, clearanceFar = 0.0;
    double gantrySpeed = 0.0;
};

struct RobotCell {
    std::string name;
    TRobotParams arm {};
    // Torch centre point on the flange, z along the torch to the wire tip.
    TPoint9D tool {};
    // The arm's base in the world with the gantry axes at zero: x, y, z,
    // rx, ry, rz (R = Rx * Ry * Rz).
    std::array<double, 6> base {};
    // Joints the first pose of a seam is solved nearest to.
    std::array<double, 6> homeJoints {};
    // The gantry's X, Y and Z travel: the axis values move the base along
    // the world axes.
    std::array<GantryAxis, 3> axes;
    // Where the gantry puts the torch point relative to the arm's base
    // (world axes) when it can: the middle of the arm's comfortable reach.
    std::array<double, 3> tcpFromBase {};
    PlannerRobots planner;
};

// Reads and checks a robot file. InputError, one line naming the file and
// the first key that is missing or wrong, for anything else than a complete
// robot cell of finite numbers (axis ranges with min <= max, positive
// speeds and clearances with near < far).
RobotCell readRobotFile(const std::string& path);
