#include "kinematics/TMoxenRobotModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kinematics/KinematicsErrors.h"
#include "kinematics/PoseMath.h"

namespace artiko {

TMoxenRobotModel G_RobotModel;

namespace {

// The links of the chain are products of a translation, a quarter turn
// about x and a turn about z. Applying them to the chain factor by factor
// works on the columns that change only, and keeps the quarter turns exact.

// a = a * T(tx, ty, 0)
void Translate(TMatrix3x4& a, double tx, double ty)
{
    for (int r = 0; r < 3; ++r)
        a.v[4 * r + 3] += a.v[4 * r] * tx + a.v[4 * r + 1] * ty;
}

// a = a * Rx(-90 deg): columns (c0, c1, c2) become (c0, -c2, c1).
void TurnXDown(TMatrix3x4& a)
{
    for (int r = 0; r < 3; ++r) {
        const double c1 = a.v[4 * r + 1];
        a.v[4 * r + 1] = -a.v[4 * r + 2];
        a.v[4 * r + 2] = c1;
    }
}

// a = a * Rx(+90 deg): columns (c0, c1, c2) become (c0, c2, -c1).
void TurnXUp(TMatrix3x4& a)
{
    for (int r = 0; r < 3; ++r) {
        const double c1 = a.v[4 * r + 1];
        a.v[4 * r + 1] = a.v[4 * r + 2];
        a.v[4 * r + 2] = -c1;
    }
}

// a = a * Rz(q)
void TurnZ(TMatrix3x4& a, double q)
{
    const double c = std::cos(q), s = std::sin(q);
    for (int r = 0; r < 3; ++r) {
        const double c0 = a.v[4 * r], c1 = a.v[4 * r + 1];
        a.v[4 * r] = c * c0 + s * c1;
        a.v[4 * r + 1] = c * c1 - s * c0;
    }
}

TMatrix3x4 Rows(double r00, double r01, double r02, double tx, double r10, double r11, double r12, double ty,
    double r20, double r21, double r22, double tz)
{
    const double values[12] = {r00, r01, r02, tx, r10, r11, r12, ty, r20, r21, r22, tz};
    return TMatrix3x4(values);
}

// The wrist is taken as singular only where it is singular to machine
// precision: forcing joint 4 to 0 at a wrist that still turns (|sin q5| of
// 1e-3, say) would return solutions that miss their target.
constexpr double kWristSingular = 1e-12;

} // namespace

void TMoxenRobotModel::Init()
{
    params = TRobotParams {78.6013, 0.0464, 341.097, 448.518, 80.0627, 427.78, 98.0679, 0, 0};
    const double offsets[6] = {kPi / 2, -kPi / 2, 0, 0, 0, 0};
    std::copy(offsets, offsets + 6, jointOffset);
    baseFrame = Rows(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0);
    baseFrameInv = Rows(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0);
    flangeFrame = Rows(0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0);
    toolMatrix = TMatrix3x4();
    toolMatrixInv = TMatrix3x4();
    toolThenFlange = flangeFrame;
    toolFromPose = false;
}

void TMoxenRobotModel::SetTool(const TMatrix3x4& m)
{
    TMatrix3x4 inverse = m;
    inverse.Invert();
    toolMatrix = m;
    toolMatrixInv = inverse;
    toolThenFlange = m * flangeFrame;
    toolFromPose = false;
}

void TMoxenRobotModel::SetToolPose(const TPoint6D& tool)
{
    // Bitwise: -0.0 and 0.0 may end in angles of -pi and pi.
    if (toolFromPose && std::memcmp(tool.v, toolPose.v, sizeof tool.v) == 0)
        return;
    SetTool(ToolMatrix(tool));
    toolPose = tool;
    toolFromPose = true;
}

TMatrix3x4 TMoxenRobotModel::ToolMatrix(const TPoint6D& tool) const
{
    return flangeFrame * PoseToMatrix(tool) * flangeFrame;
}

TPoint6D TMoxenRobotModel::Forward(const TPoint6D& joints) const
{
    double q[6];
    for (int k = 0; k < 5; ++k)
        q[k] = joints.v[k] + jointOffset[k];
    q[5] = joints.v[5] + jointOffset[5] + params.p8 * q[4];
    return ForwardChain(q);
}

TPoint6D TMoxenRobotModel::ForwardChain(const double q[6]) const
{
    const TRobotParams& p = params;
    // M1 = Rz(q1) T(p0)
    TMatrix3x4 a = RotationZ(q[0]);
    Translate(a, p.p0, 0);
    // M2 = T(0, p1) Rx(-90) Rz(q2)
    Translate(a, 0, p.p1);
    TurnXDown(a);
    TurnZ(a, q[1]);
    // M3 = T(p3, 0) Rz(q3)
    Translate(a, p.p3, 0);
    TurnZ(a, q[2]);
    // M4 = T(p4, p5) Rx(-90) Rz(q4)
    Translate(a, p.p4, p.p5);
    TurnXDown(a);
    TurnZ(a, q[3]);
    // M5 = Rx(+90) Rz(q5)
    TurnXUp(a);
    TurnZ(a, q[4]);
    // M6 = T(0, p6 + p7) Rx(-90) Rz(q6)
    Translate(a, 0, p.p6 + p.p7);
    TurnXDown(a);
    TurnZ(a, q[5]);
    a.Multiply(toolThenFlange);
    a.v[11] += p.p2; // the flange rotation leaves the translation as it is
    TMatrix3x4 pose = baseFrameInv;
    pose.Multiply(a);
    return MatrixToPose(pose);
}

std::unique_ptr<TSolutionList> TMoxenRobotModel::Inverse(const TPoint6D& pose) const
{
    TMatrix3x4 w = baseFrame;
    w.Multiply(PoseToMatrix(pose));
    w.Multiply(flangeFrame);
    w.v[11] -= params.p2;
    w.Multiply(toolMatrixInv);
    w.Multiply(Translation(0, 0, -params.p6)); // p7 belongs to the forward chain only

    const double wx = w.v[3], wy = w.v[7], p1 = params.p1;
    const double d = wx * wx + wy * wy - p1 * p1;
    if (d < 0)
        throw KinematicsErrors::NoJoint1Solution;
    const double a = std::atan2(p1, std::sqrt(d));
    const double b = std::atan2(wy, wx);
    const double front = b - a;
    const double back = b + a - kPi;

    ModelSolutions model;
    SolveArmAndWrist(front, 1, w, model);
    SolveArmAndWrist(front, -1, w, model);
    SolveArmAndWrist(back, 1, w, model);
    SolveArmAndWrist(back, -1, w, model);
    const int armSolutions = model.count;
    for (int i = 0; i < armSolutions; ++i) {
        const TPoint6D& s = model.q[i];
        model.q[model.count++] = TPoint6D {{s.v[0], s.v[1], s.v[2], NormalizeAngle(s.v[3] + kPi),
            NormalizeAngle(-s.v[4]), NormalizeAngle(s.v[5] + kPi)}};
    }

    auto solutions = std::make_unique<TSolutionList>(8);
    for (int i = 0; i < model.count; ++i) {
        const TPoint6D& q = model.q[i];
        TPoint6D j;
        for (int k = 0; k < 5; ++k)
            j.v[k] = q.v[k] - jointOffset[k];
        j.v[5] = q.v[5] - jointOffset[5] - params.p8 * j.v[4];
        solutions->PushBack(j);
    }
    return solutions;
}

void TMoxenRobotModel::SolveArmAndWrist(double theta1, double elbowSign, const TMatrix3x4& w, ModelSolutions& out) const
{
    const TRobotParams& p = params;
    const double wx = w.v[3], wy = w.v[7], wz = w.v[11];
    const double r00 = w.v[0], r10 = w.v[4], r20 = w.v[8];
    const double r02 = w.v[2], r12 = w.v[6], r22 = w.v[10];

    const double c1 = std::cos(theta1), s1 = std::sin(theta1);
    const double r = c1 * wx + s1 * wy - p.p0;
    const double h = wz;
    const double k = (r * r + h * h - (p.p3 * p.p3 + p.p4 * p.p4 + p.p5 * p.p5)) / (2 * p.p3);
    const double e = p.p4 * p.p4 + p.p5 * p.p5 - k * k;
    if (!(e > 0))
        return;

    const double theta3 = std::atan2(p.p4, p.p5) - std::atan2(k, elbowSign * std::sqrt(e));
    const double c3 = std::cos(theta3), s3 = std::sin(theta3);
    const double u = -(p.p4 + p.p3 * c3), v = p.p3 * s3 - p.p5;
    const double theta23 = std::atan2(u * h + r * v, h * v - u * r);
    const double theta2 = theta23 - theta3;
    const double c23 = std::cos(theta23), s23 = std::sin(theta23);

    const double sWrist = r12 * c1 - r02 * s1;
    const double zWrist = -c23 * (r02 * c1 + r12 * s1) + s23 * r22;
    const bool singular = std::fabs(sWrist) < kWristSingular && std::fabs(zWrist) < kWristSingular;
    const double theta4 = singular ? 0.0 : std::atan2(sWrist, zWrist);
    const double c4 = std::cos(theta4), s4 = std::sin(theta4);

    const double theta5
        = std::atan2(-((c1 * c23 * c4 + s1 * s4) * r02 + (s1 * c23 * c4 - c1 * s4) * r12 - s23 * c4 * r22),
            -c1 * s23 * r02 - s1 * s23 * r12 - c23 * r22);
    const double c5 = std::cos(theta5), s5 = std::sin(theta5);
    const double theta6
        = std::atan2(-(c1 * c23 * s4 - s1 * c4) * r00 - (s1 * c23 * s4 + c1 * c4) * r10 + s23 * s4 * r20,
            ((c1 * c23 * c4 + s1 * s4) * c5 - c1 * s23 * s5) * r00
                + ((s1 * c23 * c4 - c1 * s4) * c5 - s1 * s23 * s5) * r10 - (s23 * c4 * c5 + c23 * s5) * r20);

    out.q[out.count++] = TPoint6D {{NormalizeAngle(theta1), NormalizeAngle(theta2), NormalizeAngle(theta3),
        NormalizeAngle(theta4), NormalizeAngle(theta5), NormalizeAngle(theta6)}};
}

} // namespace artiko
