#pragma once

#include <TopoDS_Shape.hxx>

namespace ShapeHandle {

// Linear and angular deflection of every triangulation the library builds.
inline constexpr double kMeshDeflection = 1.0;
inline constexpr double kMeshAngle = 0.5;

// Meshes the shape with the library's deflections when one of its faces has
// no triangulation yet; a shape whose faces are all meshed is left alone, so
// repeated queries on one part do not pay for the mesher again.
void meshIfNeeded(const TopoDS_Shape& shape);

} // namespace ShapeHandle
