#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

// Points of shapes under a line of sight.
namespace ShapeHandle {

// The frame where the line through P along V first meets the face, coming
// from -V: its origin is the meeting point, its Z axis the face's outward
// normal there (the face's orientation respected). Local to world, in the
// coordinates the face is placed in. The identity when the line misses the
// face or the shape is not a face.
gp_Trsf getTrsfFromShape(const gp_Pnt& P, const gp_Dir& V, const TopoDS_Shape& face);

} // namespace ShapeHandle
