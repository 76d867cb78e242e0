/*
 * Composes, inverts and applies 3x4 affine transforms. Multiply and Invert build their result in a
 * local array and write it back at the end, so the elements they still have to read stay intact.
 * Two identity tests serve different ends: the exact one lets composition and inversion skip work
 * without changing a result, while the tolerant one lets a point pass through unchanged.
 */
#include "kinematics/TMatrix3x4.h"

#include <algorithm>
#include <cmath>

#include "kinematics/KinematicsErrors.h"

namespace artiko {

namespace {
constexpr double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
// Shared by the identity, orthonormality and determinant tests, so changing it moves all three. It
// is absolute: a uniform scale of 0.005 has determinant 1.25e-7 and counts as singular.
constexpr double kTolerance = 1e-6;
constexpr double kInvalidPointMarker = 1e10;
} // namespace

TMatrix3x4::TMatrix3x4()
{
    for (int i = 0; i < 12; ++i)
        v[i] = kIdentity[i];
}

TMatrix3x4::TMatrix3x4(const double values[12])
{
    for (int i = 0; i < 12; ++i)
        v[i] = values[i];
}

int TMatrix3x4::Index(int row, int col)
{
    // The cast turns a negative index into a huge unsigned value, so one comparison covers both
    // ends of the range.
    if (static_cast<unsigned>(row) > 2)
        throw KinematicsErrors::RowIndex;
    if (static_cast<unsigned>(col) > 3)
        throw KinematicsErrors::ColumnIndex;
    return 4 * row + col;
}

double& TMatrix3x4::At(int row, int col)
{
    return v[Index(row, col)];
}

double TMatrix3x4::At(int row, int col) const
{
    return v[Index(row, col)];
}

bool TMatrix3x4::IsIdentity() const
{
    for (int i = 0; i < 12; ++i)
        if (std::fabs(v[i] - kIdentity[i]) > kTolerance)
            return false;
    return true;
}

bool TMatrix3x4::IsExactIdentity() const
{
    // The comparison is by value, so -0.0 matches 0.0.
    return std::equal(v, v + 12, kIdentity);
}

bool TMatrix3x4::IsOrthonormal() const
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Dot product of rows r and c. The sign of the determinant plays no part, so a mirror
            // such as diag(1, 1, -1) passes too.
            const double dot = v[4 * r] * v[4 * c] + v[4 * r + 1] * v[4 * c + 1] + v[4 * r + 2] * v[4 * c + 2];
            if (std::fabs(dot - (r == c ? 1.0 : 0.0)) > kTolerance)
                return false;
        }
    }
    return true;
}

// The identity shortcuts are exact: a near-identity factor (a link turned
// by a micro-radian, say) must still be applied, or an inverse solution no
// longer reproduces its target.
void TMatrix3x4::Multiply(const TMatrix3x4& b)
{
    if (b.IsExactIdentity())
        return;
    if (IsExactIdentity()) {
        *this = b;
        return;
    }
    // The separate result also allows b to be this same matrix.
    double r[12];
    for (int row = 0; row < 3; ++row) {
        const double* a = v + 4 * row;
        for (int col = 0; col < 4; ++col)
            r[4 * row + col] = a[0] * b.v[col] + a[1] * b.v[4 + col] + a[2] * b.v[8 + col];
        // The implied fourth row of b adds this matrix's own translation to the last column: a
        // shift of 5 in x times a shift of 2 gives 2 + 5 = 7.
        r[4 * row + 3] += a[3];
    }
    for (int i = 0; i < 12; ++i)
        v[i] = r[i];
}

double TMatrix3x4::Determinant() const
{
    return v[0] * (v[5] * v[10] - v[6] * v[9]) - v[1] * (v[4] * v[10] - v[6] * v[8])
        + v[2] * (v[4] * v[9] - v[5] * v[8]);
}

// The adjugate gives the exact inverse of any regular R (for a rotation it
// equals R^T to rounding, at less cost than testing orthonormality), and
// t' = -R' t holds for every finite t.
void TMatrix3x4::Invert()
{
    if (IsExactIdentity())
        return;
    const double det = Determinant();
    // Tested before anything is written, which is what keeps the matrix intact when this throws.
    if (std::fabs(det) < kTolerance)
        throw KinematicsErrors::DeterminantZero;

    const double* m = v;
    double r[12];
    r[0] = (m[5] * m[10] - m[6] * m[9]) / det;
    r[1] = (m[2] * m[9] - m[1] * m[10]) / det;
    r[2] = (m[1] * m[6] - m[2] * m[5]) / det;
    r[4] = (m[6] * m[8] - m[4] * m[10]) / det;
    r[5] = (m[0] * m[10] - m[2] * m[8]) / det;
    r[6] = (m[2] * m[4] - m[0] * m[6]) / det;
    r[8] = (m[4] * m[9] - m[5] * m[8]) / det;
    r[9] = (m[1] * m[8] - m[0] * m[9]) / det;
    r[10] = (m[0] * m[5] - m[1] * m[4]) / det;
    // Needs the finished rotation block in r and the old translation still in m. For a quarter
    // turn about z with t = (1, 0, 0), R' t is (0, -1, 0), so t' is (0, 1, 0).
    for (int row = 0; row < 3; ++row)
        r[4 * row + 3] = -(r[4 * row] * m[3] + r[4 * row + 1] * m[7] + r[4 * row + 2] * m[11]);
    for (int i = 0; i < 12; ++i)
        v[i] = r[i];
}

std::array<double, 3> TMatrix3x4::TransformPoint(const double p[3]) const
{
    // One component above the marker returns the whole point untouched, so that it can still be
    // recognised as invalid afterwards.
    if (IsIdentity() || p[0] > kInvalidPointMarker || p[1] > kInvalidPointMarker || p[2] > kInvalidPointMarker)
        return {p[0], p[1], p[2]};
    const auto r = Rotate(p);
    return {r[0] + v[3], r[1] + v[7], r[2] + v[11]};
}

std::array<double, 3> TMatrix3x4::Rotate(const double d[3]) const
{
    return {v[0] * d[0] + v[1] * d[1] + v[2] * d[2], v[4] * d[0] + v[5] * d[1] + v[6] * d[2],
        v[8] * d[0] + v[9] * d[1] + v[10] * d[2]};
}

std::array<double, 3> TMatrix3x4::Column(int col) const
{
    // Columns 0 to 2 are the images of the x, y and z axes; column 3 is the translation.
    return {At(0, col), At(1, col), At(2, col)};
}

void TMatrix3x4::CopyTo(double out[12]) const
{
    for (int i = 0; i < 12; ++i)
        out[i] = v[i];
}

TMatrix3x4 operator*(const TMatrix3x4& a, const TMatrix3x4& b)
{
    TMatrix3x4 r = a;
    r.Multiply(b);
    return r;
}

} // namespace artiko
