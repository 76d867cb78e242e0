#pragma once

#include <AIS_Shape.hxx>
#include <Bnd_Box.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

// CAD content of display-shape trees. A node with children stands for its
// AIS_Shape children (depth first, in child-list order); a node without
// children stands for its own shape. Null shapes are skipped.
namespace ShapeHandle {

// The shapes of the tree's leaves. With `placed`, each is moved by its leaf's
// absolute placement (world coordinates); otherwise it is as the leaf stores it.
std::vector<TopoDS_Shape> getShapes(const opencascade::handle<AIS_Shape>& shape, bool placed);

// Adds the distinct faces / edges of the leaves, in world coordinates.
void GetAllFace(const opencascade::handle<AIS_Shape>& shape, TopTools_IndexedMapOfShape& faces);
void GetAllEdge(const opencascade::handle<AIS_Shape>& shape, TopTools_IndexedMapOfShape& edges);

// One compound of the given shapes (null ones skipped).
TopoDS_Compound mergeShps(const std::vector<TopoDS_Shape>& shapes);
// One compound of the tree's leaves in world coordinates.
TopoDS_Compound getMergeShp(const opencascade::handle<AIS_Shape>& shape);

// Axis-aligned box of the tree's leaves in world coordinates; void when the
// tree holds no geometry.
Bnd_Box get_full_aabb(const opencascade::handle<AIS_Shape>& shape);

// True for a non-null shape that passes the kernel's topology and geometry check.
bool CheckTopoDS(const TopoDS_Shape& shape);

} // namespace ShapeHandle
