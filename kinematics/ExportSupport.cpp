/*
 * Converts between the exported structs and the internal poses, and prepares the shared arm model
 * for a solve. PrepareArmModel must run before the model is used, while WithWireLength and
 * WorldToBase adjust the tool or target beforehand without touching the model.
 */
#include "kinematics/ExportSupport.h"

#include <algorithm>

#include "kinematics/KinematicsErrors.h"
#include "kinematics/PoseMath.h"
#include "kinematics/TMoxenRobotModel.h"

namespace artiko {

TPoint6D PoseOf(const TPoint9D& p)
{
    return TPoint6D {{p.x, p.y, p.z, p.rx, p.ry, p.rz}};
}

TPoint9D WithPose(TPoint9D p, const TPoint6D& pose)
{
    p.x = pose.v[0];
    p.y = pose.v[1];
    p.z = pose.v[2];
    p.rx = pose.v[3];
    p.ry = pose.v[4];
    p.rz = pose.v[5];
    return p;
}

const TRobotParams& RequireParams(const TRobotParams* params)
{
    if (params == nullptr)
        throw KinematicsErrors::MissingParams;
    return *params;
}

void PrepareArmModel(const TPoint9D& tool, const TRobotParams* params)
{
    // Checked first so that null parameters throw while the model still holds its previous tool
    // and parameters together.
    const TRobotParams& checked = RequireParams(params);
    G_RobotModel.SetToolPose(PoseOf(tool));
    G_RobotModel.SetParams(checked);
}

TPoint9D WithWireLength(const TPoint9D& tool, double wireLength)
{
    return WithPose(tool, OffsetAlongToolZ(PoseOf(tool), wireLength));
}

int CopySolutions(const TSolutionList& solutions, TAllMcsResult* out)
{
    const uint32_t n = std::min<uint32_t>(solutions.Count(), ARTIKO_MAX_SOLUTIONS);
    if (n == 0)
        return -1;
    out->count = n;
    for (uint32_t i = 0; i < n; ++i)
        solutions.GetAt(i).CopyTo(out->solutions[i]);
    return 0;
}

TPoint9D WorldToBase(const TPoint9D& target, const double basePose[6])
{
    // The axis values come off in world coordinates, so this must precede the inverse base
    // transform. The returned point still carries e1..e3; taking them off again would shift it
    // twice.
    const TPoint6D onAxes {
        {target.x - target.e1, target.y - target.e2, target.z - target.e3, target.rx, target.ry, target.rz}};
    TMatrix3x4 base = PoseToMatrix(TPoint6D::FromArray(basePose));
    base.Invert();
    return WithPose(target, MatrixToPose(base * PoseToMatrix(onAxes)));
}

} // namespace artiko
