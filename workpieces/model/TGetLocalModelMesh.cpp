/*
 * Cuts the workpiece with a camera's viewing volume, drops what the camera cannot see and writes
 * the rest as an OBJ mesh. Both constructors leave a placed volume and a triangulated workpiece
 * behind; the later public calls refresh that triangulation first, in case the workpiece's shapes
 * have changed. BuildAndGetShape intersects, filters faces by their direction, meshes and refines
 * them, and hands the mesh on for the occlusion test and export. Occlusion acts on triangles only,
 * so the returned shape can still hold faces that the written mesh lacks.
 */
#include "workpieces/model/TGetLocalModelMesh.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "bravix/BVH_Ray.h"
#include "bravix/Mesh.h"
#include "bravix/MeshRefine.h"
#include "bravix/ShapeHandleMeshing.h"
#include "bravix/ShapeHandleModel.h"

namespace {

// "无相交模型，请检查" in GBK.
constexpr const char* kNothingInView = "\xCE\xDE\xCF\xE0\xBD\xBB\xC4\xA3\xD0\xCD\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9";

// Viewing volume in camera coordinates.
constexpr double kNearRadius = 75.0;
// The volume widens from a circle of radius 75 at the camera to a rectangle of 600 by 500 at a
// distance of 600.
constexpr double kFarHalfWidth = 300.0;
constexpr double kFarHalfHeight = 250.0;
constexpr double kFarDistance = 600.0;
constexpr double kLoftTolerance = 1e-6;

// The visible faces are meshed apart from the workpiece's triangles, so a
// corner may lie up to the meshing deflection off them: hits that close to
// the corner are its own surface.
constexpr double kSelfHitReach = ShapeHandle::kMeshDeflection;
// Planar faces mesh into a few large triangles; they are split down to this
// edge length so that the part of a face hidden behind a wall can be dropped.
constexpr double kOcclusionSampling = 5.0;

// Rounding in the scale passes up to the limit that TopLoc_Location itself defines, as the
// transformation is later used to place a shape.
void requireRigid(const gp_Trsf& trsf, const char* what)
{
    if (trsf.IsNegative() || std::abs(trsf.ScaleFactor() - 1.0) > TopLoc_Location::ScalePrec())
        throw std::invalid_argument(
            std::string("TGetLocalModelMesh: ") + what + " must be rigid (no scale, no mirror)");
}

// Hands its argument back so that the check can run inside a member initializer, before the handle
// is used.
const opencascade::handle<TViewShape>& requireShape(const opencascade::handle<TViewShape>& shape, const char* what)
{
    if (shape.IsNull())
        throw std::invalid_argument(std::string("TGetLocalModelMesh: no ") + what);
    return shape;
}

// IsEqual also compares location and orientation, so a moved part counts as changed, and so does a
// new order of the same parts.
bool sameShapes(const std::vector<TopoDS_Shape>& a, const std::vector<TopoDS_Shape>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].IsEqual(b[i]))
            return false;
    return true;
}

// Faces of the common part that lie on the viewing volume's boundary.
TopTools_IndexedMapOfShape facesFromFrustum(BRepAlgoAPI_Common& common, const TopoDS_Shape& frustum)
{
    TopTools_IndexedMapOfShape resultFaces, cut;
    TopExp::MapShapes(common.Shape(), TopAbs_FACE, resultFaces);
    for (TopExp_Explorer it(frustum, TopAbs_FACE); it.More(); it.Next()) {
        // A boundary face that lies wholly inside the workpiece comes through uncut and is not
        // listed as modified, so it is looked up in the result itself.
        if (resultFaces.Contains(it.Current()))
            cut.Add(it.Current());
        for (const TopoDS_Shape& piece : common.Modified(it.Current()))
            cut.Add(piece);
    }
    return cut;
}

} // namespace

TGetLocalModelMesh::TGetLocalModelMesh(const gp_Trsf& camera, const opencascade::handle<TViewShape>& shape)
    : viewDir(gp_Dir(0.0, 0.0, 1.0).Transformed(camera)), cameraPos(camera.TranslationPart()),
      workpiece(requireShape(shape, "workpiece"))
{
    // Checked before the volume is built, since that step places the loft with this
    // transformation.
    requireRigid(camera, "the camera placement");
    BuildViewFrustum(camera);
    GetWorkpieceBVH();
}

// The cut uses the given volume alone; the camera axis supplies just the view direction and eye
// point for the visibility tests.
TGetLocalModelMesh::TGetLocalModelMesh(const opencascade::handle<TViewShape>& frustumShape, const gp_Ax2& camera,
    const opencascade::handle<TViewShape>& shape)
    : viewDir(camera.Direction()), cameraPos(camera.Location()), workpiece(requireShape(shape, "workpiece"))
{
    const gp_Trsf placement = requireShape(frustumShape, "viewing volume")->LocalTransformation();
    requireRigid(placement, "the viewing volume's placement");
    if (frustumShape->Shape().IsNull())
        throw std::invalid_argument("TGetLocalModelMesh: the viewing volume has no shape");
    // Located replaces any location the shape already carries instead of adding to it.
    frustum = frustumShape->Shape().Located(TopLoc_Location(placement));
    GetWorkpieceBVH();
}

void TGetLocalModelMesh::BuildViewFrustum(const gp_Trsf& placement)
{
    // The profile is built at the origin looking along Z and moved as a whole at the end, so its
    // sizes stay in camera coordinates.
    const TopoDS_Wire nearWire
        = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), kNearRadius)).Edge()).Wire();
    BRepBuilderAPI_MakePolygon farWire(gp_Pnt(-kFarHalfWidth, -kFarHalfHeight, kFarDistance),
        gp_Pnt(kFarHalfWidth, -kFarHalfHeight, kFarDistance), gp_Pnt(kFarHalfWidth, kFarHalfHeight, kFarDistance),
        gp_Pnt(-kFarHalfWidth, kFarHalfHeight, kFarDistance), true);
    // The first argument asks for a closed solid: an open skin would have no inside to share with
    // the workpiece.
    BRepOffsetAPI_ThruSections loft(true, false, kLoftTolerance);
    loft.AddWire(nearWire);
    loft.AddWire(farWire.Wire());
    loft.Build();
    frustum = loft.Shape().Located(TopLoc_Location(placement));
}

void TGetLocalModelMesh::GetWorkpieceBVH()
{
    std::vector<TopoDS_Shape> leaves = workpiece->getShapes(true);
    // Meshing is the slow part, so an unchanged list of shapes returns here and keeps the
    // triangles.
    if (!bvhTree.IsNull() && sameShapes(leaves, builtFrom))
        return;
    workpieceShape = ShapeHandle::mergeShps(leaves);
    // An entity shape that is already set is left alone.
    if (workpiece->GetEntityShape().IsNull())
        workpiece->SetEntityShape(workpieceShape);
    // The constructor call itself does the meshing and stores the triangles in the faces, so it
    // has to come before they are collected below.
    BRepMesh_IncrementalMesh(workpieceShape, ShapeHandle::kMeshDeflection, false, ShapeHandle::kMeshAngle, false);
    // The ray class winds the triangles outward, which its inside test needs.
    triangleSet = BVH_Ray(workpieceShape).TriangleSet();
    bvhTree = triangleSet.BVH();
    // Recorded last: if a step above throws, the next call with the same shapes builds again.
    builtFrom = std::move(leaves);
}

TopoDS_Shape TGetLocalModelMesh::FilterInvisibleFace(
    const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& cutFaces) const
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    if (faces.IsEmpty())
        return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Shape& face = faces(i);
        // These are walls of the viewing volume where it cuts through the material, not surface of
        // the workpiece.
        if (cutFaces.Contains(face))
            continue;
        // The kernel's face properties already turn the normal of a reversed face.
        BRepGProp_Face properties(TopoDS::Face(face));
        double u0, u1, v0, v1;
        properties.Bounds(u0, u1, v0, v1);
        gp_Pnt point;
        gp_Vec normal;
        // One normal, at the middle of the parameter range, decides for the whole face.
        properties.Normal((u0 + u1) / 2.0, (v0 + v1) / 2.0, point, normal);
        // The angle is 180 degrees when the face looks straight at the camera and 90 when it is
        // seen edge-on, so larger means better visible.
        const double angle = viewDir.Angle(gp_Dir(normal)) * 180.0 / M_PI;
        if (angle > maxAngle)
            builder.Add(shell, face);
    }
    return shell;
}

TopoDS_Shape TGetLocalModelMesh::BuildAndGetShape(const std::string& path)
{
    GetWorkpieceBVH();
    BRepAlgoAPI_Common common;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(workpieceShape);
    tools.Append(frustum);
    common.SetArguments(arguments);
    common.SetTools(tools);
    // The loft's faces have loose axis-aligned boxes; oriented boxes spare
    // most of the face pairs that cannot meet (about 14 times faster on a tray).
    common.SetUseOBB(true);
    common.Build();
    if (!common.IsDone())
        throw std::runtime_error("TGetLocalModelMesh: the viewing volume cannot cut the workpiece");
    TopoDS_Shape visible = FilterInvisibleFace(common.Shape(), facesFromFrustum(common, frustum));
    // The filter gives a null shape for an empty cut but a shell without faces when all were
    // dropped; both become null here, and the steps below still run.
    if (visible.IsNull() || !TopoDS_Iterator(visible).More()) {
        visible.Nullify();
        std::cout << kNothingInView << std::endl;
    }
    const std::unique_ptr<Mesh> mesh(ShapeToMesh(visible));
    // Must precede the occlusion test, which keeps or drops whole triangles.
    refineMesh(*mesh, kOcclusionSampling);
    CreateBVHTree(*mesh, path);
    return visible;
}

bool TGetLocalModelMesh::IsObstructedByShape(gp_Lin line, double length)
{
    GetWorkpieceBVH();
    return BVH_Ray::RayMeets(triangleSet, length, line);
}

std::vector<int> TGetLocalModelMesh::HiddenTriangles(const Mesh& mesh) const
{
    // Neighbouring triangles share corners, so each answer is stored and a ray is cast once per
    // corner at most.
    enum class Corner { Untested, Seen, Hidden };
    const BVH_Ray ray(triangleSet);
    std::vector<Corner> corners(mesh.vertices.size(), Corner::Untested);
    auto hidden = [&](int index) {
        // The checked access throws on a bad index before the unchecked vertex access below can
        // use it.
        Corner& state = corners.at(index);
        if (state == Corner::Untested) {
            const std::array<double, 3>& v = mesh.vertices[index];
            const gp_Vec toCamera(gp_Pnt(v[0], v[1], v[2]), cameraPos);
            const double distance = toCamera.Magnitude();
            bool blocked = false;
            // A corner this close to the camera leaves no stretch to test and counts as seen.
            if (distance > kSelfHitReach) {
                const gp_Dir direction(toCamera);
                // The start moves off the corner's own surface and the range shrinks by the same
                // amount, so the ray still ends at the camera and nothing behind it counts.
                const gp_Pnt start = gp_Pnt(v[0], v[1], v[2]).Translated(kSelfHitReach * gp_Vec(direction));
                blocked = ray.IsInterative(0, distance - kSelfHitReach, gp_Lin(start, direction));
            }
            state = blocked ? Corner::Hidden : Corner::Seen;
        }
        return state == Corner::Hidden;
    };
    std::vector<int> removed;
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const std::array<int, 3>& triangle = mesh.triangles[t];
        // One visible corner keeps the triangle and spares the tests of the others, so the outline
        // of a hidden region errs towards keeping.
        if (hidden(triangle[0]) && hidden(triangle[1]) && hidden(triangle[2]))
            removed.push_back(t);
    }
    // The indices are ascending, which CreateBVHTree relies on.
    return removed;
}

void TGetLocalModelMesh::CreateBVHTree(const Mesh& mesh, const std::string& path) const
{
    const std::vector<int> removed = HiddenTriangles(mesh);
    // Vertices all stay in the copy, so the indices of the remaining triangles need no change.
    Mesh kept = mesh;
    if (!removed.empty()) {
        kept.triangles.clear();
        size_t next = 0;
        for (int t = 0; t < mesh.triangleCount(); ++t) {
            // Walks both ascending lists together: with 1 and 3 removed from five triangles, 0, 2
            // and 4 are kept.
            if (next < removed.size() && removed[next] == t)
                ++next;
            else
                kept.triangles.push_back(mesh.triangles[t]);
        }
    }
    if (!ExportOBJ(kept, path))
        throw std::runtime_error("TGetLocalModelMesh: cannot write " + path);
}
