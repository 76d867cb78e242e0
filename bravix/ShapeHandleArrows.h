#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

// Arrow solids of the pose-line and trace displays.
namespace ShapeHandle {

// A solid arrow along +Z: the head's tip at the origin, pointing to -Z, the
// shaft of the given radius reaching to z = length. Shown through a point
// reflection at a pose, the tip sits at the pose and points along the tool
// axis. Throws Standard_ConstructionError for a non-positive radius or length.
TopoDS_Shape geneTraceArrow(double radius, double length);

// A solid cone with its apex at `tip`, pointing along `direction`: `size` long,
// its sides at `angle` radians to the axis (0 < angle < pi/2). Throws
// Standard_ConstructionError for a size or angle out of range.
TopoDS_Shape MakeLineArrowHead(const gp_Pnt& tip, const gp_Dir& direction, double angle, double size);

} // namespace ShapeHandle
