#include "bravix/BVH_Ray.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <Standard_OutOfRange.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "bravix/ShapeHandleMeshing.h"

namespace {

// The kernel's triangle set keeps the winding of each face's triangulation,
// which follows the surface and not the face; reversed (or mirrored) faces are
// turned round here so that every normal points out of the material.
class OutwardTriangleSet : public BRepExtrema_TriangleSet {
public:
    explicit OutwardTriangleSet(const BRepExtrema_ShapeList& faces) : BRepExtrema_TriangleSet(faces)
    {
        for (BVH_Vec4i& triangle : myTriangles) {
            const TopoDS_Face& face = faces.Value(triangle.w());
            const bool mirrored = face.Location().Transformation().IsNegative();
            if ((face.Orientation() == TopAbs_REVERSED) != mirrored)
                std::swap(triangle.y(), triangle.z());
        }
    }
};

BRepExtrema_TriangleSet outwardTriangles(const TopoDS_Shape& shape)
{
    BRepExtrema_ShapeList faces;
    if (shape.IsNull())
        return BRepExtrema_TriangleSet(faces);
    ShapeHandle::meshIfNeeded(shape);
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        if (!BRep_Tool::Triangulation(face, location).IsNull())
            faces.Append(face);
    }
    return OutwardTriangleSet(faces);
}

struct Hit {
    double t = std::numeric_limits<double>::infinity();
    bool backFace = false;
};

// Whether the ray passes through the axis-aligned box for some t in [tMin, tMax].
bool rayMeetsBox(
    const BVH_Vec3d& origin, const BVH_Vec3d& dir, const BVH_Vec3d& lo, const BVH_Vec3d& hi, double tMin, double tMax)
{
    for (int axis = 0; axis < 3; ++axis) {
        const double o = origin[axis], d = dir[axis];
        if (std::abs(d) < 1e-300) {
            if (o < lo[axis] || o > hi[axis])
                return false;
            continue;
        }
        double t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    return true;
}

// Moeller-Trumbore; rays through a triangle's edge count as hits.
bool rayMeetsTriangle(const BVH_Vec3d& origin, const BVH_Vec3d& dir, const BVH_Vec3d& v0, const BVH_Vec3d& v1,
    const BVH_Vec3d& v2, double& t)
{
    constexpr double edgeSlack = 1e-9;
    const BVH_Vec3d e1 = v1 - v0, e2 = v2 - v0;
    const BVH_Vec3d p = BVH_Vec3d::Cross(dir, e2);
    const double det = e1.Dot(p);
    if (std::abs(det) <= 1e-14 * e1.Modulus() * e2.Modulus())
        return false; // parallel to the triangle, or a degenerate triangle
    const double inv = 1.0 / det;
    const BVH_Vec3d s = origin - v0;
    const double u = s.Dot(p) * inv;
    if (u < -edgeSlack || u > 1.0 + edgeSlack)
        return false;
    const BVH_Vec3d q = BVH_Vec3d::Cross(s, e1);
    const double v = dir.Dot(q) * inv;
    if (v < -edgeSlack || u + v > 1.0 + edgeSlack)
        return false;
    t = e2.Dot(q) * inv;
    return true;
}

// The first triangles the ray meets beyond the start tolerance, at any
// distance: a ray through an edge meets the triangles on both sides of it at
// once, and meets the material from behind only when it meets every one of
// them from behind (grazing a corner of the material from outside, it meets
// one from the front).
Hit firstHit(
    const BRepExtrema_TriangleSet& triangles, const opencascade::handle<BVH_Ray::Tree>& treeHandle, const gp_Lin& ray)
{
    Hit hit;
    if (triangles.Size() == 0 || treeHandle.IsNull() || treeHandle->Length() == 0)
        return hit;
    const BVH_Ray::Tree& tree = *treeHandle;
    const gp_Pnt& o = ray.Location();
    const gp_Dir& d = ray.Direction();
    const BVH_Vec3d origin(o.X(), o.Y(), o.Z());
    const BVH_Vec3d dir(d.X(), d.Y(), d.Z());
    const double tStart = Precision::Confusion();
    const double tie = Precision::Confusion();

    std::vector<int> stack {0};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (!rayMeetsBox(origin, dir, tree.MinPoint(node), tree.MaxPoint(node), tStart, hit.t + tie))
            continue;
        if (!tree.IsOuter(node)) {
            stack.push_back(tree.Child<0>(node));
            stack.push_back(tree.Child<1>(node));
            continue;
        }
        // Copies of a set share its tree; one that a copy rebuilt for other
        // triangles must not make this set read past its own.
        const int last = std::min(tree.EndPrimitive(node), triangles.Size() - 1);
        for (int i = tree.BegPrimitive(node); i <= last; ++i) {
            BVH_Vec3d v0, v1, v2;
            triangles.GetVertices(i, v0, v1, v2);
            double t = 0.0;
            if (!rayMeetsTriangle(origin, dir, v0, v1, v2, t) || t <= tStart || t > hit.t + tie)
                continue;
            const bool backFace = BVH_Vec3d::Cross(v1 - v0, v2 - v0).Dot(dir) > 0.0;
            hit.backFace = t < hit.t - tie ? backFace : hit.backFace && backFace;
            hit.t = std::min(hit.t, t);
        }
    }
    return hit;
}

bool blocked(const BRepExtrema_TriangleSet& triangles, const opencascade::handle<BVH_Ray::Tree>& tree, double distance,
    const gp_Lin& ray)
{
    const Hit hit = firstHit(triangles, tree, ray);
    return hit.t <= distance || (hit.backFace && hit.t < std::numeric_limits<double>::infinity());
}

} // namespace

BVH_Ray::BVH_Ray(const TopoDS_Shape& shape) : triangles_(outwardTriangles(shape)), tree_(triangles_.BVH()) { }

BVH_Ray::BVH_Ray(const BRepExtrema_TriangleSet& triangles) : triangles_(triangles), tree_(triangles_.BVH()) { }

bool BVH_Ray::IsInterative(int mode, double distance, const gp_Lin& ray) const
{
    if (mode != 0)
        throw Standard_OutOfRange("BVH_Ray::IsInterative: unknown mode");
    return blocked(triangles_, tree_, distance, ray);
}

bool BVH_Ray::RayMeets(BRepExtrema_TriangleSet& triangles, double distance, const gp_Lin& ray)
{
    return blocked(triangles, triangles.BVH(), distance, ray);
}
