#include "Reachability.h"

#include <gp_Mat.hxx>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The kinematics' rotation of Euler angles: R = Rx(rx) * Ry(ry) * Rz(rz),
// the convention LocEuler shares.
gp_Mat rotation(double rx, double ry, double rz)
{
    gp_Mat x, y, z;
    x.SetRotation(gp_XYZ(1, 0, 0), rx);
    y.SetRotation(gp_XYZ(0, 1, 0), ry);
    z.SetRotation(gp_XYZ(0, 0, 1), rz);
    return x * y * z;
}

// Gantry axis values that bring the base to `tcpFromBase` behind the pose.
std::array<double, 3> gantryFor(const RobotCell& robot, const LocEuler& pose)
{
    const double target[3] = {pose.loc.X(), pose.loc.Y(), pose.loc.Z()};
    std::array<double, 3> axes {};
    for (int i = 0; i < 3; ++i)
        axes[i] = std::clamp(target[i] - robot.base[i] - robot.tcpFromBase[i], robot.axes[i].min, robot.axes[i].max);
    return axes;
}

// A work-path pose as the target of the gantry-carried arm: the world pose
// as it stands, since both use z along the torch and the same Euler angles,
// with the gantry axis values as e1..e3.
TPoint9D targetOf(const LocEuler& pose, const std::array<double, 3>& gantry)
{
    return {pose.loc.X(), pose.loc.Y(), pose.loc.Z(), pose.euler.X(), pose.euler.Y(), pose.euler.Z(), gantry[0],
        gantry[1], gantry[2]};
}

bool reproduces(const RobotCell& robot, const double joints[6], const TPoint9D& target)
{
    const double all[9]
        = {joints[0], joints[1], joints[2], joints[3], joints[4], joints[5], target.e1, target.e2, target.e3};
    double pose[6] = {0, 0, 0, 0, 0, 0};
    kinematics9_Forward_zelRobot(all, robot.tool, pose, &robot.arm, robot.base.data());
    const double dx = pose[0] - target.x, dy = pose[1] - target.y, dz = pose[2] - target.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.01)
        return false;
    const gp_Mat got = rotation(pose[3], pose[4], pose[5]);
    const gp_Mat want = rotation(target.rx, target.ry, target.rz);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            if (std::abs(got(r, c) - want(r, c)) > 1e-6)
                return false;
    return true;
}

// The nearest solution to `reference`, written there; false when the arm
// has none (the library throws a fixed text for some unreachable targets).
bool solveNearest(const RobotCell& robot, const TPoint9D& target, std::array<double, 6>& reference)
{
    double joints[6] = {0, 0, 0, 0, 0, 0};
    try {
        if (kinematics9_Inverse_zelRobot(target, robot.tool, reference.data(), joints, &robot.arm, robot.base.data())
            != 0)
            return false;
    } catch (const char*) {
        return false;
    }
    if (!reproduces(robot, joints, target))
        return false;
    std::copy(joints, joints + 6, reference.begin());
    return true;
}

} // namespace

std::vector<SeamReach> checkReach(const RobotCell& robot, const std::vector<SeamPoses>& seams)
{
    std::vector<SeamReach> result;
    for (const SeamPoses& seam : seams) {
        SeamReach reach {seam.name, seam.poses.size(), 0};
        std::array<double, 6> reference = robot.homeJoints;
        for (const LocEuler& pose : seam.poses)
            if (solveNearest(robot, targetOf(pose, gantryFor(robot, pose)), reference))
                ++reach.reachable;
        result.push_back(reach);
    }
    return result;
}
