// Conversions between torch frames: flange and tool centre point, frames
// from axes, push and self-rotation, the frame at a corner of two seams.
#include <cmath>

#include "kinematics/Artiko.h"
#include "kinematics/KinematicsErrors.h"
#include "kinematics/PoseMath.h"

namespace artiko {
namespace {

Vec3 ToVec(const double d[3])
{
    return {d[0], d[1], d[2]};
}

TMatrix3x4 RotationOfEuler(const double euler[3])
{
    return PoseToMatrix(TPoint6D {{0, 0, 0, euler[0], euler[1], euler[2]}});
}

TMatrix3x4 FromColumns(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& origin)
{
    const double values[12] = {x[0], y[0], z[0], origin[0], x[1], y[1], z[1], origin[1], x[2], y[2], z[2], origin[2]};
    return TMatrix3x4(values);
}

Vec3 Negated(const Vec3& v)
{
    return {-v[0], -v[1], -v[2]};
}

} // namespace
} // namespace artiko

using artiko::AxisAngleMatrix;
using artiko::Cross;
using artiko::Dot;
using artiko::FromColumns;
using artiko::MatrixToPose;
using artiko::Negated;
using artiko::NormalizedOrSame;
using artiko::PoseToMatrix;
using artiko::RotationOfEuler;
using artiko::RotationZ;
using artiko::SafeAcos;
using artiko::TMatrix3x4;
using artiko::ToVec;
using artiko::TPoint6D;
using artiko::Vec3;

extern "C" {

void EndTCP_To_FlangeTCP(const double endPose[6], const double tcp[6], double out[6])
{
    TMatrix3x4 tcpInv = PoseToMatrix(TPoint6D::FromArray(tcp));
    tcpInv.Invert();
    MatrixToPose(PoseToMatrix(TPoint6D::FromArray(endPose)) * tcpInv).CopyTo(out);
}

void FlangeTCP_To_EndTCP(const double flangePose[6], const double tcp[6], double out[6])
{
    MatrixToPose(PoseToMatrix(TPoint6D::FromArray(flangePose)) * PoseToMatrix(TPoint6D::FromArray(tcp))).CopyTo(out);
}

// Columns x, y = z x x, z; x is not made perpendicular to z.
void CalcMatByXZ(const double x[3], const double z[3], const double origin[3], double out[12])
{
    const Vec3 xn = NormalizedOrSame(ToVec(x));
    const Vec3 zn = NormalizedOrSame(ToVec(z));
    const Vec3 yn = NormalizedOrSame(Cross(zn, xn));
    FromColumns(xn, yn, zn, ToVec(origin)).CopyTo(out);
}

void CalcEuleAngByNormVec(const double n[3], double out[3])
{
    const double rx = std::atan2(-n[1], n[2]);
    const double ry = std::fabs(n[1]) <= std::fabs(n[2]) ? std::atan2(n[0], n[2] / std::cos(rx))
                                                         : std::atan2(n[0], -n[1] / std::sin(rx));
    out[0] = rx;
    out[1] = ry;
    out[2] = 0;
}

TPoint9D AdjustPushAndSelfRotate(TPoint9D pose, const double dir[3], double pushAngle, double selfAngle)
{
    const TMatrix3x4 r = PoseToMatrix(TPoint6D {{0, 0, 0, pose.rx, pose.ry, pose.rz}});
    const Vec3 pushAxis = Cross(r.Column(2), ToVec(dir));
    const TPoint6D adjusted = MatrixToPose(AxisAngleMatrix(pushAxis, pushAngle) * r * RotationZ(selfAngle));
    pose.rx = adjusted.v[3];
    pose.ry = adjusted.v[4];
    pose.rz = adjusted.v[5];
    return pose;
}

// Torch A is tilted in its own plane (torch axis and seam) onto the line m
// common to both planes, torch B turned onto m; the corner frame has z = m
// and x halfway between the two torches' x axes.
TPoint3D GetCornerEul(const double eulerA[3], const double eulerB[3], const double dirA[3], const double dirB[3],
    double* tiltA, double* spinA)
{
    const TMatrix3x4 ra = RotationOfEuler(eulerA), rb = RotationOfEuler(eulerB);
    const Vec3 za = ra.Column(2), zb = rb.Column(2);
    const Vec3 na = Cross(za, ToVec(dirA)), nb = Cross(zb, ToVec(dirB));
    Vec3 m = NormalizedOrSame(Cross(na, nb));
    if (!(Dot(m, m) > 0))
        throw artiko::KinematicsErrors::VectorNormalizeFailed; // a seam along its torch, or one plane
    if (Dot(za, m) <= 0)
        m = Negated(m);

    double tilt = SafeAcos(Dot(za, m));
    if (Dot(Cross(za, m), na) <= 0)
        tilt = -tilt;
    if (tiltA)
        *tiltA = tilt;
    const TMatrix3x4 raTilted = AxisAngleMatrix(na, tilt) * ra;

    // zB and m both lie in the plane normal to nB, so nB (oriented by zB x m)
    // is the turning axis; it stays defined when zB already lies on m.
    const Vec3 turnAxis = Dot(Cross(zb, m), nb) < 0 ? Negated(nb) : nb;
    const TMatrix3x4 rbTurned = AxisAngleMatrix(turnAxis, SafeAcos(Dot(zb, m))) * rb;

    const Vec3 xa = raTilted.Column(0), xb = rbTurned.Column(0);
    const Vec3 x = NormalizedOrSame({xa[0] + xb[0], xa[1] + xb[1], xa[2] + xb[2]});
    const TPoint6D corner = MatrixToPose(FromColumns(x, Cross(m, x), m, {0, 0, 0}));

    double spin = SafeAcos(Dot(xa, x));
    if (Dot(Cross(xa, x), m) < 0)
        spin = -spin;
    if (spinA)
        *spinA = spin;
    return TPoint3D {corner.v[3], corner.v[4], corner.v[5]};
}

} // extern "C"
