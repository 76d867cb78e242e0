/*
 * Wraps display-shape trees in oriented boxes and answers overlap questions between boxes and
 * triangles. For the box compound, the leaves become one flat list of world-space triangles, which
 * is halved recursively in place until the box budget is spent; each final group is fitted with a
 * box and added to the shared compound as a solid. The overlap tests reduce both bodies to point
 * sets and look for an axis on which their projections stay apart. Both tree functions mesh before
 * they read geometry, since they work on triangulations rather than exact surfaces.
 */
#include "bravix/ShapeHandleObb.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "bravix/ShapeHandleMeshing.h"
#include "bravix/ShapeHandleModel.h"

namespace {

// Smallest box edge the kernel's box builder accepts with room to spare.
constexpr double kMinBoxEdge = 1e-6;
// Gap below which two projections still count as touching.
constexpr double kTouchGap = 1e-9;

using Triangle = std::array<gp_Pnt, 3>;

std::vector<gp_XYZ> corners(const Bnd_OBB& box)
{
    gp_Pnt p[8];
    box.GetVertex(p);
    std::vector<gp_XYZ> out;
    for (const gp_Pnt& q : p)
        out.push_back(q.XYZ());
    return out;
}

// A size other than three throws, so callers may index the three points freely afterwards.
std::vector<gp_XYZ> triangleCorners(const std::vector<gp_Pnt>& triangle)
{
    if (triangle.size() != 3)
        throw std::invalid_argument("a triangle needs three points");
    return {triangle[0].XYZ(), triangle[1].XYZ(), triangle[2].XYZ()};
}

std::array<gp_XYZ, 3> edges(const std::vector<gp_XYZ>& t)
{
    return {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
}

// Separating-axis test: true when the axis separates the two point sets.
// Degenerate axes (parallel edges) separate nothing.
bool separatedAlong(gp_XYZ axis, const std::vector<gp_XYZ>& a, const std::vector<gp_XYZ>& b)
{
    const double length = axis.Modulus();
    if (length < 1e-12)
        return false;
    axis /= length;
    auto range = [&axis](const std::vector<gp_XYZ>& points) {
        double lo = points[0].Dot(axis), hi = lo;
        for (const gp_XYZ& p : points) {
            lo = std::min(lo, p.Dot(axis));
            hi = std::max(hi, p.Dot(axis));
        }
        return std::make_pair(lo, hi);
    };
    const auto [loA, hiA] = range(a);
    const auto [loB, hiB] = range(b);
    // The strict comparison counts contact as overlap: ranges [0, 1] and [1, 2] give 1 < 1 - 1e-9,
    // which is false, so the axis does not separate them.
    return hiA < loB - kTouchGap || hiB < loA - kTouchGap;
}

bool anySeparates(const std::vector<gp_XYZ>& axes, const std::vector<gp_XYZ>& a, const std::vector<gp_XYZ>& b)
{
    return std::any_of(axes.begin(), axes.end(), [&](const gp_XYZ& axis) { return separatedAlong(axis, a, b); });
}

std::vector<Triangle> placedTriangles(const opencascade::handle<AIS_Shape>& shape)
{
    std::vector<Triangle> triangles;
    for (const TopoDS_Shape& leaf : ShapeHandle::getShapes(shape, true)) {
        ShapeHandle::meshIfNeeded(leaf);
        for (TopExp_Explorer it(leaf, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
            if (mesh.IsNull())
                continue;
            // Nodes are stored in the face's own frame; the location includes the leaf's
            // placement, so the transformed points are in world coordinates.
            const gp_Trsf& placement = location.Transformation();
            for (int i = 1; i <= mesh->NbTriangles(); ++i) {
                int n[3];
                mesh->Triangle(i).Get(n[0], n[1], n[2]);
                triangles.push_back({mesh->Node(n[0]).Transformed(placement), mesh->Node(n[1]).Transformed(placement),
                    mesh->Node(n[2]).Transformed(placement)});
            }
        }
    }
    return triangles;
}

gp_XYZ centroid(const Triangle& t)
{
    return (t[0].XYZ() + t[1].XYZ() + t[2].XYZ()) / 3.0;
}

// Box of the points in the orthonormal frame (x, y, x ^ y).
Bnd_OBB boxInFrame(const std::vector<gp_Pnt>& points, const gp_Dir& x, const gp_Dir& y)
{
    // x and y must be perpendicular, since the centre is rebuilt from separate projections; points
    // must not be empty, as the first one seeds each range.
    const gp_Dir axes[3] = {x, y, x.Crossed(y)};
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = hi[k] = points[0].XYZ().Dot(axes[k].XYZ());
        for (const gp_Pnt& p : points) {
            lo[k] = std::min(lo[k], p.XYZ().Dot(axes[k].XYZ()));
            hi[k] = std::max(hi[k], p.XYZ().Dot(axes[k].XYZ()));
        }
    }
    // The midpoints are coordinates in the box frame; weighting the axes with them leads back to
    // world coordinates. A range of 2 to 6 on one axis adds 4 times that axis and gives a half
    // size of 2.
    gp_XYZ centre;
    for (int k = 0; k < 3; ++k)
        centre += 0.5 * (lo[k] + hi[k]) * axes[k].XYZ();
    return Bnd_OBB(
        gp_Pnt(centre), axes[0], axes[1], axes[2], 0.5 * (hi[0] - lo[0]), 0.5 * (hi[1] - lo[1]), 0.5 * (hi[2] - lo[2]));
}

double boxVolume(const Bnd_OBB& box)
{
    // The padding keeps flat boxes comparable: half sizes 5, 5, 0 give about 2.5e-5 and 1, 1, 0
    // about 1e-6, where plain products would both be zero.
    return (box.XHSize() + kMinBoxEdge) * (box.YHSize() + kMinBoxEdge) * (box.ZHSize() + kMinBoxEdge);
}

// The smallest of three candidate boxes: the kernel's principal axes, the
// world axes, and the frame of the group's largest triangle (normal and
// longest edge), which fits flat groups of planar faces exactly.
Bnd_OBB clusterBox(std::vector<Triangle>::iterator first, std::vector<Triangle>::iterator last)
{
    // The group must not be empty: its first triangle is dereferenced before the loop.
    std::vector<gp_Pnt> points;
    TColgp_Array1OfPnt array(1, static_cast<int>(3 * (last - first)));
    const Triangle* largest = &*first;
    double largestArea = -1.0;
    for (auto it = first; it != last; ++it) {
        for (const gp_Pnt& p : *it) {
            points.push_back(p);
            array.SetValue(static_cast<int>(points.size()), p);
        }
        // This is twice the area, which ranks the triangles just the same.
        const double area = gp_Vec((*it)[0], (*it)[1]).Crossed(gp_Vec((*it)[0], (*it)[2])).Magnitude();
        if (area > largestArea) {
            largestArea = area;
            largest = &*it;
        }
    }
    Bnd_OBB best;
    best.ReBuild(array);
    std::vector<Bnd_OBB> candidates {boxInFrame(points, gp::DX(), gp::DY())};
    const Triangle& t = *largest;
    const gp_Vec e[3] = {gp_Vec(t[0], t[1]), gp_Vec(t[1], t[2]), gp_Vec(t[2], t[0])};
    const gp_Vec normal = e[0].Crossed(e[1]);
    const gp_Vec& edge = *std::max_element(
        e, e + 3, [](const gp_Vec& a, const gp_Vec& b) { return a.SquareMagnitude() < b.SquareMagnitude(); });
    // gp_Dir throws on a zero vector, so a degenerate triangle offers no frame. Otherwise normal ^
    // edge lies in the triangle's plane, and the third axis that boxInFrame derives runs along the
    // normal.
    if (normal.Magnitude() > 1e-12 * edge.SquareMagnitude() && edge.Magnitude() > 1e-12)
        candidates.push_back(boxInFrame(points, gp_Dir(edge), gp_Dir(normal.Crossed(edge))));
    for (const Bnd_OBB& candidate : candidates)
        if (best.IsVoid() || boxVolume(candidate) < boxVolume(best))
            best = candidate;
    return best;
}

// Splits [first, last) at the median of the centroids along the longest
// extent until each group has used up its share of the box budget.
void splitIntoBoxes(std::vector<Triangle>::iterator first, std::vector<Triangle>::iterator last, int budget,
    BRep_Builder& builder, TopoDS_Compound& boxes)
{
    const auto count = last - first;
    // Halving keeps the budget no larger than the triangle count if it starts so, which
    // GetMeshObbsTopoDS ensures; the recursion then ends with exactly as many groups as the
    // budget.
    if (budget <= 1 || count <= 1) {
        builder.Add(boxes, ShapeHandle::Bnd_OBB_getShape(clusterBox(first, last)));
        return;
    }
    gp_XYZ lo = centroid(*first), hi = lo;
    for (auto it = first; it != last; ++it) {
        const gp_XYZ c = centroid(*it);
        lo.SetCoord(std::min(lo.X(), c.X()), std::min(lo.Y(), c.Y()), std::min(lo.Z(), c.Z()));
        hi.SetCoord(std::max(hi.X(), c.X()), std::max(hi.Y(), c.Y()), std::max(hi.Z(), c.Z()));
    }
    const gp_XYZ extent = hi - lo;
    const int axis = extent.X() >= extent.Y() && extent.X() >= extent.Z() ? 1 : (extent.Y() >= extent.Z() ? 2 : 3);
    const auto middle = first + count / 2;
    // Only the partition around the middle matters, so no full sort is needed. The split is by
    // count, not position, so both halves are non-empty even when the centroids coincide.
    std::nth_element(first, middle, last,
        [axis](const Triangle& a, const Triangle& b) { return centroid(a).Coord(axis) < centroid(b).Coord(axis); });
    // An odd budget gives its extra box to the second half, which also gets the extra triangle of
    // an odd count: 7 triangles with budget 5 become 3 with 2 and 4 with 3.
    splitIntoBoxes(first, middle, budget / 2, builder, boxes);
    splitIntoBoxes(middle, last, budget - budget / 2, builder, boxes);
}

} // namespace

namespace ShapeHandle {

Bnd_OBB get_full_obb(const opencascade::handle<AIS_Shape>& shape)
{
    Bnd_OBB box;
    const std::vector<TopoDS_Shape> leaves = getShapes(shape, true);
    if (leaves.empty())
        return box;
    const TopoDS_Compound merged = mergeShps(leaves);
    meshIfNeeded(merged);
    // The flags ask for a box from the triangulation, without the slower optimal search and
    // without shape tolerances added, hence the meshing just before.
    BRepBndLib::AddOBB(merged, box, true, false, false);
    return box;
}

TopoDS_Shape GetMeshObbsTopoDS(const opencascade::handle<AIS_Shape>& shape, double count)
{
    std::vector<Triangle> triangles = placedTriangles(shape);
    if (triangles.empty())
        return TopoDS_Shape();
    const double limit = static_cast<double>(triangles.size());
    // Clamping before the cast keeps the value in int range: with 200 triangles, 1e12 gives 200
    // and 2.9 gives 2. A NaN fails the comparison and gives 1.
    const int budget = count >= 1.0 ? static_cast<int>(std::min(count, limit)) : 1;
    BRep_Builder builder;
    TopoDS_Compound boxes;
    builder.MakeCompound(boxes);
    splitIntoBoxes(triangles.begin(), triangles.end(), budget, builder, boxes);
    return boxes;
}

TopoDS_Shape Bnd_OBB_getShape(const Bnd_OBB& box)
{
    if (box.IsVoid())
        return TopoDS_Shape();
    const gp_Dir x(box.XDirection()), z(box.ZDirection());
    // The box is symmetric about its centre, so a right-handed frame built
    // from X and Z spans it whatever the handedness of the stored axes.
    const gp_Dir y = z.Crossed(x);
    const double dx = std::max(2.0 * box.XHSize(), kMinBoxEdge);
    const double dy = std::max(2.0 * box.YHSize(), kMinBoxEdge);
    const double dz = std::max(2.0 * box.ZHSize(), kMinBoxEdge);
    // The box builder grows from a corner along the positive axes. Using the clamped edges here
    // keeps a thickened flat box centred on the original.
    const gp_Pnt corner(box.Center() - 0.5 * (dx * x.XYZ() + dy * y.XYZ() + dz * z.XYZ()));
    return BRepPrimAPI_MakeBox(gp_Ax2(corner, z, x), dx, dy, dz).Shape();
}

void Bnd_OBB_Enlarge(Bnd_OBB& box, double gap)
{
    if (box.IsVoid())
        return;
    box.SetXComponent(gp_Dir(box.XDirection()), std::max(0.0, box.XHSize() + gap));
    box.SetYComponent(gp_Dir(box.YDirection()), std::max(0.0, box.YHSize() + gap));
    box.SetZComponent(gp_Dir(box.ZDirection()), std::max(0.0, box.ZHSize() + gap));
}

Bnd_OBB Bnd_OBB_Transformed(const Bnd_OBB& box, const gp_Trsf& trsf)
{
    if (box.IsVoid())
        return box;
    // Directions stay unit length under a transformation, so scaling has to go into the half
    // sizes; the absolute value keeps them non-negative when the factor is negative.
    const double scale = std::abs(trsf.ScaleFactor());
    return Bnd_OBB(gp_Pnt(box.Center()).Transformed(trsf), gp_Dir(box.XDirection()).Transformed(trsf),
        gp_Dir(box.YDirection()).Transformed(trsf), gp_Dir(box.ZDirection()).Transformed(trsf), scale * box.XHSize(),
        scale * box.YHSize(), scale * box.ZHSize());
}

bool Bnd_OBB_isCollisionWithTrigle3(const Bnd_OBB& box, const std::vector<gp_Pnt>& triangle)
{
    const std::vector<gp_XYZ> t = triangleCorners(triangle);
    if (box.IsVoid())
        return false;
    const std::array<gp_XYZ, 3> e = edges(t);
    // Thirteen axes are tested: three box directions, the triangle normal, and nine crosses of a
    // box direction with an edge. Both bodies are convex, so if none separates them they overlap.
    std::vector<gp_XYZ> axes {box.XDirection(), box.YDirection(), box.ZDirection(), e[0].Crossed(e[1])};
    for (const gp_XYZ& boxAxis : {box.XDirection(), box.YDirection(), box.ZDirection()})
        for (const gp_XYZ& edge : e)
            axes.push_back(boxAxis.Crossed(edge));
    return !anySeparates(axes, corners(box), t);
}

bool IsCollision_2Triangle(const std::vector<gp_Pnt>& first, const std::vector<gp_Pnt>& second)
{
    const std::vector<gp_XYZ> a = triangleCorners(first), b = triangleCorners(second);
    const std::array<gp_XYZ, 3> ea = edges(a), eb = edges(b);
    const gp_XYZ na = ea[0].Crossed(ea[1]), nb = eb[0].Crossed(eb[1]);
    std::vector<gp_XYZ> axes {na, nb};
    // For coplanar triangles the edge crosses are parallel to the shared normal or zero, and both
    // triangles project to one value there, so those axes cannot tell them apart.
    for (int i = 0; i < 3; ++i) {
        for (const gp_XYZ& edge : eb)
            axes.push_back(ea[i].Crossed(edge));
        // In-plane edge normals decide the coplanar case.
        axes.push_back(na.Crossed(ea[i]));
        axes.push_back(nb.Crossed(eb[i]));
    }
    return !anySeparates(axes, a, b);
}

TopoDS_Shape TriangleGetShape(const std::vector<gp_Pnt>& triangle)
{
    // Called only for its exception on a wrong point count, before the points are indexed.
    triangleCorners(triangle);
    BRepBuilderAPI_MakePolygon polygon(triangle[0], triangle[1], triangle[2], true);
    if (!polygon.IsDone())
        return TopoDS_Shape();
    BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
    return face.IsDone() ? face.Shape() : TopoDS_Shape();
}

} // namespace ShapeHandle
