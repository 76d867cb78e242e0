/*
 * Turns six-value poses into 3x4 matrices and back, and builds the basic rotations, translations
 * and vector operations that such transforms are composed from. Angles are in radians. Matrices
 * act on column vectors, so in a product the right-hand factor applies first and a right-hand
 * offset is measured in the pose's own frame.
 */
#include "kinematics/PoseMath.h"

#include <algorithm>
#include <cmath>

#include "kinematics/KinematicsErrors.h"

namespace artiko {

TMatrix3x4 PoseToMatrix(const TPoint6D& p)
{
    const double ca = std::cos(p.v[3]), sa = std::sin(p.v[3]);
    const double cb = std::cos(p.v[4]), sb = std::sin(p.v[4]);
    const double cc = std::cos(p.v[5]), sc = std::sin(p.v[5]);
    const double values[12] = {
        cc * cb,
        -cb * sc,
        sb,
        p.v[0],
        sa * sb * cc + sc * ca,
        cc * ca - sa * sb * sc,
        -sa * cb,
        p.v[1],
        sc * sa - ca * sb * cc,
        ca * sb * sc + cc * sa,
        cb * ca,
        p.v[2],
    };
    return TMatrix3x4(values);
}

TPoint6D MatrixToPose(const TMatrix3x4& m)
{
    const double* r = m.v;
    const double r12 = r[6], r22 = r[10];
    // Both terms carry the factor cos(ry), so near ry = +-pi/2 they are little more than rounding
    // noise and atan2 would give an arbitrary rx.
    const double rx = (std::fabs(r12) < 1e-6 && std::fabs(r22) < 1e-6) ? 0.0 : std::atan2(-r12, r22);
    const double c = std::cos(rx), s = std::sin(rx);
    // With rx undone the second argument is |cos(ry)|, so ry stays within +-pi/2: a pose built
    // with ry = 3pi/4 comes back with pi/4, its rx and rz half a turn away.
    const double ry = std::atan2(r[2], r22 * c - r12 * s);
    // Undoing rx leaves sin(rz) and cos(rz) in the second row. At ry = pi/2, rx = 0.2 and rz = 0.3
    // come back as rx = 0 and rz = 0.5.
    const double rz = std::atan2(c * r[4] + s * r[8], c * r[5] + s * r[9]);
    return TPoint6D {{r[3], r[7], r[11], rx, ry, rz}};
}

TMatrix3x4 AxisAngleMatrix(const double axis[3], double angle)
{
    const double n = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    // The negated test also refuses an axis with a NaN component.
    if (!(n > 0))
        throw KinematicsErrors::VectorNormalizeFailed;
    const double len = std::sqrt(n);
    const double x = axis[0] / len, y = axis[1] / len, z = axis[2] / len;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double values[12] = {
        c + x * x * t,
        x * y * t - z * s,
        x * z * t + y * s,
        0,
        x * y * t + z * s,
        c + y * y * t,
        y * z * t - x * s,
        0,
        x * z * t - y * s,
        y * z * t + x * s,
        c + z * z * t,
        0,
    };
    return TMatrix3x4(values);
}

TPoint6D OffsetAlongToolZ(const TPoint6D& pose, double d)
{
    return MatrixToPose(PoseToMatrix(pose) * Translation(0, 0, d));
}

TMatrix3x4 RotationX(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double values[12] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0};
    return TMatrix3x4(values);
}

TMatrix3x4 RotationZ(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double values[12] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0};
    return TMatrix3x4(values);
}

TMatrix3x4 Translation(double x, double y, double z)
{
    const double values[12] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z};
    return TMatrix3x4(values);
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 NormalizedOrSame(const Vec3& a)
{
    const double n = Dot(a, a);
    if (!(n > 0))
        return a;
    const double len = std::sqrt(n);
    return {a[0] / len, a[1] / len, a[2] / len};
}

double SafeAcos(double x)
{
    return std::acos(std::clamp(x, -1.0, 1.0));
}

double SafeAsin(double x)
{
    return std::asin(std::clamp(x, -1.0, 1.0));
}

} // namespace artiko
