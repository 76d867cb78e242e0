/*
 * Finds the faces next to an edge and sets them where they stand in the world. The edge is looked
 * up in the caller's map first, so the tree walk, which maps the edges of each leaf it tries, runs
 * just for edges that have faces. The leaf found there supplies the one placement applied to all
 * the faces.
 */
#include "shapes/LeafFaces.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cmath>

namespace korvel::LeafFaces {

namespace {

// The first leaf of the tree whose CAD shape has the edge; null when none.
TViewShape* leafWith(TViewShape& shape, const TopoDS_Edge& edge)
{
    if (shape.childCount() > 0) {
        TViewShape* found = nullptr;
        // The walk itself is not stopped at a match; the null test turns the remaining visits into
        // no-ops and keeps the first match.
        shape.forEachChild([&](TViewShape& child) {
            if (found == nullptr)
                found = leafWith(child, edge);
        });
        return found;
    }
    if (shape.Shape().IsNull())
        return nullptr;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape.Shape(), TopAbs_EDGE, edges);
    return edges.Contains(edge) ? &shape : nullptr;
}

} // namespace

TopoDS_Shape placed(const TopoDS_Shape& shape, const gp_Trsf& leafPlacement)
{
    if (leafPlacement.Form() == gp_Identity)
        return shape;
    if (leafPlacement.IsNegative() || std::abs(leafPlacement.ScaleFactor() - 1.0) > TopLoc_Location::ScalePrec())
        return BRepBuilderAPI_Transform(shape, leafPlacement, true).Shape();
    // Moved puts the new location in front: a shape shifted by 10 along X in a leaf turned 90
    // degrees about Z ends up at (0, 10, 0).
    return shape.Moved(TopLoc_Location(leafPlacement));
}

std::vector<TopoDS_Shape> facesOfEdge(TViewShape& root, const TopoDS_Edge& edge, const TViewShape::EdgeFaceMap& map)
{
    std::vector<TopoDS_Shape> faces;
    const NCollection_List<TopoDS_Shape>* found = map.Seek(edge);
    if (found == nullptr || found->IsEmpty())
        return faces;
    const TViewShape* leaf = leafWith(root, edge);
    if (leaf == nullptr)
        return faces;
    const gp_Trsf placement = leaf->Transformation();
    for (const TopoDS_Shape& face : *found)
        faces.push_back(placed(face, placement));
    return faces;
}

} // namespace korvel::LeafFaces
