/*
 * Tries many torch orientations at one fixed position and gathers the arm solutions of all that
 * can be reached. The safe-point and cone searches generate tool axis directions, which
 * AxisToCandidate turns into poses; the pitch search builds full poses itself. Either way each
 * candidate goes through SolveCandidate, and results keep candidate order, with the untilted one
 * first.
 */
#include "kinematics/OrientationSearch.h"

#include <cmath>

#include "kinematics/KinematicsErrors.h"

namespace artiko {

namespace {

constexpr uint32_t kResultCapacity = 60;

Vec3 RotationOf(const TMatrix3x4& rt, double x, double y, double z)
{
    const double d[3] = {x, y, z};
    return rt.Rotate(d);
}

// Stores a direction in the position slots of a TPoint6D so that the solution list type can carry
// it; SolveAxes reads just those three values back.
void PushDirection(TSolutionList& list, const Vec3& d)
{
    list.PushBack(TPoint6D {{d[0], d[1], d[2], 0, 0, 0}});
}

// Appends the candidate's solutions; joint 1 without solution skips it.
void SolveCandidate(const TRobotSpaceModelBase& model, const TPoint6D& candidate, TSolutionList& result)
{
    std::unique_ptr<TSolutionList> solutions;
    try {
        solutions = model.Inverse(candidate);
    } catch (const char* error) {
        // Compares addresses, not text, which works because each error text is a single array
        // across the library. Any other error ends the whole search.
        if (error != KinematicsErrors::NoJoint1Solution)
            throw;
        return;
    }
    for (uint32_t i = 0; i < solutions->Count(); ++i)
        result.PushBack(solutions->GetAt(i));
}

std::unique_ptr<TSolutionList> SolveAxes(
    const TRobotSpaceModelBase& model, const TPoint6D& pose, const TSolutionList& directions)
{
    auto result = std::make_unique<TSolutionList>(kResultCapacity);
    for (uint32_t i = 0; i < directions.Count(); ++i) {
        const TPoint6D d = directions.GetAt(i);
        SolveCandidate(model, AxisToCandidate({d.v[0], d.v[1], d.v[2]}, pose), *result);
    }
    return result;
}

// 0, -2, 2, -4, 4, ..., -10, 10 degrees, in radians.
double PitchStep(int k)
{
    // Odd k gives -2 and even k gives 2, multiplied by (k + 1) / 2 in integer division: k = 3
    // gives -2 * 2 = -4 degrees, k = 4 gives 2 * 2 = 4.
    const int sign = ((k + 1) % 2) * 4 - 2;
    return sign * ((k + 1) / 2) * kPi / 180;
}

} // namespace

TPoint6D AxisToCandidate(const Vec3& d, const TPoint6D& p)
{
    double rx = 0, ry = 0;
    // With the axis along x, rx has no influence on it and atan2 would work on noise, so rx stays
    // 0 and ry becomes plus or minus a quarter turn.
    if (std::fabs(d[1]) < 1e-6 && std::fabs(d[2]) < 1e-6) {
        ry = SafeAsin(d[0]);
    } else {
        // Under Rx * Ry * Rz the tool axis is (sin ry, -sin rx cos ry, cos rx cos ry), which is
        // solved here with cos ry taken as positive. For d = (0, -0.5, 0.866), rx is 30 degrees
        // and ry is 0. The axis says nothing about rz, so the pose's own is kept.
        rx = std::atan2(-d[1], d[2]);
        ry = std::atan2(d[0], std::cos(rx) * d[2] - std::sin(rx) * d[1]);
    }
    return TPoint6D {{p.v[0], p.v[1], p.v[2], rx, ry, p.v[5]}};
}

std::unique_ptr<TSolutionList> SafePointDirections(const TMatrix3x4& rt)
{
    // One centre direction plus 3 rings of 12, tilted 15, 30 and 45 degrees from the tool axis.
    auto directions = std::make_unique<TSolutionList>(37);
    PushDirection(*directions, RotationOf(rt, 0, 0, 1));
    for (int i = 1; i <= 3; ++i) {
        const double tilt = i * kPi / 12;
        for (int j = 0; j < 12; ++j) {
            const double az = j * kPi / 6;
            PushDirection(*directions,
                RotationOf(rt, std::cos(az) * std::sin(tilt), std::sin(az) * std::sin(tilt), std::cos(tilt)));
        }
    }
    return directions;
}

std::unique_ptr<TSolutionList> ConeDirections(const TMatrix3x4& rt, double coneAngle)
{
    // The axis itself plus 12 directions around it. A coneAngle of 0 yields the same direction 13
    // times, and the repeated solutions are not filtered out.
    auto directions = std::make_unique<TSolutionList>(13);
    PushDirection(*directions, RotationOf(rt, 0, 0, 1));
    for (int j = 0; j < 12; ++j) {
        const double az = j * kPi / 6;
        PushDirection(*directions,
            RotationOf(
                rt, std::cos(az) * std::sin(coneAngle), std::sin(az) * std::sin(coneAngle), std::cos(coneAngle)));
    }
    return directions;
}

std::unique_ptr<TSolutionList> PitchCandidates(const TPoint6D& pose, const double dir[3])
{
    const TMatrix3x4 target = PoseToMatrix(pose);
    const Vec3 axis = Cross(RotationOf(target, 0, 0, 1), {dir[0], dir[1], dir[2]});
    TMatrix3x4 rt = target;
    // The tilt is multiplied from the left and would swing the position about the origin too, so
    // it is cleared here and each candidate gets the pose's position back.
    rt.v[3] = rt.v[7] = rt.v[11] = 0;

    // 11 tilts by 11 spins. At up to 8 solutions each this makes 968, exactly
    // ARTIKO_MAX_SOLUTIONS; with more steps CopySolutions could cut off the tail.
    auto candidates = std::make_unique<TSolutionList>(121);
    for (int i = 0; i <= 10; ++i) {
        const TMatrix3x4 tilted = AxisAngleMatrix(axis, PitchStep(i)) * rt;
        for (int j = 0; j <= 10; ++j) {
            // Multiplying from the right spins the torch about its own, already tilted z axis.
            TPoint6D candidate = MatrixToPose(tilted * RotationZ(PitchStep(j)));
            candidate.v[0] = pose.v[0];
            candidate.v[1] = pose.v[1];
            candidate.v[2] = pose.v[2];
            candidates->PushBack(candidate);
        }
    }
    return candidates;
}

std::unique_ptr<TSolutionList> SafePointSearch(const TRobotSpaceModelBase& model, const TPoint6D& pose)
{
    return SolveAxes(model, pose, *SafePointDirections(PoseToMatrix(pose)));
}

std::unique_ptr<TSolutionList> ConeSearch(const TRobotSpaceModelBase& model, const TPoint6D& pose, double coneAngle)
{
    return SolveAxes(model, pose, *ConeDirections(PoseToMatrix(pose), coneAngle));
}

std::unique_ptr<TSolutionList> PitchSearch(const TRobotSpaceModelBase& model, const TPoint6D& pose, const double dir[3])
{
    const auto candidates = PitchCandidates(pose, dir);
    auto result = std::make_unique<TSolutionList>(kResultCapacity);
    for (uint32_t i = 0; i < candidates->Count(); ++i)
        SolveCandidate(model, candidates->GetAt(i), *result);
    return result;
}

} // namespace artiko
