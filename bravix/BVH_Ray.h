#pragma once

#include <BRepExtrema_TriangleSet.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Lin.hxx>

// Ray tests against the triangles of a shape, over a bounding-volume tree.
//
// The triangles are wound so that their normals point out of the material
// (face orientation respected), which lets a test tell that a ray starts
// inside a solid: the first surface it meets is then seen from behind.
//
// Holds the triangle set by value and shares its tree: copies share the
// tree, moves take it over.
class BVH_Ray {
public:
    using Tree = BVH_Tree<Standard_Real, 3>;

    // Triangles of every face of `shape`; faces without a triangulation are
    // meshed first (linear deflection 1.0, angular 0.5).
    explicit BVH_Ray(const TopoDS_Shape& shape);
    // Triangles of a set built by this class (or one wound the same way).
    explicit BVH_Ray(const BRepExtrema_TriangleSet& triangles);

    const BRepExtrema_TriangleSet& TriangleSet() const { return triangles_; }

    // Mode 0 (the only mode): true when the ray, from its location along its
    // direction, meets a triangle within `distance`, or when it starts inside
    // the material (its first hit, at any distance, is a back face; where it
    // first meets several triangles at once, through an edge, all of them).
    // Hits
    // closer than the kernel's confusion distance to the start are ignored, so
    // a ray leaving a point on the surface is not blocked by that surface.
    // Raises Standard_OutOfRange for any other mode.
    bool IsInterative(int mode, double distance, const gp_Lin& ray) const;

    // Mode 0 test straight on a triangle set built by this class, building the
    // set's tree once when it is out of date; no copy of the triangles.
    static bool RayMeets(BRepExtrema_TriangleSet& triangles, double distance, const gp_Lin& ray);

private:
    BRepExtrema_TriangleSet triangles_;
    opencascade::handle<Tree> tree_;
};
