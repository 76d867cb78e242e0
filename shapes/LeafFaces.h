#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <vector>

#include "shapes/TViewShape.h"

// Where the faces of a leaf's CAD shape stand in the world. Internal to the
// shape layer and the libraries built on it (the faces of an edge, the faces
// a workpiece gives a weld).
namespace korvel::LeafFaces {

// `shape`, stored in a leaf whose absolute placement is `leafPlacement`,
// where it stands in the world: its own location first, then the leaf's
// placement (an instance of an assembly keeps its place inside the part).
// Scaled or mirrored placements cannot be locations: such shapes get
// transformed copies.
TopoDS_Shape placed(const TopoDS_Shape& shape, const gp_Trsf& leafPlacement);

// The faces `map` holds for `edge` (as the CAD shapes store it), each placed
// by the absolute placement of the first leaf of `root` (root itself when it
// has no children; else its leaves in child order, depth first) whose CAD
// shape has the edge. Empty when the map holds no face for the edge or no
// leaf has it.
std::vector<TopoDS_Shape> facesOfEdge(TViewShape& root, const TopoDS_Edge& edge, const TViewShape::EdgeFaceMap& map);

} // namespace korvel::LeafFaces
