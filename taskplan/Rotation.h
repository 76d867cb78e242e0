#pragma once

// Small rotation helpers of the seam-file reader. Matrices act on column
// vectors; a product A * B applies B first.

#include <array>
#include <string>

namespace ordavan {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<std::array<double, 3>, 3>;
using Matrix4 = std::array<std::array<double, 4>, 4>;

// cos(t) I + (1 - cos(t)) k k^T + sin(t) [k]x; the axis is normalised when it
// is not zero, a zero axis is used as it is.
Matrix3 AxisAngleToMatrix(Vector3 axis, double angle);

// R(l0, a0) * R(l1, a1) * R(l2, a2), where the letter X names the x axis,
// Y the y axis and any other letter the z axis. Throws std::out_of_range when
// the order holds fewer than three letters.
Matrix3 EulerToMatrix(double a0, double a1, double a2, const std::string& order);

// R in the upper left, no translation, last row (0, 0, 0, 1).
Matrix4 MatrixToTransform(const Matrix3& rotation);

} // namespace ordavan
