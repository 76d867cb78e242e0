#pragma once

#include <string>
#include <vector>

// Names of the robot cell's joints, axes, frames and bench kinds. Each
// translation unit that includes this header has its own copies.

static const std::vector<std::string> G_ArmJointNames
    = {"ARM_J0", "ARM_J1", "ARM_J2", "ARM_J3", "ARM_J4", "ARM_J5", "ARM_J6"};
// Z before Y, as the gantry drives are numbered.
static const std::vector<std::string> G_GantryAxisNames
    = {"Gantry_X1", "Gantry_Z1", "Gantry_Y1", "Gantry_X2", "Gantry_Z2"};
// Base to tool.
static const std::vector<std::string> G_RobotFrameNames
    = {"Pedestal", "ARM_J0", "ARM_J1", "ARM_J2", "ARM_J3", "ARM_J4", "ARM_J5", "ARM_J6", "Tool"};

static const std::string G_Workbench0 = "Workbench0";
static const std::string G_Workbench1 = "Workbench1";
static const std::string G_Fixed = "Fixed";
// Bench axes; a seam's bench state keeps its rotations about Y and Z
// (radians) under G_AxisY1 and G_AxisZ1.
static const std::string G_AxisX1 = "axisX1";
static const std::string G_AxisY1 = "axisY1";
static const std::string G_AxisZ1 = "axisZ1";
static const std::string G_SquareWorkbench = "SquareWorkbench";
static const std::string G_RZ = "RZ";
static const std::string G_RYRZ = "RYRZ";
static const std::string G_Version = "Version";
static const std::string G_Context = "Context";
static const std::string G_Workpieces = "Workpieces";
