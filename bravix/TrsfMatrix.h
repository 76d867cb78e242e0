#pragma once

#include <gp_Trsf.hxx>

#include <array>

// Placements from the 3x4 matrix of a record (row by row: rotation with its
// scale, then the translation column).
namespace TrsfMatrix {

// The placement whose coefficients gp_Trsf::Value(i, j) are exactly the 12
// numbers (every bit), when they form a rotation, possibly with a uniform
// scale or a mirror, orthonormal within 1e-6 once the scale is divided out.
// False, with trsf unchanged, for anything else (singular, sheared,
// squashed or non-finite matrices).
bool fromRows(const std::array<double, 12>& rows, gp_Trsf& trsf);

} // namespace TrsfMatrix
