// Edge-face topology of display shapes: the edge-to-faces map of the leaves,
// the available edges, the faces of one edge and the curve-to-faces cache.
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <Standard_NoSuchObject.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <cmath>
#include <iostream>
#include <queue>

#include "bravix/ShapeHandleCurves.h"
#include "shapes/LeafFaces.h"
#include "shapes/SeamProbe.h"
#include "shapes/ShapeTexts.h"
#include "shapes/TViewShape.h"

using namespace korvel;

void TViewShape::setEdgeFaceMap(EdgeFaceMap& map)
{
    if (childCount() > 0) {
        forEachChild([&map](TViewShape& child) { child.setEdgeFaceMap(map); });
        return;
    }
    try {
        // The unique variant lists a face once even where it meets an edge twice, as a cylinder's
        // side does at its seam; false makes the comparison ignore orientation.
        if (!Shape().IsNull())
            TopExp::MapShapesAndUniqueAncestors(Shape(), TopAbs_EDGE, TopAbs_FACE, map, false);
    } catch (...) {
        std::cout << korvel::ShapeTexts::EdgeFaceMapFailed;
    }
}

NCollection_List<TopoDS_Shape> TViewShape::getAvlEdge(const EdgeFaceMap& map)
{
    NCollection_List<TopoDS_Shape> available;
    if (childCount() > 0) {
        forEachChild([&](TViewShape& child) {
            // Append empties the list it takes, so the child's result needs a named, non-const
            // list.
            NCollection_List<TopoDS_Shape> edges = child.getAvlEdge(map);
            available.Append(edges);
        });
        return available;
    }
    try {
        const TopoDS_Shape& shape = Shape();
        if (shape.IsNull())
            return available;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        const gp_Trsf placement = Transformation();
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
            // The lookup uses the edge as stored, before placement: location is part of the key,
            // so a moved edge would not be found.
            const NCollection_List<TopoDS_Shape>* faces = map.Seek(edge);
            if (faces == nullptr)
                throw Standard_NoSuchObject("TViewShape::getAvlEdge: edge not in the map");
            if (faces->IsEmpty())
                continue;
            // Radians to degrees: pi / 2 becomes 90, inside the 70 to 110 window, so such an edge
            // of length 6 is kept and one of length 4 is not.
            const double angle = ShapeHandle::getDihedralAngle(edge, *faces, shape) / M_PI * 180.0;
            if (SeamProbe::isAvailableEdge(angle, ShapeHandle::getLength(edge)))
                available.Append(BRepBuilderAPI_Transform(edge, placement, false).Shape());
        }
    } catch (...) {
        std::cout << korvel::ShapeTexts::AvlEdgeFailed;
    }
    return available;
}

std::vector<TopoDS_Shape> TViewShape::GetAdjacentFaceFaromTopoDSEdge(TopoDS_Edge edge)
{
    EdgeFaceMap map;
    setEdgeFaceMap(map);
    return LeafFaces::facesOfEdge(*this, edge, map);
}

void TViewShape::UpdateAdjacentFace()
{
    // Only an empty cache is filled, so later changes to the tree do not reach it; a tree without
    // edge curves is walked again at each call.
    if (!curveFaceCache.empty())
        return;
    std::queue<TViewShape*> pending;
    pending.push(this);
    while (!pending.empty()) {
        TViewShape& current = *pending.front();
        pending.pop();
        EdgeFaceMap map;
        if (!current.Shape().IsNull())
            TopExp::MapShapesAndUniqueAncestors(current.Shape(), TopAbs_EDGE, TopAbs_FACE, map, false);
        for (int i = 1; i <= map.Extent(); ++i) {
            double first = 0.0, last = 0.0;
            const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(TopoDS::Edge(map.FindKey(i)), first, last);
            // Degenerated edges, such as the pole of a sphere, have no 3D curve to serve as key.
            if (curve.IsNull())
                continue;
            const TopoDS_Edge trimmed = ShapeHandle::getTrimedCurve(curve, first, last, 1e-6);
            // Handles compare by address, so a lookup must use this very curve object, not an
            // equal copy. The faces stay in the coordinates of their own CAD shape, without the
            // leaf's placement.
            curveFaceCache[BRep_Tool::Curve(trimmed, first, last)] = map.FindFromIndex(i);
        }
        current.forEachChild([&pending](TViewShape& child) { pending.push(&child); });
    }
}
