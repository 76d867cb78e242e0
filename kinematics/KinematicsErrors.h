#pragma once

// Texts thrown (as const char*) by the kinematics library. Hosts compare
// them byte for byte, so they never change. Each is one array for the whole
// library, so a catch site can tell them apart by address.
namespace artiko::KinematicsErrors {
inline constexpr char VectorNormalizeFailed[] = "vector normalize failed!";
inline constexpr char DeterminantZero[] = "Determinant is 0, cannot invert!";
inline constexpr char PointIndex[] = "TPoint6D out of range";
inline constexpr char RowIndex[] = "Row index out of range!";
inline constexpr char ColumnIndex[] = "Column index out of range!";
inline constexpr char ListIndex[] = "TLoopList index out of range";
inline constexpr char MissingParams[] = "robot parameters missing";
// "No inverse solution, check whether the end offset is correct!" in GBK.
inline constexpr char NoJoint1Solution[]
    = "\xb2\xbb\xb4\xe6\xd4\xda\xc4\xe6\xbd\xe2\xa3\xac\xc7\xeb\xc5\xc5\xb2\xe9\xc4\xa9"
      "\xb6\xcb\xc6\xab\xd2\xc6\xc1\xbf\xca\xc7\xb7\xf1\xd5\xfd\xc8\xb7\xa3\xa1";
} // namespace artiko::KinematicsErrors
