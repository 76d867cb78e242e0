/*
 * Checks the display shape tree itself: its defaults, moves and scalings, the settings a group
 * hands down to its children, and the shapes, faces and edges it gives out. Many cases use one
 * fixture, a turned and shifted group with two box leaves, so that local and world coordinates
 * differ and mixing them up changes the result. Expected placements are built as matrix products
 * and expected geometry as boxes in world coordinates. The last case concerns lifetime: queries
 * must also work on an object that no handle owns yet.
 */
#include "shapes/TViewShape.h"

#include <AIS_ColoredDrawer.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Standard_NoSuchObject.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include "bravix/gpHandle.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/model/ViewShapes.h"

namespace {

using GeomExpect::expectBox;
using ViewShapes::rotationZ;
using ViewShapes::translation;
using ViewShapes::worldBox;

// Exposes the triangle cache, which the ray queries fill.
class CachingShape : public TViewShape {
public:
    using TViewShape::TViewShape;
    void fillTriangles()
    {
        // The faces must be meshed before the set is filled, because it collects their triangles
        // from the stored triangulation.
        BRepMesh_IncrementalMesh(Shape(), 1.0);
        BRepExtrema_ShapeList faces;
        for (TopExp_Explorer face(Shape(), TopAbs_FACE); face.More(); face.Next())
            faces.Append(TopoDS::Face(face.Current()));
        triangleSet.Init(faces);
    }
    int triangles() const { return triangleSet.Size(); }
};

bool sameColor(const Quantity_Color& a, const Quantity_Color& b)
{
    return a.IsEqual(b);
}

} // namespace

TEST(ViewShape, Defaults)
{
    const opencascade::handle<TViewShape> shape = new TViewShape();
    EXPECT_EQ(shape->SelectionMode(), -1);
    EXPECT_EQ(shape->DisplayMode(), 1);
    EXPECT_TRUE(shape->IsVisible());
    EXPECT_FALSE(shape->NeedClear());
    EXPECT_TRUE(shape->getInitTrsf().Form() == gp_Identity);
    EXPECT_TRUE(shape->GetEntityShape().IsNull());
    EXPECT_TRUE(shape->NeedCollision());
    EXPECT_TRUE(shape->Shape().IsNull());
    EXPECT_EQ(shape->childCount(), 0);
    EXPECT_FALSE(shape->getId().isNull());
    // The search includes the object it starts from.
    EXPECT_EQ(shape->getChildById(shape->getId()), shape);

    const TUuid id = TUuid::createUuid();
    const opencascade::handle<TViewShape> leaf = new TViewShape(ViewShapes::box(1, 1, 1), id);
    EXPECT_EQ(leaf->getId(), id);
    EXPECT_FALSE(leaf->Shape().IsNull());
}

TEST(ViewShape, TransformByMovesAChildOfAPlacedGroupInWorldCoordinates)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    const gp_Trsf before = placed.first->Transformation();

    placed.first->transformBy(translation(10, 0, 0));
    // The move is the left factor, so it acts in world coordinates after the old placement: X goes
    // from 100 to 110 although the group is turned.
    EXPECT_TRUE(gpHandle::sameTrsf(placed.first->Transformation(), translation(10, 0, 0) * before, 1e-9));
    EXPECT_TRUE(placed.first->Transformation().TranslationPart().IsEqual(gp_XYZ(110, 0, 5), 1e-9));
    // In the group's frame (turned by 90 degrees) the move is along -Y.
    EXPECT_TRUE(placed.first->LocalTransformation().TranslationPart().IsEqual(gp_XYZ(0, -10, 5), 1e-9));
    // The group and its other child stay.
    EXPECT_TRUE(gpHandle::sameTrsf(placed.group->LocalTransformation(), ViewShapes::placedGroupTrsf(), 1e-12));
    // Box 10 x 20 x 30 at z 5, turned by 90 degrees about Z, at x 100, then moved by 10.
    expectBox(worldBox(placed.first), gp_Pnt(90, 0, 5), gp_Pnt(110, 10, 35), 1e-6);

    const gp_Ax1 worldZ(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    const gp_Trsf beforeTurn = placed.first->Transformation();
    // The axis passes through the world origin, not through the shape, so the turn also carries
    // the position along: (110, 0, 5) goes to (0, 110, 5).
    placed.first->rotate_continue(worldZ, M_PI / 2);
    EXPECT_TRUE(gpHandle::sameTrsf(placed.first->Transformation(), rotationZ(90) * beforeTurn, 1e-9));

    const gp_Trsf beforeNoop = placed.first->LocalTransformation();
    // The same start and end point, and an angle of zero, are valid input and leave the placement
    // as it was.
    placed.first->translate_continue(gp_Pnt(3, 4, 5), gp_Pnt(3, 4, 5));
    placed.first->rotate_continue(worldZ, 0.0);
    EXPECT_TRUE(gpHandle::sameTrsf(placed.first->LocalTransformation(), beforeNoop, 1e-12));

    // Without a parent the move is applied before the local placement.
    const opencascade::handle<TViewShape> alone = ViewShapes::leaf(ViewShapes::box(1, 1, 1), rotationZ(90));
    // With the factors swapped the shift would follow the turned axes and end at (-7, 0, 0)
    // instead of (0, 7, 0).
    alone->translate_continue(gp_Pnt(0, 0, 0), gp_Pnt(0, 7, 0));
    EXPECT_TRUE(gpHandle::sameTrsf(alone->LocalTransformation(), translation(0, 7, 0) * rotationZ(90), 1e-12));
}

TEST(ViewShape, TransformByGTrsfBakesAScalingAndLeavesIdentity)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    // A default gp_GTrsf is the identity; only the X factor becomes 2. A gp_Trsf cannot hold
    // different factors per axis, so the scaling has to go into the geometry.
    gp_GTrsf scaleX;
    scaleX.SetValue(1, 1, 2.0);
    const Bnd_Box secondBefore = worldBox(placed.second);

    placed.group->transformByGTrsf(scaleX);

    EXPECT_TRUE(gpHandle::sameTrsf(placed.group->LocalTransformation(), ViewShapes::placedGroupTrsf(), 1e-12));
    // The group keeps its placement, so a leaf reaches the identity in the world only if its local
    // placement undoes the group's.
    for (const auto& leaf : {placed.first, placed.second})
        EXPECT_TRUE(gpHandle::sameTrsf(leaf->Transformation(), gp_Trsf(), 1e-9));
    // World box of the first leaf was x 80..100, y 0..10, z 5..35.
    expectBox(worldBox(placed.first), gp_Pnt(160, 0, 5), gp_Pnt(200, 10, 35), 1e-6);
    const Bnd_Box secondAfter = worldBox(placed.second);
    expectBox(secondAfter,
        gp_Pnt(2 * secondBefore.CornerMin().X(), secondBefore.CornerMin().Y(), secondBefore.CornerMin().Z()),
        gp_Pnt(2 * secondBefore.CornerMax().X(), secondBefore.CornerMax().Y(), secondBefore.CornerMax().Z()), 1e-6);

    // Triangles cached for the old geometry are dropped.
    const opencascade::handle<CachingShape> cached = new CachingShape(ViewShapes::box(1, 1, 1));
    cached->fillTriangles();
    // Six flat rectangular faces with two triangles each.
    EXPECT_EQ(cached->triangles(), 12);
    cached->transformByGTrsf(scaleX);
    EXPECT_EQ(cached->triangles(), 0);

    // A leaf without a CAD shape is left alone.
    const opencascade::handle<TViewShape> empty = new TViewShape();
    empty->SetLocalTransformation(new TopLoc_Datum3D(translation(1, 2, 3)));
    empty->transformByGTrsf(scaleX);
    EXPECT_TRUE(gpHandle::sameTrsf(empty->LocalTransformation(), translation(1, 2, 3), 1e-12));
}

TEST(ViewShape, GroupSettersRecurseIntoDisplayShapeChildren)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    const opencascade::handle<TViewShape> inner = new TViewShape();
    const opencascade::handle<TViewShape> grandChild = ViewShapes::leaf(ViewShapes::box(2, 2, 2));
    inner->AddChild(grandChild);
    placed.group->AddChild(inner);
    // Children of other kinds are skipped.
    placed.group->AddChild(new AIS_Shape(ViewShapes::box(1, 1, 1)));
    const std::vector<opencascade::handle<TViewShape>> leaves = {placed.first, placed.second, grandChild};

    // The selection mode is set on the groups too. Colour and transparency below reach only the
    // leaves, and the groups stay without either.
    placed.group->SetSelectionMode(4);
    for (const auto& shape : {placed.group, placed.first, placed.second, inner, grandChild})
        EXPECT_EQ(shape->SelectionMode(), 4);

    const Quantity_Color green(Quantity_NOC_GREEN);
    placed.group->setFaceColor(green);
    placed.group->SetAllTransparency(0.25);
    for (const auto& leaf : leaves) {
        EXPECT_TRUE(sameColor(leaf->getColor(), green));
        EXPECT_DOUBLE_EQ(leaf->Transparency(), 0.25);
    }
    for (const auto& group : {placed.group, inner}) {
        EXPECT_FALSE(group->HasColor());
        EXPECT_FALSE(group->IsTransparent());
    }

    EXPECT_EQ(placed.group->getChildById(grandChild->getId()), grandChild);
    EXPECT_EQ(placed.group->getChildById(placed.second->getId()), placed.second);
    EXPECT_TRUE(placed.group->getChildById(TUuid::createUuid()).IsNull());
    EXPECT_TRUE(placed.group->getChildById(TUuid()).IsNull());
}

TEST(ViewShape, BoundaryColourNeedsCustomAspectsOnEveryFace)
{
    const opencascade::handle<TViewShape> leaf = ViewShapes::leaf(ViewShapes::box(1, 2, 3));
    const TopoDS_Shape& shape = leaf->Shape();
    TopExp_Explorer face(shape, TopAbs_FACE);
    leaf->SetCustomColor(face.Current(), Quantity_Color(Quantity_NOC_YELLOW));

    // Five faces have no custom aspect: the call fails and changes nothing.
    EXPECT_THROW(leaf->setBoundaryColor(Quantity_Color(Quantity_NOC_BLACK)), Standard_NoSuchObject);
    // Even the face that has an aspect keeps its old setting. It is the first one in the explorer,
    // so changing faces in that order on the way to the failure would show here.
    EXPECT_FALSE(leaf->CustomAspectsMap().Find(face.Current())->FaceBoundaryDraw());

    // The explorer still stands on the first face, so the loop covers all six.
    for (; face.More(); face.Next())
        leaf->SetCustomColor(face.Current(), Quantity_Color(Quantity_NOC_YELLOW));
    const opencascade::handle<TViewShape> group = new TViewShape();
    group->AddChild(leaf);
    group->setBoundaryColor(Quantity_Color(Quantity_NOC_BLACK));
    int faces = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next(), ++faces) {
        const opencascade::handle<AIS_ColoredDrawer>& aspect = leaf->CustomAspectsMap().Find(it.Current());
        EXPECT_TRUE(aspect->FaceBoundaryDraw());
        EXPECT_TRUE(sameColor(aspect->FaceBoundaryAspect()->Aspect()->Color(), Quantity_Color(Quantity_NOC_BLACK)));
        // The width is held as a float, so the expected value is 0.1f; the double 0.1 differs by
        // about 1.5e-9, more than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(aspect->FaceBoundaryAspect()->Aspect()->Width(), 0.1f);
    }
    EXPECT_EQ(faces, 6);
}

TEST(ViewShape, HighlightStylesAreLinkedTopmostShadedAndLocal)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    // Held to be compared by identity at the end: the child must keep the same drawer, as the
    // highlight style is not passed down like the selection mode.
    const opencascade::handle<Prs3d_Drawer> childBefore = placed.first->HilightAttributes();
    placed.group->SetHighLightColor(Quantity_Color(Quantity_NOC_YELLOW), Quantity_Color(Quantity_NOC_CYAN));

    struct Style {
        opencascade::handle<Prs3d_Drawer> drawer;
        Quantity_NameOfColor color;
    };
    for (const Style& style : {Style {placed.group->HilightAttributes(), Quantity_NOC_YELLOW},
             Style {placed.group->DynamicHilightAttributes(), Quantity_NOC_CYAN}}) {
        ASSERT_FALSE(style.drawer.IsNull());
        // Values not set in the highlight drawer are looked up in the linked one, the group's
        // ordinary attributes.
        EXPECT_EQ(style.drawer->Link(), placed.group->Attributes());
        EXPECT_FALSE(style.drawer->IsAutoTriangulation());
        EXPECT_EQ(style.drawer->ZLayer(), Graphic3d_ZLayerId_Topmost);
        EXPECT_EQ(style.drawer->DisplayMode(), 1);
        EXPECT_TRUE(sameColor(style.drawer->Color(), Quantity_Color(style.color)));
    }
    EXPECT_EQ(placed.first->HilightAttributes(), childBefore);
}

TEST(ViewShape, ShapesFacesAndEdgesAreInWorldCoordinates)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    const std::vector<TopoDS_Shape> shapes = placed.group->getShapes(true);
    ASSERT_EQ(shapes.size(), 2u);
    // The stored box is 10 x 20 x 30. Turned by 90 degrees it covers x -20..0 and y 0..10; the
    // shift by 100 in X and 5 in Z gives x 80..100 and z 5..35.
    expectBox(ViewShapes::boundingBox(shapes[0]), gp_Pnt(80, 0, 5), gp_Pnt(100, 10, 35), 1e-6);

    const std::vector<TopoDS_Shape> stored = placed.group->getShapes(false);
    ASSERT_EQ(stored.size(), 2u);
    expectBox(ViewShapes::boundingBox(stored[0]), gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 30), 1e-6);

    TViewShape::ShapeMap faces, edges;
    placed.group->getAllFace(faces);
    placed.group->getAllEdges(edges);
    EXPECT_EQ(faces.Extent(), 12);
    EXPECT_EQ(edges.Extent(), 24);
    Bnd_Box faceBox;
    // Faces are numbered from 1 in child order, so 1 to 6 are those of the first leaf. The optimal
    // box, taken without tolerances, lets the corners be compared at 1e-6.
    for (int i = 1; i <= 6; ++i)
        BRepBndLib::AddOptimal(faces(i), faceBox, false, false);
    expectBox(faceBox, gp_Pnt(80, 0, 5), gp_Pnt(100, 10, 35), 1e-6);

    placed.first->updateInitState();
    EXPECT_TRUE(gpHandle::sameTrsf(placed.first->getInitTrsf(), placed.first->Transformation(), 1e-12));
}

TEST(ViewShape, ShapeQueriesDoNotFreeAShapeThatNoHandleHoldsYet)
{
    // The object starts with a reference count of zero. A query that wrapped it in a temporary
    // handle would raise the count to one and, on dropping back to zero, delete the object during
    // the call.
    TViewShape* raw = new TViewShape(ViewShapes::box(1, 1, 1));
    EXPECT_EQ(raw->getShapes(true).size(), 1u);
    TViewShape::ShapeMap faces;
    raw->getAllFace(faces);
    // From here the handle owns the object and frees it at the end of the test; it must not be
    // deleted by hand.
    const opencascade::handle<TViewShape> owner = raw;
    EXPECT_EQ(owner->childCount(), 0);
    EXPECT_EQ(faces.Extent(), 6);
}
