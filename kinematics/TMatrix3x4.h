#pragma once

#include <array>

namespace artiko {

// Rigid (or general affine) transform [R | t], twelve doubles row-major:
// element (row, col) is v[4 * row + col]; the implied fourth row is 0 0 0 1.
struct TMatrix3x4 {
    double v[12];

    // The identity.
    TMatrix3x4();
    explicit TMatrix3x4(const double values[12]);

    // Throws "Row index out of range!" for a row above 2 and
    // "Column index out of range!" for a column above 3.
    double& At(int row, int col);
    double At(int row, int col) const;

    // this = this * b.
    void Multiply(const TMatrix3x4& b);
    // this = inverse of this; throws "Determinant is 0, cannot invert!"
    // (and leaves the matrix as it was) when |det R| < 1e-6.
    void Invert();

    // Every value within 1e-6 of the identity.
    bool IsIdentity() const;
    // R * R^T within 1e-6 of the identity.
    bool IsOrthonormal() const;
    bool IsExactIdentity() const;

    // R * p + t; p itself when the matrix is the identity or a component of p
    // is above 1e10 (the host's marker of an invalid point).
    std::array<double, 3> TransformPoint(const double p[3]) const;
    // R * d, the translation left out: for directions.
    std::array<double, 3> Rotate(const double d[3]) const;

    double Determinant() const;
    std::array<double, 3> Column(int col) const;
    void CopyTo(double out[12]) const;

private:
    static int Index(int row, int col);
};

TMatrix3x4 operator*(const TMatrix3x4& a, const TMatrix3x4& b);

} // namespace artiko
