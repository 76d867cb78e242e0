#pragma once

#include "kinematics/PoseMath.h"
#include "kinematics/TRobotSpaceModelBase.h"

namespace artiko {

// Searches over torch orientations near a target pose at the same point.
// Each builds candidate poses in a fixed order and returns every inverse
// solution of every candidate, in candidate order; a candidate whose joint 1
// has no solution is skipped.

// The candidate whose torch (z) axis is d, at p's position and with p's rz.
TPoint6D AxisToCandidate(const Vec3& d, const TPoint6D& p);

// The target's own axis, then tilts of 15, 30 and 45 degrees (outer) at
// azimuths 0..330 degrees in steps of 30 (inner): 37 directions, each stored
// as (dx, dy, dz, 0, 0, 0).
std::unique_ptr<TSolutionList> SafePointDirections(const TMatrix3x4& rt);
// The target's own axis, then 12 azimuths on the cone of the half-angle.
std::unique_ptr<TSolutionList> ConeDirections(const TMatrix3x4& rt, double coneAngle);
// 121 poses: the tilt about zt x dir (outer) and the spin about the torch
// axis (inner), each over 0, -2, 2, ..., -10, 10 degrees. Throws "vector
// normalize failed!" when dir is parallel to the torch axis or zero.
std::unique_ptr<TSolutionList> PitchCandidates(const TPoint6D& pose, const double dir[3]);

std::unique_ptr<TSolutionList> SafePointSearch(const TRobotSpaceModelBase& model, const TPoint6D& pose);
std::unique_ptr<TSolutionList> ConeSearch(const TRobotSpaceModelBase& model, const TPoint6D& pose, double coneAngle);
std::unique_ptr<TSolutionList> PitchSearch(
    const TRobotSpaceModelBase& model, const TPoint6D& pose, const double dir[3]);

} // namespace artiko
