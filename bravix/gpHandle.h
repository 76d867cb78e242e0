#pragma once

#include <Geom_Curve.hxx>
#include <Standard_Handle.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <json/value.h>

#include <cmath>

#include "bravix/LocEuler.h"

// Placements, Euler angles and small line/curve computations.
// Euler angles are in radians and mean R = Rx(x) * Ry(y) * Rz(z) everywhere.
namespace gpHandle {

// True when every coefficient of the 3x4 matrices differs by at most tol.
bool sameTrsf(const gp_Trsf& a, const gp_Trsf& b, double tol);

// The 3x4 matrix row by row (rotation with its scale, then the translation
// column): 12 numbers, read back to the last bit (a -0 is written 0).
Json::Value trsf2jsonArr(const gp_Trsf& trsf);
// Reads what trsf2jsonArr writes. Never throws: anything but 12 finite
// numbers forming a rotation (possibly with uniform scale or mirror) leaves
// trsf unchanged and returns false.
bool jsonArr2Trsf(const Json::Value& json, gp_Trsf& trsf);

// The rotation R(angles), no translation.
gp_Trsf EulerToRotateTrsf(const gp_Pnt& euler);
// Position (translation part) and Euler angles of the rotation of trsf;
// x and z lie in [-pi, pi], y in [-pi/2, pi/2]. In gimbal lock z is 0.
void TrsfToEuler(const gp_Trsf& trsf, gp_Pnt& pos, gp_Pnt& euler);
// Placement of a pose: rotation R(pose.euler), then translation pose.loc.
gp_Trsf locEulerToTrsf(const LocEuler& pose);
inline gp_Trsf locEuler2Trsf(const LocEuler& pose)
{
    return locEulerToTrsf(pose);
}
// The tool Z axis of the angles, R * (0, 0, 1); the point does not matter.
gp_Vec Euler2Vec(const gp_Pnt& euler, const gp_Pnt& point);
// The angles of R(euler) * R(delta): the orientation turned by delta about
// its own axes.
gp_Pnt eulerFromPose(const gp_Pnt& delta, const gp_Pnt& euler);
// Local-to-world placement of a frame: columns X, Y, Z of the frame, then
// its origin.
gp_Trsf Ax2ToTrsf(const gp_Ax2& frame);
// A frame on the face at the middle of its parameter range whose Z axis is
// the outward normal (face orientation respected), placed in world
// coordinates. Standard_ConstructionError for a null or non-face shape or a
// face without a normal there.
gp_Trsf CalculateFaceNormalTrsf(const TopoDS_Shape& face);

// Whether the curve (through trims and offsets) is a straight line.
bool IsLine(const Handle(Geom_Curve) & curve);
// Where two lines meet: false when they are parallel or pass each other at
// more than tol; otherwise I is the middle of their closest points.
bool isLineIntersect(const gp_Lin& a, const gp_Lin& b, gp_Pnt& I, double tol);
// Where two curves meet (closest points within tol): false when they do not.
bool CurveToCurve(const Handle(Geom_Curve) & a, const Handle(Geom_Curve) & b, gp_Pnt& p, double tol = 1e-4);
// Distance from the point to the curve over its parameter range; infinite
// for a null curve.
double PntToCurve(const gp_Pnt& point, const Handle(Geom_Curve) & curve);

inline gp_Pnt plusPt(const gp_Pnt& point, const gp_Vec& offset)
{
    return point.Translated(offset);
}
inline bool fequal(double a, double b, double tol = 1e-7)
{
    return std::abs(a - b) <= tol;
}

} // namespace gpHandle
