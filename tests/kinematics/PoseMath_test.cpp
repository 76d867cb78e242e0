/*
 * Checks the matrix and pose functions against three kinds of reference: literal numbers, the
 * independent matrices of the test support header, and identities such as inverse times matrix.
 * Random cases come from fixed seeds, so a failure repeats with the same standard library.
 * Matrices hold twelve row-major values, with the rotation in columns 0 to 2 and the translation
 * in column 3. A tolerance of 0 demands equal values.
 */
#include "kinematics/PoseMath.h"

#include <random>

#include "kinematics/KinematicsTestSupport.h"

namespace artiko {
namespace {

using kt::kPi;

void ExpectMatrixNear(const TMatrix3x4& a, const TMatrix3x4& b, double tol)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(a.v[i], b.v[i], tol) << "element " << i;
}

TMatrix3x4 Matrix(std::initializer_list<double> values)
{
    double v[12];
    std::copy(values.begin(), values.end(), v);
    return TMatrix3x4(v);
}

TEST(PoseMath, PoseToMatrixIsRxRyRz)
{
    // Element 2 is sin(ry) = sin(0.2) = 0.198669, which the reverse order Rz * Ry * Rx would not
    // give.
    const TMatrix3x4 m = PoseToMatrix(TPoint6D {{1, 2, 3, 0.1, 0.2, 0.3}});
    ExpectMatrixNear(m,
        Matrix({0.936293, -0.289629, 0.198669, 1, 0.312992, 0.944702, -0.097843, 2, -0.159345, 0.153792, 0.975170, 3}),
        1e-6);
    const double pose[6] = {1, 2, 3, 0.1, 0.2, 0.3};
    const kt::Mat4 independent = kt::PoseMat(pose);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(m.v[i], independent[i], 1e-15);
}

TEST(PoseMath, MatrixToPoseInvertsPoseToMatrix)
{
    std::mt19937 rng(7);
    // With ry inside +-pi/2 one angle triple belongs to each rotation, so the angles themselves
    // can be compared; the 1e-3 margin keeps clear of the ends, where rx and rz merge.
    std::uniform_real_distribution<double> angle(-kPi, kPi), tilt(-kPi / 2 + 1e-3, kPi / 2 - 1e-3);
    for (int i = 0; i < 2000; ++i) {
        const TPoint6D p {{1, -2, 3, angle(rng), tilt(rng), angle(rng)}};
        const TPoint6D back = MatrixToPose(PoseToMatrix(p));
        for (int k = 0; k < 6; ++k)
            ASSERT_LT(kt::WrapDiff(back.v[k], p.v[k]), 1e-9) << i << " " << k;
    }
    // At ry = +-pi/2 the angles are not unique; the rotation still is.
    for (double ry : {kPi / 2, -kPi / 2}) {
        const TMatrix3x4 m = PoseToMatrix(TPoint6D {{0, 0, 0, 0.7, ry, -0.4}});
        ExpectMatrixNear(PoseToMatrix(MatrixToPose(m)), m, 1e-6);
    }
}

TEST(PoseMath, GimbalLockPutsTheCommonTurnIntoRz)
{
    // At ry = pi/2 only rx + rz matters, so 0.3 and 0.2 come back as 0 and 0.5.
    const TPoint6D back = MatrixToPose(PoseToMatrix(TPoint6D {{0, 0, 0, 0.3, kPi / 2, 0.2}}));
    kt::ExpectArrayNear(back.v, {0, 0, 0, 0, kPi / 2, 0.5}, 1e-9);
}

TEST(PoseMath, AxisAngleNormalisesTheAxisAndRefusesZero)
{
    const double longAxis[3] = {0, 0, 5}, unitAxis[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    ExpectMatrixNear(AxisAngleMatrix(longAxis, 0.7), AxisAngleMatrix(unitAxis, 0.7), 1e-15);
    ExpectMatrixNear(AxisAngleMatrix(unitAxis, 0.7), RotationZ(0.7), 1e-15);
    EXPECT_THROWS_TEXT(AxisAngleMatrix(zero, 0.7), "vector normalize failed!");
    // Right-handed about an oblique axis: the axis itself stays put.
    const double oblique[3] = {1, 2, -0.5};
    const auto kept = AxisAngleMatrix(oblique, 1.1).Rotate(oblique);
    kt::ExpectArrayNear(kept.data(), {1, 2, -0.5}, 1e-12);
}

TEST(PoseMath, InvertGivesTheExactInverse)
{
    TMatrix3x4 translation = Translation(10, 0, 0);
    translation.Invert();
    ExpectMatrixNear(translation, Translation(-10, 0, 0), 0);

    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int i = 0; i < 200; ++i) {
        const TMatrix3x4 rigid
            = PoseToMatrix(TPoint6D {{100 * u(rng), 100 * u(rng), 100 * u(rng), u(rng), u(rng), u(rng)}});
        TMatrix3x4 inverse = rigid;
        inverse.Invert();
        ExpectMatrixNear(inverse * rigid, TMatrix3x4(), 1e-12);
    }
    // A sheared block goes through the adjugate.
    const TMatrix3x4 sheared = Matrix({2, 0.5, 0, 1, 0, 1, 0.3, -2, 0.1, 0, 3, 4});
    TMatrix3x4 inverse = sheared;
    inverse.Invert();
    ExpectMatrixNear(inverse * sheared, TMatrix3x4(), 1e-12);
    ExpectMatrixNear(sheared * inverse, TMatrix3x4(), 1e-12);
}

// A translation component above 1e10 is inverted like any other: the
// result is -R^T t, not -t.
TEST(PoseMath, InvertHandlesHugeTranslations)
{
    TMatrix3x4 m = PoseToMatrix(TPoint6D {{2e10, 1, 1, 0, 0, kPi / 2}});
    const TMatrix3x4 original = m;
    m.Invert();
    // The quarter turn swaps the parts: R^T t = (1, -2e10, 1). Doubles near 2e10 are about 4e-6
    // apart, hence the loose 1e-3.
    kt::ExpectArrayNear(m.Column(3).data(), {-1, 2e10, -1}, 1e-3);
    ExpectMatrixNear(m * original, TMatrix3x4(), 1e-9);

    TMatrix3x4 unrotated = Translation(2e10, 1, 1);
    unrotated.Invert();
    kt::ExpectArrayNear(unrotated.Column(3).data(), {-2e10, -1, -1}, 0);
}

TEST(PoseMath, InvertOfASingularBlockThrowsAndKeepsTheMatrix)
{
    // The determinant is 1e-7, small but not zero, and must still be refused. The copy in before
    // shows that the throw leaves each element as it was.
    TMatrix3x4 m = Matrix({1e-7, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7});
    const TMatrix3x4 before = m;
    EXPECT_THROWS_TEXT(m.Invert(), "Determinant is 0, cannot invert!");
    ExpectMatrixNear(m, before, 0);
}

// A factor a micro-radian off the identity still counts.
TEST(PoseMath, MultiplyAppliesNearIdentityFactors)
{
    const TMatrix3x4 a = Translation(1000, 0, 0) * RotationZ(0.3);
    // Its elements are at most 5e-7 off the identity, a deviation IsIdentity accepts in a
    // translation, so a shortcut through such a test could drop the factor. That would leave v[0]
    // unchanged, while the turn moves it by sin(0.3) * 5e-7, about 1.5e-7.
    const TMatrix3x4 nearIdentity = RotationZ(5e-7) * Translation(3e-7, 0, 0);
    const TMatrix3x4 product = a * nearIdentity;
    const TMatrix3x4 expected = Translation(1000, 0, 0) * RotationZ(0.3 + 5e-7) * Translation(3e-7, 0, 0);
    ExpectMatrixNear(product, expected, 1e-13);
    EXPECT_GT(std::fabs(product.v[0] - a.v[0]), 1e-8);
    EXPECT_GT(std::fabs((nearIdentity * a).v[3] - a.v[3]), 1e-7);

    TMatrix3x4 self = a;
    // The matrix is its own right factor, so its elements must not be overwritten while the
    // product still needs them.
    self.Multiply(self);
    ExpectMatrixNear(self, Translation(1000, 0, 0) * RotationZ(0.3) * Translation(1000, 0, 0) * RotationZ(0.3), 1e-9);
}

TEST(PoseMath, IdentityAndOrthonormalTests)
{
    EXPECT_TRUE(TMatrix3x4().IsIdentity());
    EXPECT_TRUE(Translation(5e-7, 0, 0).IsIdentity());
    EXPECT_FALSE(Translation(2e-6, 0, 0).IsIdentity());
    EXPECT_TRUE(PoseToMatrix(TPoint6D {{5, 6, 7, 1, 2, 3}}).IsOrthonormal());
    EXPECT_FALSE(Matrix({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}).IsOrthonormal());
}

TEST(PoseMath, TransformPointPassesInvalidPointsThrough)
{
    const TMatrix3x4 m = PoseToMatrix(TPoint6D {{1, 2, 3, 0, 0, kPi / 2}});
    // The valid point turns to (0, 1, 0) and shifts to (1, 3, 3). A coordinate of 2e10 makes a
    // point invalid, and it comes back unmoved.
    const double p[3] = {1, 0, 0}, invalid[3] = {2e10, 0, 0};
    kt::ExpectArrayNear(m.TransformPoint(p).data(), {1, 3, 3}, 1e-12);
    kt::ExpectArrayNear(m.TransformPoint(invalid).data(), {2e10, 0, 0}, 0);
    kt::ExpectArrayNear(TMatrix3x4().TransformPoint(p).data(), {1, 0, 0}, 0);
}

TEST(PoseMath, NormalizeAngleMapsIntoOneTurn)
{
    // The range is half open: pi itself maps to -pi, and -4 gains one turn to become 2.2832.
    const struct {
        double in, out;
    } cases[]
        = {{kPi, -kPi}, {3 * kPi, -kPi}, {-kPi, -kPi}, {-4, 2.283185307179586}, {7, 0.7168146928204138}, {0.5, 0.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-12) << c.in;
}

TEST(PoseMath, OffsetAlongToolZFollowsThePoseAxis)
{
    const TPoint6D moved = OffsetAlongToolZ(TPoint6D {{0, 0, 0, 0, kPi / 2, 0}}, 10);
    kt::ExpectArrayNear(moved.v, {10, 0, 0, 0, kPi / 2, 0}, 1e-12);
}

TEST(PoseMath, IndexChecks)
{
    TPoint6D p {{1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(p[5], 6);
    p[0] = 9;
    EXPECT_EQ(p.v[0], 9);
    EXPECT_THROWS_TEXT(p[6], "TPoint6D out of range");
    EXPECT_THROWS_TEXT(p[-1], "TPoint6D out of range");

    TMatrix3x4 m;
    // Row 2, column 3 is element 4 * 2 + 3 = 11, and At returns a reference that can be written
    // through.
    m.At(2, 3) = 4;
    EXPECT_EQ(m.v[11], 4);
    EXPECT_THROWS_TEXT(m.At(3, 0), "Row index out of range!");
    EXPECT_THROWS_TEXT(m.At(-1, 0), "Row index out of range!");
    EXPECT_THROWS_TEXT(m.At(2, 4), "Column index out of range!");
}

} // namespace
} // namespace artiko
