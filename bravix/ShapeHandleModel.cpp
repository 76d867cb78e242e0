/*
 * Flattens a tree of AIS_Shape presentations into its leaf shapes and derives maps, a compound and
 * a bounding box from them. collectShapes walks the tree and placedShape puts each leaf in its
 * place; the derived results all go through getShapes with placement on, so they describe the
 * model where it is displayed. CheckTopoDS stands apart and takes a bare shape.
 */
#include "bravix/ShapeHandleModel.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopLoc_Location.hxx>

#include <cmath>

namespace {

// A rigid placement only changes the shape's location. The location is made
// from the presentation's own placement object, so that the same leaf gives
// the same located sub-shapes (map keys) on every call until it is moved. A
// scaled or mirrored placement needs the geometry rebuilt (TopoDS_Shape::Move
// refuses those).
TopoDS_Shape placedShape(const TopoDS_Shape& shape, const opencascade::handle<TopLoc_Datum3D>& placement)
{
    if (placement.IsNull() || placement->Form() == gp_Identity)
        return shape;
    const gp_Trsf& trsf = placement->Transformation();
    // The scale is compared with a tolerance because rounding can move it slightly off 1. The
    // rebuilt shape has new sub-shapes on each call, so map keys from one call do not match those
    // of the next.
    if (trsf.IsNegative() || std::abs(trsf.ScaleFactor() - 1.0) > TopLoc_Location::ScalePrec())
        return BRepBuilderAPI_Transform(shape, trsf, false).Shape();
    return shape.Moved(TopLoc_Location(placement));
}

void collectShapes(const opencascade::handle<AIS_Shape>& node, bool placed, std::vector<TopoDS_Shape>& out)
{
    if (node.IsNull())
        return;
    // Only leaves contribute; a shape held by a node that has children is passed over.
    if (node->Children().IsEmpty()) {
        const TopoDS_Shape& shape = node->Shape();
        // TransformationGeom already includes the placements of the parents, so nothing is
        // accumulated on the way down.
        if (!shape.IsNull())
            out.push_back(placed ? placedShape(shape, node->TransformationGeom()) : shape);
        return;
    }
    // A child that is not an AIS_Shape becomes null in the cast and is skipped with everything
    // below it.
    for (const opencascade::handle<PrsMgr_PresentableObject>& child : node->Children())
        collectShapes(opencascade::handle<AIS_Shape>::DownCast(child), placed, out);
}

void mapSubShapes(const opencascade::handle<AIS_Shape>& shape, TopAbs_ShapeEnum type, TopTools_IndexedMapOfShape& map)
{
    // Adds to the map without clearing it. A sub-shape shared within a leaf is entered once,
    // whatever its orientation: a box gives 12 edges, although its faces refer to 24.
    for (const TopoDS_Shape& leaf : ShapeHandle::getShapes(shape, true))
        TopExp::MapShapes(leaf, type, map);
}

} // namespace

namespace ShapeHandle {

std::vector<TopoDS_Shape> getShapes(const opencascade::handle<AIS_Shape>& shape, bool placed)
{
    std::vector<TopoDS_Shape> shapes;
    collectShapes(shape, placed, shapes);
    return shapes;
}

void GetAllFace(const opencascade::handle<AIS_Shape>& shape, TopTools_IndexedMapOfShape& faces)
{
    mapSubShapes(shape, TopAbs_FACE, faces);
}

void GetAllEdge(const opencascade::handle<AIS_Shape>& shape, TopTools_IndexedMapOfShape& edges)
{
    mapSubShapes(shape, TopAbs_EDGE, edges);
}

TopoDS_Compound mergeShps(const std::vector<TopoDS_Shape>& shapes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    // Made up front, so an empty list gives an empty compound and not a null shape. The shapes are
    // only grouped, not fused.
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes) {
        if (!shape.IsNull())
            builder.Add(compound, shape);
    }
    return compound;
}

TopoDS_Compound getMergeShp(const opencascade::handle<AIS_Shape>& shape)
{
    return mergeShps(getShapes(shape, true));
}

Bnd_Box get_full_aabb(const opencascade::handle<AIS_Shape>& shape)
{
    Bnd_Box box;
    // The flags let existing triangulations be used and leave shape tolerances out of the box.
    // Without leaves the box stays void, and asking a void box for its corners raises an error.
    for (const TopoDS_Shape& leaf : getShapes(shape, true))
        BRepBndLib::AddOptimal(leaf, box, true, false);
    return box;
}

bool CheckTopoDS(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return false;
    // The analyzer itself can raise an error on a badly broken shape, which counts as invalid.
    try {
        return BRepCheck_Analyzer(shape).IsValid();
    } catch (const Standard_Failure&) {
        return false;
    }
}

} // namespace ShapeHandle
