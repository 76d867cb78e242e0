/*
 * Moves, colours and searches a tree of display shapes. Colour, transparency, boundary and general
 * transformation calls pass down through forEachChild and take effect on the childless shapes,
 * while a rigid move changes just the local placement of the object it is called on, and its
 * children follow through their parent. translate_continue and rotate_continue both end in
 * transformBy. Face, edge and shape lists come from ShapeHandle.
 */
#include "shapes/TViewShape.h"

#include <AIS_ColoredDrawer.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_LineAspect.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <gp_Vec.hxx>

#include "bravix/ShapeHandleModel.h"
#include "shapes/KeepAlive.h"
#include "shapes/SeamProbe.h"

using namespace korvel;

namespace {

opencascade::handle<Prs3d_Drawer> highlightDrawer(
    const opencascade::handle<Prs3d_Drawer>& link, const Quantity_Color& color)
{
    opencascade::handle<Prs3d_Drawer> drawer = new Prs3d_Drawer();
    // Attributes not set here are taken from the linked drawer.
    drawer->SetLink(link);
    drawer->SetAutoTriangulation(false);
    drawer->SetZLayer(Graphic3d_ZLayerId_Topmost);
    drawer->SetDisplayMode(1);
    drawer->SetColor(color);
    return drawer;
}

} // namespace

TViewShape::TViewShape(const TopoDS_Shape& shape, TUuid identifier) : AIS_ColoredShape(shape), id(identifier) { }

TViewShape::~TViewShape() = default;

int TViewShape::childCount() const
{
    return Children().Size();
}

opencascade::handle<TViewShape> TViewShape::getChildById(TUuid value)
{
    if (id == value)
        return this;
    opencascade::handle<TViewShape> found;
    forEachChild([&](TViewShape& child) {
        // The null test keeps the first match and spares the remaining children a search.
        if (found.IsNull())
            found = child.getChildById(value);
    });
    return found;
}

void TViewShape::transformBy(gp_Trsf T)
{
    const gp_Trsf local = LocalTransformation();
    gp_Trsf moved = T * local;
    if (Parent() != nullptr) {
        const gp_Trsf parent = Parent()->Transformation();
        // T is meant in world axes, so the new local must satisfy parent * moved = T * parent *
        // local; solving for moved gives this product. With a parent turned 90 degrees about z, a
        // world shift of 10 along x becomes a local shift of -10 along y.
        moved = parent.Inverted() * T * parent * local;
    }
    SetLocalTransformation(new TopLoc_Datum3D(moved));
}

void TViewShape::translate_continue(gp_Pnt from, gp_Pnt to)
{
    gp_Trsf translation;
    translation.SetTranslation(gp_Vec(from, to));
    transformBy(translation);
}

void TViewShape::rotate_continue(gp_Ax1 axis, double angle)
{
    gp_Trsf rotation;
    rotation.SetRotation(axis, angle);
    transformBy(rotation);
}

void TViewShape::transformByGTrsf(gp_GTrsf G)
{
    if (childCount() > 0) {
        forEachChild([&](TViewShape& child) { child.transformByGTrsf(G); });
        return;
    }
    if (Shape().IsNull())
        return;
    const gp_Trsf local = LocalTransformation();
    const gp_Trsf absolute = Transformation();
    // G acts in world coordinates, so the placement is baked into the geometry first. The second
    // step needs the GTransform builder because a gp_GTrsf may scale unevenly or shear, which a
    // gp_Trsf placement cannot hold.
    const TopoDS_Shape placed = BRepBuilderAPI_Transform(Shape(), absolute, false).Shape();
    const TopoDS_Shape baked = BRepBuilderAPI_GTransform(placed, G, false).Shape();
    Set(baked);
    // The cached triangles describe the old geometry.
    ClearTriangle();
    // The geometry is now in world coordinates: cancel the whole placement.
    SetLocalTransformation(new TopLoc_Datum3D(local * absolute.Inverted()));
}

void TViewShape::updateInitState()
{
    initTrsf = Transformation();
}

void TViewShape::SetSelectionMode(int mode)
{
    selectionMode = mode;
    forEachChild([&](TViewShape& child) { child.SetSelectionMode(mode); });
}

Quantity_Color TViewShape::getColor() const
{
    Quantity_Color color;
    Color(color);
    return color;
}

void TViewShape::setFaceColor(Quantity_Color color)
{
    if (childCount() > 0)
        forEachChild([&](TViewShape& child) { child.setFaceColor(color); });
    else
        SetColor(color);
}

void TViewShape::SetAllTransparency(double transparency)
{
    if (childCount() > 0)
        forEachChild([&](TViewShape& child) { child.SetAllTransparency(transparency); });
    else
        SetTransparency(transparency);
}

void TViewShape::setBoundaryColor(Quantity_Color color)
{
    if (childCount() > 0) {
        forEachChild([&](TViewShape& child) { child.setBoundaryColor(color); });
        return;
    }
    const TopoDS_Shape& shape = Shape();
    if (shape.IsNull())
        return;
    // Look every aspect up before changing any, so that a face without a
    // custom aspect fails the call without a half-coloured shape.
    std::vector<opencascade::handle<AIS_ColoredDrawer>> aspects;
    if (shape.ShapeType() == TopAbs_FACE) {
        aspects.push_back(CustomAspectsMap().Find(shape));
    } else {
        for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
            aspects.push_back(CustomAspectsMap().Find(face.Current()));
    }
    // The handles share the drawers held in the aspects map, so these changes reach the shape's
    // own aspects without writing back.
    for (const opencascade::handle<AIS_ColoredDrawer>& aspect : aspects) {
        aspect->SetFaceBoundaryDraw(true);
        aspect->SetFaceBoundaryAspect(new Prs3d_LineAspect(color, Aspect_TOL_SOLID, 0.1));
    }
}

void TViewShape::SetHighLightColor(Quantity_Color selected, Quantity_Color hover)
{
    SetHilightAttributes(highlightDrawer(Attributes(), selected));
    SetDynamicHilightAttributes(highlightDrawer(Attributes(), hover));
}

std::vector<TopoDS_Shape> TViewShape::getShapes(bool flag)
{
    // The handle made from this raises the reference count and lowers it again; were it the sole
    // handle, its release would delete the object. The guard is declared first so that it outlives
    // that handle.
    const KeepAlive guard(this);
    return ShapeHandle::getShapes(opencascade::handle<AIS_Shape>(this), flag);
}

void TViewShape::getAllFace(ShapeMap& faces)
{
    const KeepAlive guard(this);
    ShapeHandle::GetAllFace(opencascade::handle<AIS_Shape>(this), faces);
}

void TViewShape::getAllEdges(ShapeMap& edges)
{
    const KeepAlive guard(this);
    ShapeHandle::GetAllEdge(opencascade::handle<AIS_Shape>(this), edges);
}

// transformByGTrsf relies on this after replacing the geometry. Nothing is rebuilt here: the set
// is either marked for checking or emptied.
void TViewShape::ClearTriangle()
{
    // A set built here is kept until its next use shows that the leaves
    // have changed; any other set is dropped.
    if (probeCacheData && triangleSet.Size() > 0)
        probeCacheData->trianglesToCheck = true;
    else
        triangleSet.Clear();
}
