#pragma once

#include <array>
#include <cmath>

#include "kinematics/TMatrix3x4.h"
#include "kinematics/TPoint6D.h"

namespace artiko {

using Vec3 = std::array<double, 3>;

inline constexpr double kPi = 3.14159265358979323846;

// R = Rx(rx) * Ry(ry) * Rz(rz), t = (x, y, z).
TMatrix3x4 PoseToMatrix(const TPoint6D& p);
// Inverse of PoseToMatrix; at ry = +-pi/2 rx is 0 and the common turn goes
// into rz.
TPoint6D MatrixToPose(const TMatrix3x4& m);
// Right-handed rotation by angle about the axis through the origin; throws
// "vector normalize failed!" for a zero axis.
TMatrix3x4 AxisAngleMatrix(const double axis[3], double angle);
inline TMatrix3x4 AxisAngleMatrix(const Vec3& axis, double angle)
{
    return AxisAngleMatrix(axis.data(), angle);
}
// The pose moved by d along its own z axis.
TPoint6D OffsetAlongToolZ(const TPoint6D& pose, double d);
// The equivalent angle in [-pi, pi): (a + pi) - floor((a + pi) / 2pi) * 2pi - pi.
inline double NormalizeAngle(double a)
{
    const double t = a + kPi;
    // Inside one turn the floor is 0 and the value t - pi, without a division;
    // the margin leaves a quotient that rounds up to 1 to the full form.
    if (t >= 0 && t < 2 * kPi - 1e-9)
        return t - kPi;
    return t - std::floor(t / (2 * kPi)) * (2 * kPi) - kPi;
}

TMatrix3x4 RotationX(double angle);
TMatrix3x4 RotationZ(double angle);
TMatrix3x4 Translation(double x, double y, double z);

Vec3 Cross(const Vec3& a, const Vec3& b);
double Dot(const Vec3& a, const Vec3& b);
// a / |a| when |a|^2 > 0, else a unchanged.
Vec3 NormalizedOrSame(const Vec3& a);
// acos with its argument clamped to [-1, 1], so rounding never gives NaN.
double SafeAcos(double x);
double SafeAsin(double x);

} // namespace artiko
