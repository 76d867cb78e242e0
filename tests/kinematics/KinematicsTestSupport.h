/*
 * Supplies test poses, a small 4x4 matrix kit and comparison checks. Poses and joint angles become
 * Mat4 values built from RotX, RotY, RotZ and Trans through Mul; DhForward chains six such links,
 * then applies the flange turn and the tool. MaxDiff compares two of these matrices, and
 * SameJoints compares joint sets without regard to whole turns. Angles are in radians, and no
 * helper keeps state, so they can be called in any order.
 */
#pragma once

// Helpers of the kinematics tests, among them a forward chain of the arm
// written from its standard Denavit-Hartenberg table with its own matrix
// type, so that the library's chain is checked against independent code.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "kinematics/Artiko.h"

namespace kt {

constexpr double kPi = 3.14159265358979323846;

inline TRobotParams DefaultParams()
{
    // Read in order as p0 to p8, the last two values are zero, so in DhForward neither p7
    // lengthens the last link nor p8 couples joint 5 into joint 6.
    return TRobotParams {78.6013, 0.0464, 341.097, 448.518, 80.0627, 427.78, 98.0679, 0, 0};
}

inline TPoint9D Point9(double x, double y, double z, double rx = 0, double ry = 0, double rz = 0, double e1 = 0,
    double e2 = 0, double e3 = 0)
{
    return TPoint9D {x, y, z, rx, ry, rz, e1, e2, e3};
}

inline TPoint9D ZeroTool()
{
    return Point9(0, 0, 0);
}

// Homogeneous 4x4, row-major.
using Mat4 = std::array<double, 16>;

inline Mat4 Identity4()
{
    return Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

inline Mat4 Mul(const Mat4& a, const Mat4& b)
{
    Mat4 r {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[4 * i + j] += a[4 * i + k] * b[4 * k + j];
    return r;
}

inline Mat4 RotX(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return Mat4 {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

inline Mat4 RotY(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return Mat4 {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

inline Mat4 RotZ(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return Mat4 {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

inline Mat4 Trans(double x, double y, double z)
{
    return Mat4 {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

// R = Rx * Ry * Rz, t = (x, y, z).
inline Mat4 PoseMat(const double p[6])
{
    return Mul(Trans(p[0], p[1], p[2]), Mul(RotX(p[3]), Mul(RotY(p[4]), RotZ(p[5]))));
}

inline Mat4 PoseMat(const TPoint9D& p)
{
    const double v[6] = {p.x, p.y, p.z, p.rx, p.ry, p.rz};
    return PoseMat(v);
}

// Standard DH link: Rz(theta) Tz(d) Tx(a) Rx(alpha).
inline Mat4 DhLink(double a, double alpha, double d, double theta)
{
    return Mul(RotZ(theta), Mul(Trans(0, 0, d), Mul(Trans(a, 0, 0), RotX(alpha))));
}

// Tool pose of user joints j1..j6 with a tool given on the flange.
inline Mat4 DhForward(const TRobotParams& p, const double j[6], const TPoint9D& tool)
{
    // With all joints zero, a zero tool and DefaultParams read as p0 to p8, the chain ends at x =
    // 78.6013 + 427.78 + 98.0679 = 604.4492, y = 0.0464, z = 341.097 + 448.518 + 80.0627 =
    // 869.6777, with the flange axes parallel to the base axes.
    Mat4 m = Identity4();
    m = Mul(m, DhLink(p.p0, -kPi / 2, p.p2, j[0]));
    // The quarter turn taken off joint 2 makes the p3 link point straight up at its zero position.
    m = Mul(m, DhLink(p.p3, 0, p.p1, j[1] - kPi / 2));
    m = Mul(m, DhLink(p.p4, -kPi / 2, 0, j[2]));
    m = Mul(m, DhLink(0, kPi / 2, p.p5, j[3]));
    m = Mul(m, DhLink(0, -kPi / 2, 0, j[4]));
    m = Mul(m, DhLink(0, 0, p.p6 + p.p7, j[5] + p.p8 * j[4]));
    // Read by columns: flange x is the last link's z, flange y its negated y, flange z its x. The
    // tool is multiplied in after this turn, so its values count in flange axes.
    const Mat4 flange {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    return Mul(Mul(m, flange), PoseMat(tool));
}

// Largest difference over the rotation and translation entries.
inline double MaxDiff(const Mat4& a, const Mat4& b)
{
    double d = 0;
    for (int i = 0; i < 12; ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

inline double WrapDiff(double a, double b)
{
    const double d = a - b;
    // Takes off the nearest whole number of turns: 3.1 against -3.1 differs by 6.2, one turn of
    // 6.2832 is removed, and 0.0832 remains.
    return std::fabs(d - std::round(d / (2 * kPi)) * 2 * kPi);
}

// Joint sets equal modulo whole turns.
inline bool SameJoints(const double* a, const double* b, double tol)
{
    for (int k = 0; k < 6; ++k)
        if (WrapDiff(a[k], b[k]) > tol)
            return false;
    return true;
}

inline void ExpectArrayNear(const double* actual, std::initializer_list<double> expected, double tol)
{
    // The list sets how many values are read, so actual must hold at least that many.
    int i = 0;
    for (double e : expected) {
        EXPECT_NEAR(actual[i], e, tol) << "index " << i;
        ++i;
    }
}

// Catches const char* alone; an exception of another type passes through and GoogleTest reports it
// as a failure. The text is compared by content, not by pointer.
#define EXPECT_THROWS_TEXT(statement, text)                                                                            \
    do {                                                                                                               \
        bool thrown_ = false;                                                                                          \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const char* e_) {                                                                                     \
            thrown_ = true;                                                                                            \
            EXPECT_STREQ(e_, text);                                                                                    \
        }                                                                                                              \
        EXPECT_TRUE(thrown_) << "expected the text \"" << text << "\" to be thrown";                                   \
    } while (0)

// The GBK text of an inverse whose joint 1 has no solution.
inline const char* NoJoint1SolutionText()
{
    return "\xb2\xbb\xb4\xe6\xd4\xda\xc4\xe6\xbd\xe2\xa3\xac\xc7\xeb\xc5\xc5\xb2\xe9\xc4\xa9"
           "\xb6\xcb\xc6\xab\xd2\xc6\xc1\xbf\xca\xc7\xb7\xf1\xd5\xfd\xc8\xb7\xa3\xa1";
}

} // namespace kt
