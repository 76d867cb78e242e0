#pragma once

#include "kinematics/Artiko.h"
#include "kinematics/TRobotSpaceModelBase.h"

namespace artiko {

// Steps the arm exports share.

TPoint6D PoseOf(const TPoint9D& p);
TPoint9D WithPose(TPoint9D p, const TPoint6D& pose);

// The caller's parameters; throws "robot parameters missing" for null.
const TRobotParams& RequireParams(const TRobotParams* params);

// Writes the tool and the parameters into the process-wide arm model.
void PrepareArmModel(const TPoint9D& tool, const TRobotParams* params);

// The tool with its centre point moved by wireLength along its own z axis.
TPoint9D WithWireLength(const TPoint9D& tool, double wireLength);

// Copies the solutions into out: 0, or -1 with out untouched when there are
// none.
int CopySolutions(const TSolutionList& solutions, TAllMcsResult* out);

// A world target of the arm on three linear axes, moved into the arm's base
// frame: the axis values e1..e3 taken off, then the base pose undone.
TPoint9D WorldToBase(const TPoint9D& target, const double basePose[6]);

} // namespace artiko
