/*
 * Checks the life cycle of a THalvik and the scene it sets up. The first tests cover views that
 * are uninitialised, can't be initialised or draw in a host's window; the later ones start from
 * the ready offscreen scene with its ground plane and view cube. They check rendered pixels, the
 * fitting of grid and plane to a model, background and transparency, and what copies and moves
 * share. Image rows count from the top, so y = 2 is near the upper edge.
 */
#include <AIS_ListOfInteractive.hxx>
#include <AIS_Shape.hxx>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/model/ViewShapes.h"
#include "view/TViewObserver.h"
#include "view/ViewTestSupport.h"

namespace {

using THalvikScene = ViewTest::OffscreenView;

// Restores $DISPLAY when it goes.
class NoDisplay {
public:
    NoDisplay()
    {
        if (const char* value = std::getenv("DISPLAY")) {
            // The text is copied because the pointer from getenv need not stay valid once the
            // variable is unset. The flag keeps an unset variable apart from an empty one, so the
            // destructor doesn't create a variable that was not there.
            saved = value;
            hadDisplay = true;
        }
        unsetenv("DISPLAY");
    }
    ~NoDisplay()
    {
        if (hadDisplay) {
            setenv("DISPLAY", saved.c_str(), 1);
        }
    }

private:
    std::string saved;
    bool hadDisplay = false;
};

TEST(THalvikSetUp, UninitialisedViewRefusesQuietly)
{
    THalvik halvik;
    EXPECT_EQ(halvik.Scale(), -1.0f);
    EXPECT_FALSE(halvik.Dump(ViewTest::tempPath("none.png")));
    EXPECT_EQ(halvik.ViewObserver(), nullptr);
    EXPECT_TRUE(halvik.GetD3dView().IsNull());
    EXPECT_TRUE(halvik.GetEyeView().IsNull());
    EXPECT_EQ(halvik.selIndex, -1);
    int r = 7, g = 8, b = 9;
    halvik.BackgroundColor(r, g, b);
    // 7 + 8 + 9 = 24: without a view the three arguments keep the values the caller gave them.
    EXPECT_EQ(r + g + b, 24);
    // Every operation without a view or context does nothing.
    halvik.Pan(10, 0);
    halvik.MoveTo(1, 1);
    halvik.RectSelect(0, 0, 100, 100);
    halvik.AdjustGripGap(ViewShapes::boundingBox(ViewShapes::box(10, 10, 10)));
    halvik.UpdatePlaneTransparency();
    halvik.SetPos(100, 100);
    EXPECT_FALSE(halvik.HasDetected());
    EXPECT_TRUE(halvik.GetSelectedShape().IsNull());
    EXPECT_FALSE(halvik.ImportBrep("missing.brep"));
}

TEST(THalvikSetUp, WithoutDisplayBothInitialisationsReturnFalse)
{
    // Declared before halvik and therefore destroyed after it, so the variable stays unset for the
    // whole life of the view.
    NoDisplay noDisplay;
    THalvik halvik;
    EXPECT_FALSE(halvik.InitViewer());
    EXPECT_FALSE(halvik.InitViewer(reinterpret_cast<void*>(0x1234)));
    EXPECT_TRUE(halvik.view.IsNull());
    EXPECT_EQ(halvik.ViewObserver(), nullptr);
}

TEST(THalvikSetUp, HostWindowThatDoesNotExistReturnsFalse)
{
    VIEW_TEST_REQUIRE_DISPLAY();
    THalvik halvik;
    // A null host handle is refused; it does not fall back to the overload without arguments,
    // which makes a view without a host.
    EXPECT_FALSE(halvik.InitViewer(nullptr));
    EXPECT_FALSE(halvik.InitViewer(reinterpret_cast<void*>(0x7ffffff0)));
    EXPECT_TRUE(halvik.view.IsNull());
}

TEST(THalvikSetUp, HostWindowIsMappedAndDrawnOn)
{
    VIEW_TEST_REQUIRE_DISPLAY();
    ViewTest::HostWindow host(200, 150);
    {
        // The inner block destroys the view first, so that the last check can show that the host's
        // window is still mapped.
        THalvik halvik;
        ASSERT_TRUE(halvik.InitViewer(host.handle()));
        EXPECT_TRUE(host.mapped());
        EXPECT_TRUE(halvik.GetD3dView().IsNull());
        EXPECT_NE(halvik.ViewObserver(), nullptr);
        AIS_ListOfInteractive shown;
        halvik.context->DisplayedObjects(shown);
        EXPECT_EQ(shown.Size(), 2);
        // The size differs from the host's 200 x 150 on purpose: the dumped image has to follow
        // SetPos, not the window it was created on.
        halvik.SetPos(320, 200);
        halvik.DisplayViewShape(ViewShapes::leaf(ViewShapes::box(10, 10, 10)));
        halvik.ZoomAllView();
        const std::string path = ViewTest::tempPath("host.png");
        ASSERT_TRUE(halvik.Dump(path));
        Image_AlienPixMap image;
        ASSERT_TRUE(image.Load(path.c_str()));
        EXPECT_EQ(image.SizeX(), 320u);
        EXPECT_EQ(image.SizeY(), 200u);
    }
    // The host's window outlives the view.
    EXPECT_TRUE(host.mapped());
}

TEST_F(THalvikScene, SceneHoldsPlaneAndCubeOnly)
{
    AIS_ListOfInteractive shown;
    halvik.context->DisplayedObjects(shown);
    ASSERT_EQ(shown.Size(), 2);
    EXPECT_TRUE(halvik.context->IsDisplayed(halvik.groundPlane));
    EXPECT_TRUE(halvik.context->IsDisplayed(halvik.viewCube));
    EXPECT_NE(halvik.ViewObserver(), nullptr);
    EXPECT_FALSE(halvik.GetD3dView().IsNull());
    EXPECT_FLOAT_EQ(halvik.Scale(), 1.0f);

    // The cube stands in the upper right corner and is the only thing to pick.
    halvik.MoveTo(kWidth - 85, 85);
    EXPECT_EQ(halvik.DetectedInteractive(), halvik.viewCube);
    halvik.MoveTo(20, kHeight - 20);
    EXPECT_FALSE(halvik.HasDetected());
}

TEST_F(THalvikScene, DumpShowsBackgroundAndBoxAtTheSizeSet)
{
    const TopoDS_Shape box = ViewShapes::box(100, 100, 100, gp_Pnt(-50, -50, 0));
    halvik.DisplayViewShape(ViewShapes::leaf(box));
    // From the front the ground plane is seen edge-on.
    look(gp_Dir(0, -1, 0), box);
    // Zooming out leaves background around the box, so the pixels at the image's edges show the
    // gradient and the centre still shows the box.
    halvik.view->SetZoom(0.5);
    const opencascade::handle<Image_AlienPixMap> image = dump("box.png");
    ASSERT_EQ(image->SizeX(), static_cast<size_t>(kWidth));
    ASSERT_EQ(image->SizeY(), static_cast<size_t>(kHeight));
    // The dark gradient: black at the top, a dark grey at the bottom.
    for (int x : {2, kWidth - 3}) {
        EXPECT_TRUE(ViewTest::near(ViewTest::pixel(image, x, 2), Quantity_Color(Quantity_NOC_BLACK), 0.03));
        const Quantity_Color bottom = ViewTest::pixel(image, x, kHeight - 3);
        // Compares the pixel with a grey built from its own red value, which passes only if green
        // and blue are close to red. The two checks after it bound the brightness.
        EXPECT_TRUE(
            ViewTest::near(bottom, Quantity_Color(bottom.Red(), bottom.Red(), bottom.Red(), Quantity_TOC_RGB), 0.02));
        EXPECT_GT(bottom.Red(), 0.1);
        EXPECT_LT(bottom.Red(), 0.4);
    }
    EXPECT_TRUE(ViewTest::isRed(ViewTest::pixel(image, kWidth / 2, kHeight / 2)));

    // A later SetPos also changes the size of the dumps that follow.
    halvik.SetPos(640, 480);
    const opencascade::handle<Image_AlienPixMap> larger = dump("box640.png");
    EXPECT_EQ(larger->SizeX(), 640u);
    EXPECT_EQ(larger->SizeY(), 480u);
}

TEST_F(THalvikScene, AdjustGripGapCentresGridAndPlaneUnderTheModel)
{
    struct Case {
        double dx, dy;
        double gridX, gridY;
    };
    // The wide box gets 1700 in X, which is 200 beyond its half-width of 1500, while the smaller
    // extents all stay at 1000. Both cases run on the same view, so the second also shows that the
    // values are replaced and not added to those of the first.
    for (const Case& c : {Case {500, 300, 1000, 1000}, Case {3000, 300, 1700, 1000}}) {
        SCOPED_TRACE(c.dx);
        halvik.AdjustGripGap(ViewShapes::boundingBox(ViewShapes::box(c.dx, c.dy, 50, gp_Pnt(100, 200, 30))));
        double sx, sy, offset;
        halvik.viewer->RectangularGridGraphicValues(sx, sy, offset);
        EXPECT_EQ(sx, c.gridX);
        EXPECT_EQ(sy, c.gridY);
        double px, py;
        halvik.groundPlane->Size(px, py);
        // The grid's values reach from the centre to the edge, while the plane's are full lengths,
        // hence the factor 2.
        EXPECT_EQ(px, 2 * c.gridX);
        EXPECT_EQ(py, 2 * c.gridY);
        double ox, oy, stepX, stepY, angle;
        halvik.viewer->RectangularGridValues(ox, oy, stepX, stepY, angle);
        // The grid's origin takes the centre with its sign reversed, but the plane's translation
        // takes it as it is: for the first box -350 against 350 in X.
        EXPECT_DOUBLE_EQ(ox, -(100 + c.dx / 2));
        EXPECT_DOUBLE_EQ(oy, -(200 + c.dy / 2));
        EXPECT_EQ(stepX, 1000.0);
        const gp_XYZ at = halvik.groundPlane->LocalTransformation().TranslationPart();
        EXPECT_NEAR(at.X(), 100 + c.dx / 2, 1e-9);
        EXPECT_NEAR(at.Y(), 200 + c.dy / 2, 1e-9);
        // The base of the box is at z = 30, and plane and grid go one unit below it so that they
        // don't coincide with its bottom face.
        EXPECT_NEAR(at.Z(), 29, 1e-9);
        EXPECT_NEAR(halvik.viewer->PrivilegedPlane().Location().Z(), 29, 1e-9);
    }
}

TEST_F(THalvikScene, AdjustGripGapIgnoresVoidAndOpenBoxes)
{
    Bnd_Box open;
    open.SetWhole();
    Bnd_Box halfOpen = ViewShapes::boundingBox(ViewShapes::box(10, 10, 10));
    halfOpen.OpenXmax();
    // A void box has no corners and an open one no finite size, so neither gives a centre. One
    // open side is enough to be ignored, and grid and plane stay as they were set up.
    for (const Bnd_Box& box : {Bnd_Box(), open, halfOpen}) {
        halvik.AdjustGripGap(box);
        double sx, sy, offset;
        halvik.viewer->RectangularGridGraphicValues(sx, sy, offset);
        EXPECT_EQ(sx, 1000.0);
        EXPECT_TRUE(halvik.groundPlane->LocalTransformation().Form() == gp_Identity);
    }
}

TEST_F(THalvikScene, GroundPlaneStandsUnderTheModelAfterFitting)
{
    // A box away from the origin, seen from the front: the plane shows as a
    // lit grey band under the box, the background above it.
    const TopoDS_Shape box = ViewShapes::box(200, 200, 200, gp_Pnt(3000, 3000, 500));
    halvik.DisplayViewShape(ViewShapes::leaf(box));
    halvik.AdjustGripGap(ViewShapes::boundingBox(box));
    look(gp_Dir(0.0, -1.0, 0.15), box);
    const opencascade::handle<Image_AlienPixMap> image = dump("plane.png");

    int boxBottom = -1;
    // Searches the middle column from the bottom up for the first red pixel, which is the lower
    // edge of the box. If there is none, boxBottom stays at -1 and the assertion stops the test
    // before that row is used.
    for (int y = kHeight - 1; y >= 0 && boxBottom < 0; --y) {
        if (ViewTest::isRed(ViewTest::pixel(image, kWidth / 2, y))) {
            boxBottom = y;
        }
    }
    ASSERT_GT(boxBottom, 0);
    // Six pixels further down is clear of the box's edge, and the minimum keeps the row inside the
    // image.
    const Quantity_Color below = ViewTest::pixel(image, kWidth / 2, std::min(boxBottom + 6, kHeight - 1));
    const Quantity_Color corner = ViewTest::pixel(image, 2, 2);
    EXPECT_GT(below.Red(), 0.2) << "no plane under the box";
    EXPECT_LT(corner.Red(), 0.05);
}

TEST_F(THalvikScene, PlaneTurnsTransparentSeenFromBelow)
{
    EXPECT_NEAR(halvik.groundPlane->Transparency(), 0.1, 1e-6);
    halvik.view->SetProj(V3d_Zneg);
    // Turning the camera through the view does not touch the plane; its transparency changes with
    // this call, which therefore has to follow each change of direction.
    halvik.UpdatePlaneTransparency();
    EXPECT_NEAR(halvik.groundPlane->Transparency(), 0.9, 1e-6);
    halvik.view->SetProj(V3d_Zpos);
    halvik.UpdatePlaneTransparency();
    EXPECT_NEAR(halvik.groundPlane->Transparency(), 0.1, 1e-6);
}

TEST_F(THalvikScene, BackgroundColourIsReadInWholeSteps)
{
    halvik.view->SetBackgroundColor(Quantity_Color(0.5, 0.5, 0.5, Quantity_TOC_RGB));
    int r = 0, g = 0, b = 0;
    halvik.BackgroundColor(r, g, b);
    // 0.5 x 255 = 127.5, and the fraction is dropped, not rounded up to 128.
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 127);
}

TEST_F(THalvikScene, SecondInitialisationKeepsAndRepointsTheObserver)
{
    TViewObserver* observer = halvik.ViewObserver();
    // Holding the old context keeps it alive, so the new one can't get the same address and the
    // comparison below means something.
    const opencascade::handle<AIS_InteractiveContext> first = halvik.context;
    ASSERT_TRUE(halvik.InitViewer());
    // The observer object stays the same and gets the new context, so pointers to it that were
    // handed out earlier remain usable.
    EXPECT_EQ(halvik.ViewObserver(), observer);
    EXPECT_NE(halvik.context, first);
    EXPECT_EQ(observer->Context(), halvik.context);
}

TEST_F(THalvikScene, CopiesShareTheViewAndMovesEmptyTheSource)
{
    THalvik copy(halvik);
    EXPECT_EQ(copy.view, halvik.view);
    EXPECT_EQ(copy.ViewObserver(), halvik.ViewObserver());

    THalvik moved(std::move(copy));
    EXPECT_EQ(moved.context, halvik.context);
    // The move empties the view handle of the source but leaves it sharing the observer, so a
    // source that was moved from still counts as a holder.
    EXPECT_TRUE(copy.view.IsNull());
    EXPECT_EQ(copy.ViewObserver(), halvik.ViewObserver());

    // The view outlives its source; the observer goes with the last copy.
    halvik = THalvik();
    EXPECT_EQ(halvik.ViewObserver(), nullptr);
    moved.DisplayViewShape(ViewShapes::leaf(ViewShapes::box(10, 10, 10)));
    EXPECT_TRUE(moved.Dump(ViewTest::tempPath("moved.png")));
    EXPECT_EQ(moved.ViewObserver()->Context(), moved.context);
}

} // namespace
