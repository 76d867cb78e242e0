/*
 * Checks how THalvik turns pixels into detected, picked and selected objects. Tests place boxes in
 * world coordinates, convert points to pixels and pass these to MoveTo; GetSelectedShape then
 * turns the detection into selectedShape and pickedSubShape. Other tests cover selection by
 * rectangle, points on faces, removal and display modes. The fixed top view makes a pixel 400 /
 * 640 = 0.625 units wide, which explains the tolerances of 1.0.
 */
#include <AIS_ListOfInteractive.hxx>
#include <AIS_Shape.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "fixtures/model/ViewShapes.h"
#include "view/ViewTestSupport.h"

namespace {

using Pixel = std::pair<int, int>;

// Boxes 40 on a side seen from the top, in a view of 640 x 480 pixels on the
// square [-200, 200] x [-150, 150].
class THalvikSelection : public ViewTest::OffscreenView {
protected:
    void SetUpScene() override
    {
        // The size is set before the camera is fitted. 640 x 480 and 400 x 300 have the same
        // proportions, so the area fills the view in both directions.
        halvik.SetPos(640, 480);
        look(gp_Dir(0, 0, 1), ViewShapes::box(400, 300, 40, gp_Pnt(-200, -150, 0)));
    }

    opencascade::handle<TViewShape> showBox(double x, double y, const gp_Trsf& place = gp_Trsf())
    {
        // x and y give the centre of the box before place is applied, and the box stands on z = 0
        // with its top at 40. Selection mode 4 makes its faces the things to detect, not the box
        // as a whole.
        opencascade::handle<TViewShape> shape
            = ViewShapes::leaf(ViewShapes::box(40, 40, 40, gp_Pnt(x - 20, y - 20, 0)), place);
        shape->SetSelectionMode(4);
        halvik.DisplayViewShape(shape);
        return shape;
    }
    // Pixel of a point on the boxes' top.
    Pixel pixelOf(double x, double y) { return OffscreenView::pixelOf(x, y, 40); }
    void hover(double x, double y)
    {
        // This only moves the cursor and so changes the detection; the tests call GetSelectedShape
        // or Select themselves.
        const Pixel p = pixelOf(x, y);
        halvik.MoveTo(p.first, p.second);
    }
};

TEST_F(THalvikSelection, ClickDetectsAndPicksTheBoxAndItsFace)
{
    const opencascade::handle<TViewShape> box = showBox(0, 0);
    hover(0, 0);
    ASSERT_TRUE(halvik.HasDetected());
    EXPECT_EQ(halvik.DetectedInteractive(), box);
    EXPECT_EQ(halvik.GetSelectedShape(), box);
    EXPECT_EQ(halvik.selectedShape, box);
    ASSERT_FALSE(halvik.pickedSubShape.IsNull());
    EXPECT_EQ(halvik.pickedSubShape.ShapeType(), TopAbs_FACE);

    halvik.Select();
    EXPECT_EQ(halvik.context->NbSelected(), 1);
    // Clearing keeps the picked face.
    halvik.selIndex = 3;
    halvik.ClearSelected();
    EXPECT_EQ(halvik.context->NbSelected(), 0);
    EXPECT_TRUE(halvik.selectedShape.IsNull());
    EXPECT_EQ(halvik.selIndex, -1);
    EXPECT_FALSE(halvik.pickedSubShape.IsNull());

    // Nothing under the cursor: nothing changes.
    halvik.GetSelectedShape();
    // The box covers -20 to 20 on both axes, so nothing lies under this point.
    hover(150, -100);
    EXPECT_FALSE(halvik.HasDetected());
    EXPECT_TRUE(halvik.GetSelectedShape().IsNull());
    EXPECT_FALSE(halvik.pickedSubShape.IsNull());
}

TEST_F(THalvikSelection, PointOnAPickedFaceIsInWorldCoordinatesForAMovedBox)
{
    // Modelled at the origin, shown 100 further along X.
    const opencascade::handle<TViewShape> box = showBox(0, 0, ViewShapes::translation(100, 0, 0));
    // The shown box spans 80 to 120 in X and -20 to 20 in Y, so (105, 8) is on its top. Without
    // the placement the answer would come out near X = 5.
    const Pixel p = pixelOf(105, 8);
    halvik.MoveTo(p.first, p.second);
    ASSERT_EQ(halvik.GetSelectedShape(), box);
    const gp_Pnt onFace = halvik.GetViewPointOnFace(halvik.pickedSubShape, p.first, p.second);
    EXPECT_NEAR(onFace.X(), 105, 1.0);
    EXPECT_NEAR(onFace.Y(), 8, 1.0);
    // X and Y carry the rounding to whole pixels, but Z comes from the flat top and is exact.
    EXPECT_NEAR(onFace.Z(), 40, 1e-6);

    TopExp_Explorer edges(halvik.pickedSubShape, TopAbs_EDGE);
    const gp_Pnt origin(0, 0, 0);
    // A shape that is no face, or a null one, gives exactly the origin, so a caller can't tell
    // this result from a true hit at (0, 0, 0).
    EXPECT_TRUE(halvik.GetViewPointOnFace(edges.Current(), p.first, p.second).IsEqual(origin, 0.0));
    EXPECT_TRUE(halvik.GetViewPointOnFace(TopoDS_Shape(), p.first, p.second).IsEqual(origin, 0.0));
}

TEST_F(THalvikSelection, PointOnACurvedFaceIsTheOneTheEyeSees)
{
    // A cylinder seen from the front (the eye at -Y): the line of sight
    // crosses its side twice; the point is on the near side.
    opencascade::handle<TViewShape> cylinder
        = ViewShapes::leaf(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 20, 40).Shape());
    cylinder->SetSelectionMode(4);
    halvik.DisplayViewShape(cylinder);
    // The volume is 400 wide and 300 high as seen from the front, which keeps the scale of the top
    // view.
    look(gp_Dir(0, -1, 0), ViewShapes::box(400, 300, 300, gp_Pnt(-200, -150, -150)));
    const Pixel p = OffscreenView::pixelOf(5, -30, 20);
    halvik.MoveTo(p.first, p.second);
    ASSERT_EQ(halvik.GetSelectedShape(), cylinder);
    const gp_Pnt onFace = halvik.GetViewPointOnFace(halvik.pickedSubShape, p.first, p.second);
    EXPECT_NEAR(onFace.X(), 5, 1.0);
    // At X = 5 the side is crossed at Y = -19.36 and Y = 19.36, and the sign asks for the near
    // one. Y is worked out from the returned X, so the pixel error in X doesn't loosen this check.
    EXPECT_NEAR(onFace.Y(), -std::sqrt(400.0 - onFace.X() * onFace.X()), 1e-6);
    EXPECT_NEAR(onFace.Z(), 20, 1.0);
}

TEST_F(THalvikSelection, ViewCubeAndPlainShapesAreNoDisplayShapes)
{
    const opencascade::handle<TViewShape> box = showBox(0, 0);
    hover(0, 0);
    ASSERT_EQ(halvik.GetSelectedShape(), box);

    halvik.MoveTo(640 - 85, 85);
    ASSERT_EQ(halvik.DetectedInteractive(), halvik.viewCube);
    // The box was picked just before, so this shows that a detected object of another kind clears
    // selectedShape and does not leave the old box there.
    EXPECT_TRUE(halvik.GetSelectedShape().IsNull());
    EXPECT_TRUE(halvik.selectedShape.IsNull());

    opencascade::handle<AIS_Shape> plain = new AIS_Shape(ViewShapes::box(40, 40, 40, gp_Pnt(80, 80, 0)));
    halvik.Display(plain, 4);
    // Emptied first, so that the face checked below can only come from the plain shape. The
    // sub-shape is picked even though GetSelectedShape returns null for it.
    halvik.pickedSubShape.Nullify();
    hover(100, 100);
    ASSERT_EQ(halvik.DetectedInteractive(), plain);
    EXPECT_TRUE(halvik.GetSelectedShape().IsNull());
    EXPECT_EQ(halvik.pickedSubShape.ShapeType(), TopAbs_FACE);
}

TEST_F(THalvikSelection, BoxSelectionFindsWhatLiesInside)
{
    const opencascade::handle<TViewShape> inside = showBox(-100, 0);
    showBox(100, 0);
    const Pixel from = pixelOf(-150, 50);
    const Pixel to = pixelOf(-50, -50);
    // The lower right corner goes in first and the upper left second, so the corners must work in
    // either order.
    halvik.Select(to.first, to.second, from.first, from.second);
    // Every face of the box inside, nothing of the other.
    ASSERT_GT(halvik.context->NbSelected(), 0);
    for (halvik.context->InitSelected(); halvik.context->MoreSelected(); halvik.context->NextSelected()) {
        EXPECT_EQ(halvik.context->SelectedInteractive(), inside);
    }
}

TEST_F(THalvikSelection, RectangleSelectionFindsShapesUnderItsBorderOnly)
{
    const opencascade::handle<TViewShape> underBorder = showBox(-100, 0);
    const opencascade::handle<TViewShape> wellInside = showBox(100, 30);
    const opencascade::handle<TViewShape> outside = showBox(0, 120);
    opencascade::handle<AIS_Shape> plain = new AIS_Shape(ViewShapes::box(20, 20, 20, gp_Pnt(-110, -60, 0)));
    halvik.Display(plain, 4);
    // The left side of the rectangle runs through the first box and the
    // plain shape; the second box lies inside, clear of the border and of
    // the diagonal.
    const Pixel a = pixelOf(-100, 80);
    const Pixel b = pixelOf(190, -80);
    halvik.RectSelect(a.first, a.second, b.first, b.second);
    // At x = 80 to 120 the diagonal runs from about y = -19 to -41, well below the second box,
    // which starts at y = 10. The plain shape does lie under the left side but is left out, as
    // only display shapes are collected.
    const auto found = halvik.GetSelectObj();
    EXPECT_EQ(found.count(underBorder), 1u);
    EXPECT_EQ(found.count(wellInside), 0u);
    EXPECT_EQ(found.count(outside), 0u);
    EXPECT_EQ(found.size(), 1u);

    // Zero width: only the vertical line is sampled.
    halvik.RectSelect(a.first, a.second, a.first, b.second);
    EXPECT_EQ(halvik.GetSelectObj().count(underBorder), 1u);
    EXPECT_EQ(halvik.GetSelectObj().size(), 1u);
}

TEST_F(THalvikSelection, RemoveAllLeavesPlaneAndCube)
{
    showBox(0, 0);
    showBox(100, 0);
    halvik.Display(new AIS_Shape(ViewShapes::box(5, 5, 5)), -1);
    opencascade::handle<TViewShape> hidden = showBox(-100, 0);
    // Erase only hides the object, so RemoveAll, which goes by what is displayed, passes it over;
    // Remove is what makes the context forget it.
    halvik.Erase(hidden);
    halvik.RemoveAll();
    AIS_ListOfInteractive shown;
    halvik.context->DisplayedObjects(shown);
    ASSERT_EQ(shown.Size(), 2);
    EXPECT_TRUE(halvik.context->IsDisplayed(halvik.groundPlane));
    EXPECT_TRUE(halvik.context->IsDisplayed(halvik.viewCube));
    // Hidden objects are not displayed ones: the context still knows them.
    EXPECT_EQ(halvik.context->DisplayStatus(hidden), AIS_DS_Erased);
    halvik.Remove(hidden);
    EXPECT_EQ(halvik.context->DisplayStatus(hidden), AIS_DS_None);
}

TEST_F(THalvikSelection, DisplayModeGoesToTheDefaultOrToTheSelection)
{
    // Whole-object selection (mode 0), so that the box itself is selected.
    opencascade::handle<TViewShape> box = ViewShapes::leaf(ViewShapes::box(40, 40, 40));
    box->SetSelectionMode(0);
    halvik.DisplayViewShape(box);
    halvik.SetDisplayMode(0);
    EXPECT_EQ(halvik.context->DisplayMode(), 0);
    // A mode that isn't supported falls back to 1 and does not keep the 0 set before.
    halvik.SetDisplayMode(5);
    EXPECT_EQ(halvik.context->DisplayMode(), 1);

    halvik.AddOrRemoveSelected(box);
    ASSERT_EQ(halvik.context->NbSelected(), 1);
    // With something selected, the mode goes to that object and the context's default stays at 1.
    halvik.SetDisplayMode(0);
    EXPECT_EQ(box->PrsMgr_PresentableObject::DisplayMode(), 0);
    EXPECT_EQ(halvik.context->DisplayMode(), 1);
    // The same call toggles: the first one selected the box, this one deselects it.
    halvik.AddOrRemoveSelected(box);
    EXPECT_EQ(halvik.context->NbSelected(), 0);
}

} // namespace
