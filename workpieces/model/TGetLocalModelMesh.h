#pragma once

#include <AIS_InteractiveContext.hxx>
#include <BRepExtrema_TriangleSet.hxx>
#include <BVH_BinaryTree.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <string>
#include <vector>

#include "shapes/TViewShape.h"

struct Mesh;

// The part of a workpiece that a 3D camera sees from one placement, as an
// OBJ triangle mesh: the workpiece is cut by the camera's viewing volume, the
// faces turned towards the camera are kept and meshed, and every triangle
// whose three corners are hidden from the camera by the workpiece itself is
// dropped. The mesh is split into triangles of at most 5 mm edge first, so
// that partly hidden faces lose their hidden part.
//
// Camera frame: the camera sits at the origin and looks along +z. Its
// viewing volume is a loft from a circle of radius 75 at z = 0 to a 600 x 500
// rectangle at z = 600. World coordinates, lengths in mm.
//
// The workpiece is read from its display shape as it stands at each call
// (its leaves at their current placements), so a workpiece moved after
// construction is seen where it is; a display shape without an entity shape
// gets the workpiece compound as one. Copies share the display shapes.
class TGetLocalModelMesh {
public:
    using Tree = BVH_Tree<double, 3, BVH_BinaryTree>;

    // Camera placed by `camera` (a rigid placement: std::invalid_argument for
    // a scaled or mirrored one); it looks along the placement's z axis.
    // std::invalid_argument for a null workpiece.
    TGetLocalModelMesh(const gp_Trsf& camera, const opencascade::handle<TViewShape>& workpiece);
    // Viewing volume of the host: the CAD shape of `frustum` at that display
    // shape's local placement; the camera at the axes' location, looking
    // along their main direction.
    TGetLocalModelMesh(const opencascade::handle<TViewShape>& frustum, const gp_Ax2& camera,
        const opencascade::handle<TViewShape>& workpiece);

    // Stored for the host; nothing reads it.
    void SetContext(const opencascade::handle<AIS_InteractiveContext>& value) { context = value; }

    // The faces of the workpiece inside the viewing volume that turn towards
    // the camera (normal at the face's middle more than 91 degrees from the
    // viewing direction), as a shell; null when there is none, after printing
    // the GBK text "无相交模型，请检查" and a line end. Writes their visible triangles to `path` as OBJ (an empty
    // mesh when there is none). std::runtime_error when the file cannot be
    // written. Kernel exceptions pass to the caller.
    TopoDS_Shape BuildAndGetShape(const std::string& path);
    // Whether the line, from its location along its direction, meets the
    // workpiece within `length` (or starts inside its material).
    bool IsObstructedByShape(gp_Lin line, double length);

    const gp_Pnt& CameraPosition() const { return cameraPos; }
    const gp_Dir& ViewDirection() const { return viewDir; }

private:
    void BuildViewFrustum(const gp_Trsf& placement);
    // Refreshes workpieceShape and the triangle tree when the workpiece's
    // leaves or placements changed since the last call.
    void GetWorkpieceBVH();
    // The faces of `shape` turned towards the camera, leaving out `cutFaces`
    // (faces that the viewing volume cut into the material).
    TopoDS_Shape FilterInvisibleFace(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& cutFaces) const;
    // Indices of the triangles of `mesh` whose three corners the workpiece
    // hides from the camera.
    std::vector<int> HiddenTriangles(const Mesh& mesh) const;
    void CreateBVHTree(const Mesh& mesh, const std::string& path) const;

    TopoDS_Shape frustum;
    TopoDS_Shape workpieceShape;
    gp_Dir viewDir;
    gp_Pnt cameraPos;
    BRepExtrema_TriangleSet triangleSet;
    opencascade::handle<Tree> bvhTree;
    opencascade::handle<AIS_InteractiveContext> context;
    double maxAngle = 91.0;
    opencascade::handle<TViewShape> workpiece;
    // Leaves the triangle tree was built from.
    std::vector<TopoDS_Shape> builtFrom;
};
