#include "bravix/ShapeHandleArrows.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Standard_ConstructionError.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Head proportions of the trace arrows: long enough to read the direction
// at a glance, never longer than half the arrow.
constexpr double kHeadRadiusPerShaft = 5.0;
constexpr double kHeadLengthPerShaft = 15.0;

} // namespace

namespace ShapeHandle {

TopoDS_Shape geneTraceArrow(double radius, double length)
{
    if (!(radius > 0.0) || !(length > 0.0) || !std::isfinite(radius) || !std::isfinite(length))
        throw Standard_ConstructionError("ShapeHandle::geneTraceArrow: radius and length must be positive");
    const double headRadius = kHeadRadiusPerShaft * radius;
    const double headLength = std::min(kHeadLengthPerShaft * radius, 0.5 * length);

    // Half profile in the XZ plane, revolved about Z.
    BRepBuilderAPI_MakePolygon profile;
    profile.Add(gp_Pnt(0.0, 0.0, 0.0));
    profile.Add(gp_Pnt(headRadius, 0.0, headLength));
    profile.Add(gp_Pnt(radius, 0.0, headLength));
    profile.Add(gp_Pnt(radius, 0.0, length));
    profile.Add(gp_Pnt(0.0, 0.0, length));
    profile.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(profile.Wire(), true);
    return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ())).Shape();
}

TopoDS_Shape MakeLineArrowHead(const gp_Pnt& tip, const gp_Dir& direction, double angle, double size)
{
    if (!(size > 0.0) || !std::isfinite(size) || !(angle > 0.0) || !(angle < M_PI / 2.0))
        throw Standard_ConstructionError("ShapeHandle::MakeLineArrowHead: size or angle out of range");
    // The cone stands on its base, behind the tip, and narrows towards it.
    const gp_Pnt base = tip.Translated(-size * gp_Vec(direction));
    return BRepPrimAPI_MakeCone(gp_Ax2(base, direction), size * std::tan(angle), 0.0, size).Shape();
}

} // namespace ShapeHandle
