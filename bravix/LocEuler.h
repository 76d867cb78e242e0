#pragma once

#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

// One tool pose: a position and Euler angles in radians (X, Y, Z of `euler`),
// meaning the rotation R = Rx(euler.X) * Ry(euler.Y) * Rz(euler.Z); the
// columns of R are the tool's X, Y and Z axes.
//
// The kinematics library uses the same convention (kinematics/Artiko.h): the
// pose (loc, euler) is the target {loc.X, loc.Y, loc.Z, euler.X, euler.Y,
// euler.Z} once it is given in the frame the arm call expects. Work-path poses
// are in world coordinates, so with B the placement of the arm's base in the
// world, the kinematics6_* target is B^-1 * pose (Transform with the inverse
// of B); the kinematics9_* calls take the world pose and the base pose
// themselves.
class LocEuler {
public:
    gp_Pnt loc;
    gp_Pnt euler;

    LocEuler() : loc(0.0, 0.0, 0.0), euler(0.0, 0.0, 0.0) { }
    LocEuler(const gp_Pnt& location, const gp_Pnt& angles) : loc(location), euler(angles) { }

    // [x, y, z, rx, ry, rz]; a non-finite value is written as null.
    Json::Value ToJson() const;
    // Reads the form ToJson writes. Anything else (not an array of six
    // finite numbers) leaves the pose unchanged and returns false.
    bool FromJson(const Json::Value& json);
    // Moves the pose in place: the position by t, the orientation R to
    // rot(t) * R.
    void Transform(const gp_Trsf& t);
};
