/*
 * Exercises the two-axis positioner functions and the torch frame functions, mostly on plain
 * double arrays. Forward results are checked with a hand-traced point or a product of axis turns,
 * and inverses by feeding them known matrices and asking for the angles back. Positioner_Forward
 * takes an axis as a point followed by a direction, while Positioner_Inverse takes the directions
 * alone. The positioner inverses refuse a matrix by returning false, whereas a zero axis or
 * degenerate torch directions can throw a text.
 */
#include <random>

#include "kinematics/Artiko.h"
#include "kinematics/KinematicsTestSupport.h"
#include "kinematics/PoseMath.h"

namespace artiko {
namespace {

using kt::kPi;

TMatrix3x4 RotY(double a)
{
    return PoseToMatrix(TPoint6D {{0, 0, 0, 0, a, 0}});
}

TEST(Positioner, ForwardRotatesAboutTheAxisLines)
{
    const double axis1[6] = {100, 0, 0, 0, 0, 1}, axis2[6] = {0, 50, 0, 1, 0, 0};
    double out[12];
    Positioner_Forward(axis1, 0, axis2, 0, out);
    kt::ExpectArrayNear(out, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, 1e-15);

    Positioner_Forward(axis1, kPi / 2, axis2, 0, out);
    // The point lies 100 in x from axis 1, which passes through (100, 0, 0); a quarter turn makes
    // that 100 in y, giving (100, 100, 0).
    const double p[3] = {200, 0, 0};
    kt::ExpectArrayNear(TMatrix3x4(out).TransformPoint(p).data(), {100, 100, 0}, 1e-12);

    // Axis 1 turns first: out = M2 * M1.
    Positioner_Forward(axis1, 0.3, axis2, 0.4, out);
    const double d1[3] = {0, 0, 1}, d2[3] = {1, 0, 0};
    const TMatrix3x4 expected = AxisAngleMatrix(d2, 0.4) * AxisAngleMatrix(d1, 0.3);
    // The offsets of the axis lines reach only the translation, so only the 3x3 block is compared
    // with the plain turns.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[4 * r + c], expected.v[4 * r + c], 1e-15);

    const double zeroDirection[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_THROWS_TEXT(Positioner_Forward(zeroDirection, 0.1, axis2, 0, out), "vector normalize failed!");
}

TEST(Positioner, InverseOfForward)
{
    const double axis1[6] = {0, 0, 0, 0, 0, 1}, axis2[6] = {0, 0, 0, 1, 0, 0};
    double m[12], angles[2];
    Positioner_Forward(axis1, 0.3, axis2, 0.4, m);
    EXPECT_TRUE(Positioner_Inverse(m, axis1 + 3, axis2 + 3, angles));
    kt::ExpectArrayNear(angles, {0.3, 0.4}, 1e-12);

    std::mt19937 rng(17);
    std::normal_distribution<double> n;
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    for (int i = 0; i < 2000; ++i) {
        const Vec3 a = NormalizedOrSame({n(rng), n(rng), n(rng)}), b = NormalizedOrSame({n(rng), n(rng), n(rng)});
        // For unit vectors this length is the sine of the angle between the axes. Below 0.01,
        // about 0.57 degrees, they are nearly parallel and the split of the turn between them is
        // poorly determined.
        if (std::sqrt(Dot(Cross(a, b), Cross(a, b))) < 0.01)
            continue;
        const double ax1[6] = {n(rng), n(rng), n(rng), a[0], a[1], a[2]};
        const double ax2[6] = {n(rng), n(rng), n(rng), b[0], b[1], b[2]};
        const double a1 = angle(rng), a2 = angle(rng);
        Positioner_Forward(ax1, a1, ax2, a2, m);
        ASSERT_TRUE(Positioner_Inverse(m, a.data(), b.data(), angles)) << i;
        EXPECT_LT(kt::WrapDiff(angles[0], a1), 1e-7) << i;
        EXPECT_LT(kt::WrapDiff(angles[1], a2), 1e-7) << i;
    }
}

TEST(Positioner, InverseRefusesWhatTheAxesCannotProduce)
{
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    // The start value 7 shows that this refusal writes zeros into angles. Parallel axes are
    // refused even for the identity, which zero angles would produce.
    double m[12], angles[2] = {7, 7};
    TMatrix3x4().CopyTo(m);
    EXPECT_FALSE(Positioner_Inverse(m, z, z, angles));
    kt::ExpectArrayNear(angles, {0, 0}, 0);

    // A turn about y cannot come from z then x.
    RotY(0.5).CopyTo(m);
    EXPECT_FALSE(Positioner_Inverse(m, z, x, angles));

    // The directions are taken as unit vectors: longer ones do not decompose.
    const double axis1[6] = {0, 0, 0, 0, 0, 1}, axis2[6] = {0, 0, 0, 1, 0, 0};
    const double z2[3] = {0, 0, 2}, x2[3] = {2, 0, 0};
    // Same angles and axes as in InverseOfForward, where unit directions succeed, so the doubled
    // lengths alone cause the refusal.
    Positioner_Forward(axis1, 0.3, axis2, 0.4, m);
    EXPECT_FALSE(Positioner_Inverse(m, z2, x2, angles));
}

TEST(Positioner, YzAndZyDecompositions)
{
    double m[12], out[2];
    (RotY(0.3) * RotationZ(0.2)).CopyTo(m);
    // In both functions out holds the y angle first and the z angle second, whichever factor
    // stands on the left.
    EXPECT_TRUE(Positioner_Inverse_ZY(m, out));
    kt::ExpectArrayNear(out, {0.3, 0.2}, 1e-12);
    (RotationX(0.06) * RotY(0.3)).CopyTo(m);
    EXPECT_FALSE(Positioner_Inverse_ZY(m, out));

    (RotationZ(0.2) * RotY(0.3)).CopyTo(m);
    EXPECT_TRUE(Positioner_Inverse_YZ(m, out));
    kt::ExpectArrayNear(out, {0.3, 0.2}, 1e-12);
    // A residual turn about x of up to 0.0573 rad still counts as none.
    (RotationZ(0.2) * RotY(0.3) * RotationX(0.05)).CopyTo(m);
    // An x turn on the right leaves the first column as it was, and that column fixes the y and z
    // angles here, so they come back unchanged.
    EXPECT_TRUE(Positioner_Inverse_YZ(m, out));
    kt::ExpectArrayNear(out, {0.3, 0.2}, 1e-12);
    (RotationZ(0.2) * RotY(0.3) * RotationX(0.06)).CopyTo(m);
    EXPECT_FALSE(Positioner_Inverse_YZ(m, out));
}

TEST(TorchFrames, FlangeAndToolCentrePointAreInverse)
{
    const double flange[6] = {500, -200, 800, 0.3, -0.7, 2.0}, tcp[6] = {10, 20, 300, 0.1, 0.2, -0.3};
    double end[6], back[6];
    FlangeTCP_To_EndTCP(flange, tcp, end);
    EXPECT_LT(kt::MaxDiff(kt::PoseMat(end), kt::Mul(kt::PoseMat(flange), kt::PoseMat(tcp))), 1e-9);
    EndTCP_To_FlangeTCP(end, tcp, back);
    kt::ExpectArrayNear(back, {500, -200, 800, 0.3, -0.7, 2.0}, 1e-9);
}

TEST(TorchFrames, FrameFromXAndZ)
{
    const double x[3] = {1, 1, 0}, z[3] = {0, 0, 2}, origin[3] = {5, 6, 7};
    double out[12];
    // Neither input has length 1, yet the columns do: x becomes (h, h, 0), z becomes (0, 0, 1),
    // and y is z cross x = (-h, h, 0).
    CalcMatByXZ(x, z, origin, out);
    const double h = std::sqrt(0.5);
    kt::ExpectArrayNear(out, {h, -h, 0, 5, h, h, 0, 6, 0, 0, 1, 7}, 1e-12);

    const double zero[3] = {0, 0, 0};
    CalcMatByXZ(zero, z, origin, out);
    kt::ExpectArrayNear(out, {0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 1, 7}, 0);
}

TEST(TorchFrames, EulerAnglesOfANormal)
{
    double out[3];
    const double up[3] = {0, 0, 1}, along[3] = {1, 0, 0};
    CalcEuleAngByNormVec(up, out);
    kt::ExpectArrayNear(out, {0, 0, 0}, 1e-15);
    CalcEuleAngByNormVec(along, out);
    kt::ExpectArrayNear(out, {0, kPi / 2, 0}, 1e-15);

    std::mt19937 rng(23);
    std::normal_distribution<double> n;
    for (int i = 0; i < 1000; ++i) {
        const double v[3] = {n(rng), n(rng), n(rng)};
        CalcEuleAngByNormVec(v, out);
        const Vec3 unit = NormalizedOrSame({v[0], v[1], v[2]});
        // A turn about the normal does not move it, so the normal alone cannot fix all three
        // angles and just the z column is compared.
        const auto z = PoseToMatrix(TPoint6D {{0, 0, 0, out[0], out[1], out[2]}}).Column(2);
        kt::ExpectArrayNear(z.data(), {unit[0], unit[1], unit[2]}, 1e-12);
    }
}

TEST(TorchFrames, PushAndSelfRotation)
{
    const TPoint9D pose = kt::Point9(1, 2, 3, 0.3, -0.2, 0.5, 7, 8, 9);
    const double dir[3] = {1, 0, 0};
    const TPoint9D same = AdjustPushAndSelfRotate(pose, dir, 0, 0);
    kt::ExpectArrayNear(&same.x, {1, 2, 3, 0.3, -0.2, 0.5, 7, 8, 9}, 1e-12);

    // The push tilts the torch axis towards dir; the spin keeps the axis.
    const TPoint9D pushed = AdjustPushAndSelfRotate(pose, dir, 0.2, 0.7);
    const TMatrix3x4 before = PoseToMatrix(TPoint6D {{0, 0, 0, pose.rx, pose.ry, pose.rz}});
    const TMatrix3x4 after = PoseToMatrix(TPoint6D {{0, 0, 0, pushed.rx, pushed.ry, pushed.rz}});
    // Turning about torch axis cross dir moves the axis towards dir. The push multiplies from the
    // left, in base axes, and the spin from the right, about the torch's own z.
    const Vec3 axis = Cross(before.Column(2), {1, 0, 0});
    const TMatrix3x4 expected = AxisAngleMatrix(axis, 0.2) * before * RotationZ(0.7);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(after.v[i], expected.v[i], 1e-12);
    kt::ExpectArrayNear(&pushed.x, {1, 2, 3}, 0);
    kt::ExpectArrayNear(&pushed.e1, {7, 8, 9}, 0);

    const TPoint9D vertical = kt::Point9(0, 0, 0);
    // A dir parallel to the torch axis gives a zero cross product, which throws even though both
    // angles are 0.
    const double alongTorch[3] = {0, 0, 1};
    EXPECT_THROWS_TEXT(AdjustPushAndSelfRotate(vertical, alongTorch, 0, 0), "vector normalize failed!");
}

TEST(TorchFrames, CornerFrame)
{
    const double eulA[3] = {0.3, 0, 0}, eulB[3] = {0, 0.3, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    double tilt = 0, spin = 0;
    // Each seam direction and its torch axis span a plane, and the corner torch lies on the line
    // the two planes share. Here that line is (sin 0.3, -sin 0.3, cos 0.3), at unit length
    // (0.2834, -0.2834, 0.9162), which the angles 0.3 and 0.287342 describe: sin(0.287342) =
    // 0.2834.
    const TPoint3D corner = GetCornerEul(eulA, eulB, x, y, &tilt, &spin);
    kt::ExpectArrayNear(&corner.x, {0.3, 0.287342, -0.043722}, 1e-6);
    EXPECT_NEAR(tilt, 0.287342, 1e-6);
    EXPECT_NEAR(spin, -0.043722, 1e-6);
    const TPoint3D withoutOutputs = GetCornerEul(eulA, eulB, x, y, nullptr, nullptr);
    EXPECT_EQ(withoutOutputs.z, corner.z);
}

// Torch B already on the common line: no turn is needed, and none fails.
TEST(TorchFrames, CornerFrameWithBothTorchesVertical)
{
    const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    double tilt = 1, spin = 1;
    const TPoint3D corner = GetCornerEul(zero, zero, x, y, &tilt, &spin);
    EXPECT_NEAR(tilt, 0, 1e-12);
    // x halfway between the two seams' x axes, z up.
    kt::ExpectArrayNear(&corner.x, {0, 0, 0}, 1e-12);
    EXPECT_NEAR(spin, 0, 1e-12);
}

// Same torch for both seams and random seam directions: rounding must give
// neither NaN nor a throw.
TEST(TorchFrames, CornerFrameStaysFiniteOnOrdinaryInput)
{
    std::mt19937 rng(31);
    std::normal_distribution<double> n;
    std::uniform_real_distribution<double> u(-1, 1);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const double eul[3] = {u(rng), u(rng), u(rng)};
        const double* eulB = eul;
        const double otherEul[3] = {eul[0] + 0.3 * u(rng), eul[1] + 0.3 * u(rng), eul[2]};
        if (i % 2)
            eulB = otherEul;
        const auto z = PoseToMatrix(TPoint6D {{0, 0, 0, eul[0], eul[1], eul[2]}}).Column(2);
        // Seam directions well away from the torch axes and from each other's plane.
        const double dirA[3] = {n(rng), n(rng), n(rng)}, dirB[3] = {n(rng), n(rng), n(rng)};
        const Vec3 a = NormalizedOrSame({dirA[0], dirA[1], dirA[2]}), b = NormalizedOrSame({dirB[0], dirB[1], dirB[2]});
        // A direction near the torch axis spans no clear plane with it; 0.9 is the cosine of about
        // 26 degrees.
        if (std::fabs(Dot(a, z)) > 0.9 || std::fabs(Dot(b, z)) > 0.9 || std::fabs(Dot(a, b)) > 0.9)
            continue;
        double tilt, spin;
        const TPoint3D c = GetCornerEul(eul, eulB, dirA, dirB, &tilt, &spin);
        ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(tilt)
            && std::isfinite(spin))
            << i;
        ++checked;
    }
    // Keeps the test from passing when the filter above rejects nearly all rounds.
    EXPECT_GT(checked, 1000);
}

TEST(TorchFrames, CornerFrameOfASeamAlongItsTorchThrows)
{
    const double zero[3] = {0, 0, 0}, up[3] = {0, 0, 1}, y[3] = {0, 1, 0};
    double tilt, spin;
    EXPECT_THROWS_TEXT(GetCornerEul(zero, zero, up, y, &tilt, &spin), "vector normalize failed!");
    // Both seams in one plane with the torches: no common line.
    const double x[3] = {1, 0, 0}, minusX[3] = {-1, 0, 0};
    // Both planes are the xz plane here, so their normals are parallel.
    EXPECT_THROWS_TEXT(GetCornerEul(zero, zero, x, minusX, &tilt, &spin), "vector normalize failed!");
}

} // namespace
} // namespace artiko
