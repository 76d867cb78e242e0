#pragma once

#include <AIS_Shape.hxx>
#include <Bnd_OBB.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <vector>

// Oriented boxes of display-shape trees and the overlap tests of collision
// proxies. Shapes are taken in world coordinates (each leaf placed by its
// absolute placement); a triangle is three points.
namespace ShapeHandle {

// Oriented box around every leaf of the tree; void when the tree holds no
// geometry.
Bnd_OBB get_full_obb(const opencascade::handle<AIS_Shape>& shape);
// The leaves' triangles (meshed first where needed, deflection 1.0, angle
// 0.5) split into at most `count` spatially coherent groups, each wrapped in
// its oriented box: a compound of box solids. A count below 1 counts as 1; a
// tree without triangles gives a null shape.
TopoDS_Shape GetMeshObbsTopoDS(const opencascade::handle<AIS_Shape>& shape, double count);

// Solid of the box; a flat box gets the smallest thickness the kernel builds.
// A void box gives a null shape.
TopoDS_Shape Bnd_OBB_getShape(const Bnd_OBB& box);
// Adds `gap` to each half size (a negative gap shrinks); no half size goes
// below zero. A void box stays void.
void Bnd_OBB_Enlarge(Bnd_OBB& box, double gap);
// The box moved by the rigid transformation.
Bnd_OBB Bnd_OBB_Transformed(const Bnd_OBB& box, const gp_Trsf& trsf);

// Whether the box and the triangle share a point (touching counts).
bool Bnd_OBB_isCollisionWithTrigle3(const Bnd_OBB& box, const std::vector<gp_Pnt>& triangle);
// Whether two triangles share a point (touching counts).
bool IsCollision_2Triangle(const std::vector<gp_Pnt>& first, const std::vector<gp_Pnt>& second);
// Planar face of the triangle; a degenerate triangle gives a null shape.
TopoDS_Shape TriangleGetShape(const std::vector<gp_Pnt>& triangle);

} // namespace ShapeHandle
