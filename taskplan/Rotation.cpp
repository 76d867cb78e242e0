/*
 * Builds rotation matrices from axis-angle turns, chains three of them for an Euler order, and
 * widens the result to a 4x4 transform. Angles are in radians.
 */
#include "taskplan/Rotation.h"

#include <cmath>
#include <cstddef>

namespace ordavan {

Matrix3 AxisAngleToMatrix(Vector3 axis, double angle)
{
    const double squared = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    // The test avoids a division by zero. A zero axis leaves only the cosine terms, so the result
    // is cos(angle) times the identity, which is a rotation only when the cosine is 1.
    if (squared > 0.0) {
        const double length = std::sqrt(squared);
        for (double& c : axis)
            c /= length;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    const auto [x, y, z] = axis;
    return {{{c + t * x * x, t * x * y - s * z, t * x * z + s * y},
        {t * y * x + s * z, c + t * y * y, t * y * z - s * x}, {t * z * x - s * y, t * z * y + s * x, c + t * z * z}}};
}

namespace {

Vector3 axisOfLetter(char letter)
{
    if (letter == 'X')
        return {1.0, 0.0, 0.0};
    if (letter == 'Y')
        return {0.0, 1.0, 0.0};
    return {0.0, 0.0, 1.0};
}

// The sums are built with +=, so the product has to start at zero.
Matrix3 multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 product {};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k)
                product[i][j] += a[i][k] * b[k][j];
    return product;
}

} // namespace

Matrix3 EulerToMatrix(double a0, double a1, double a2, const std::string& order)
{
    const Matrix3 r0 = AxisAngleToMatrix(axisOfLetter(order.at(0)), a0);
    const Matrix3 r1 = AxisAngleToMatrix(axisOfLetter(order.at(1)), a1);
    const Matrix3 r2 = AxisAngleToMatrix(axisOfLetter(order.at(2)), a2);
    // With column vectors the rightmost factor acts first: for \"ZYX\" a point is turned about x
    // by a2, then about y by a1, then about z by a0.
    return multiply(multiply(r0, r1), r2);
}

Matrix4 MatrixToTransform(const Matrix3& rotation)
{
    Matrix4 transform {};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            transform[i][j] = rotation[i][j];
    transform[3][3] = 1.0;
    return transform;
}

} // namespace ordavan
