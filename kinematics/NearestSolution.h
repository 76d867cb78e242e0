#pragma once

#include "kinematics/TRobotSpaceModelBase.h"

namespace artiko {

// Index of the solution closest to ref: the least sum of squared joint
// differences, each reduced by whole turns; the earlier solution wins a tie.
// The list must not be empty.
uint32_t NearestSolutionIndex(const TSolutionList& solutions, const TPoint6D& ref);

// The solution with each joint moved by whole turns towards ref.
TPoint6D TurnedTowards(const TPoint6D& solution, const TPoint6D& ref);

} // namespace artiko
