// Two-axis workpiece positioner: forward rotation and the angles back.
#include <cmath>

#include "kinematics/Artiko.h"
#include "kinematics/PoseMath.h"

namespace artiko {
namespace {

// Below this residual rotation about x a YZ or ZY decomposition counts as
// exact. The value is kept as hosts have tuned to it.
constexpr double kResidualX = 0.05729577951308232;

// Rotation by angle about the line through point along dir.
TMatrix3x4 RotationAboutLine(const double axis[6], double angle)
{
    return Translation(axis[0], axis[1], axis[2]) * AxisAngleMatrix(axis + 3, angle)
        * Translation(-axis[0], -axis[1], -axis[2]);
}

struct Quaternion {
    double w, x, y, z;
};

// Unit quaternion of a rotation block, from its largest diagonal term.
Quaternion QuaternionOf(const TMatrix3x4& m)
{
    const double* r = m.v;
    const double r00 = r[0], r01 = r[1], r02 = r[2];
    const double r10 = r[4], r11 = r[5], r12 = r[6];
    const double r20 = r[8], r21 = r[9], r22 = r[10];
    const double t[4] = {1 + r00 + r11 + r22, 1 + r00 - r11 - r22, 1 - r00 + r11 - r22, 1 - r00 - r11 + r22};
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (t[i] > t[largest])
            largest = i;
    const double s = std::sqrt(t[largest]) / 2, f = 0.25 / s;
    switch (largest) {
    case 0:
        return {s, (r21 - r12) * f, (r02 - r20) * f, (r10 - r01) * f};
    case 1:
        return {(r21 - r12) * f, s, (r01 + r10) * f, (r20 + r02) * f};
    case 2:
        return {(r02 - r20) * f, (r01 + r10) * f, s, (r21 + r12) * f};
    default:
        return {(r10 - r01) * f, (r20 + r02) * f, (r21 + r12) * f, s};
    }
}

bool RotationsMatch(const TMatrix3x4& a, const TMatrix3x4& b)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (std::fabs(a.v[4 * row + col] - b.v[4 * row + col]) > 1e-6)
                return false;
    return true;
}

} // namespace
} // namespace artiko

using artiko::AxisAngleMatrix;
using artiko::Cross;
using artiko::Dot;
using artiko::kResidualX;
using artiko::MatrixToPose;
using artiko::Quaternion;
using artiko::QuaternionOf;
using artiko::RotationAboutLine;
using artiko::RotationsMatch;
using artiko::TMatrix3x4;
using artiko::TPoint6D;
using artiko::Vec3;

extern "C" {

void Positioner_Forward(const double axis1[6], double angle1, const double axis2[6], double angle2, double out[12])
{
    (RotationAboutLine(axis2, angle2) * RotationAboutLine(axis1, angle1)).CopyTo(out);
}

// Solves R = Rot(b, out[1]) * Rot(a, out[0]) through the quaternion of R,
// written in the basis b, a, n = b x a.
bool Positioner_Inverse(const double m[12], const double axis1Dir[3], const double axis2Dir[3], double out[2])
{
    const Vec3 a {axis1Dir[0], axis1Dir[1], axis1Dir[2]};
    const Vec3 b {axis2Dir[0], axis2Dir[1], axis2Dir[2]};
    const Vec3 n = Cross(b, a);
    if (std::sqrt(Dot(n, n)) < 0.001) {
        out[0] = out[1] = 0;
        return false;
    }
    const double columns[12] = {b[0], a[0], n[0], 0, b[1], a[1], n[1], 0, b[2], a[2], n[2], 0};
    TMatrix3x4 basisInv(columns);
    basisInv.Invert();

    const TMatrix3x4 target(m);
    const Quaternion q = QuaternionOf(target);
    const double vector[3] = {q.x, q.y, q.z};
    const Vec3 inBasis = basisInv.Rotate(vector);
    const double qb = inBasis[0], qa = inBasis[1], qn = inBasis[2];
    const double c = Dot(a, b);
    const double u = std::atan2(qa + qb, q.w + c * qn - qn);
    const double v = std::atan2(qa - qb, q.w + c * qn + qn);
    out[0] = u + v;
    out[1] = u - v;
    return RotationsMatch(AxisAngleMatrix(b, out[1]) * AxisAngleMatrix(a, out[0]), target);
}

// R = Rz(out[1]) * Ry(out[0]) * Rx(alpha); true when alpha is negligible.
bool Positioner_Inverse_YZ(const double m[12], double out[2])
{
    const double* r = m;
    const double r01 = r[1], r02 = r[2], r11 = r[5], r12 = r[6], r20 = r[8], r21 = r[9], r22 = r[10];
    const double alpha = (std::fabs(r21) < 1e-6 && std::fabs(r22) < 1e-6) ? 0.0 : std::atan2(r21, r22);
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    out[0] = std::atan2(-r20, r21 * sa + r22 * ca);
    out[1] = std::atan2(r02 * sa - r01 * ca, r11 * ca - r12 * sa);
    return std::fabs(alpha) < kResidualX;
}

// R = Rx(rx) * Ry(out[0]) * Rz(out[1]); true when rx is negligible.
bool Positioner_Inverse_ZY(const double m[12], double out[2])
{
    const TPoint6D pose = MatrixToPose(TMatrix3x4(m));
    out[0] = pose.v[4];
    out[1] = pose.v[5];
    return std::fabs(pose.v[3]) < kResidualX;
}

} // extern "C"
