/*
 * Sets up the fixed scenery of the view (grid, ground plane, view cube) and keeps it fitted to the
 * model and the camera. The three set-up methods need viewer, view and context to exist already.
 * AdjustGripGap later moves and resizes what ActivateGrid and ActivatePlane made, and
 * UpdatePlaneTransparency switches the plane between two transparencies as the camera passes below
 * the horizon.
 */
#include <AIS_InteractiveContext.hxx>
#include <Aspect_Grid.hxx>
#include <Geom_Plane.hxx>
#include <Graphic3d_AspectFillArea3d.hxx>
#include <Graphic3d_MaterialAspect.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <Prs3d_DatumAspect.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Quantity_Color.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>

#include "view/THalvik.h"
#include "view/ViewLock.h"

namespace {

constexpr double kPrivilegedPlaneSize = 500.0;
// The grid's steps and its smallest graphic size, per axis.
constexpr double kGridStep = 1000.0;
constexpr double kGridMinSize = 1000.0;
constexpr double kGridMargin = 200.0;
constexpr double kPlaneSize = 2000.0;
// The plane sits this far below the model.
constexpr double kPlaneDrop = 1.0;
// Plane transparency seen from above and from below.
constexpr double kPlaneAbove = 0.1;
constexpr double kPlaneBelow = 0.9;
// Smaller differences are ignored, so the plane is not updated on every camera move. It must stay
// below 0.8, the distance between the two values above, or the switch would never happen.
constexpr double kPlaneSwitch = 0.1;

const Quantity_Color kPlaneMaterial(160.0 / 255.0, 160.0 / 255.0, 160.0 / 255.0, Quantity_TOC_RGB);
const Quantity_Color kPlaneColor(32.0 / 255.0, 32.0 / 255.0, 32.0 / 255.0, Quantity_TOC_RGB);

constexpr double kCubeSize = 62.0;
constexpr double kCubeFontHeight = 14.0;
constexpr double kCubeTransparency = 0.75;
constexpr int kCubeOffset = 85;
constexpr double kCubeAxisTransparency = 0.375;

// Graphic size of the grid along one axis of a model of that extent.
double gridSize(double extent)
{
    // Extent 3001 gives 200 + 1500 = 1700; up to an extent of 1600 the minimum of 1000 holds.
    return std::max(kGridMargin + std::trunc(extent / 2.0), kGridMinSize);
}

} // namespace

void THalvik::ActivateGrid()
{
    const opencascade::handle<Aspect_Grid> grid = viewer->Grid();
    grid->Erase();
    grid->SetDrawMode(Aspect_GDM_Lines);
    grid->SetColors(Quantity_NOC_GRAY70, Quantity_NOC_BLACK);
    grid->Display();
    grid->Activate();
    const gp_Ax3 xy(gp::Origin(), gp::DZ());
    view->SetGrid(xy, grid);
    viewer->SetPrivilegedPlane(xy);
    viewer->DisplayPrivilegedPlane(true, kPrivilegedPlaneSize);
    viewer->Redraw();
    // Origin 0, 0 and no rotation. AdjustGripGap reads the steps back and keeps them, so this is
    // where they are decided.
    viewer->SetRectangularGridValues(0.0, 0.0, kGridStep, kGridStep, 0.0);
    viewer->SetRectangularGridGraphicValues(kGridMinSize, kGridMinSize, 0.0);
    viewer->SetGridEcho(true);
}

void THalvik::ActivatePlane()
{
    groundPlane = new AIS_Plane(new Geom_Plane(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX())), false);
    // Selection mode -1 displays the plane without activating any selection.
    context->Display(groundPlane, AIS_Shaded, -1, true);
    // The ground is scenery: never picked.
    context->SetSelectionModeActive(groundPlane, -1, false);
    groundPlane->SetSize(kPlaneSize);
    groundPlane->SetTransparency(kPlaneAbove);

    const opencascade::handle<Prs3d_Drawer>& drawer = groundPlane->Attributes();
    Graphic3d_MaterialAspect material(Graphic3d_NameOfMaterial_UserDefined);
    material.SetMaterialType(Graphic3d_MATERIAL_PHYSIC);
    material.SetColor(kPlaneMaterial);
    drawer->ShadingAspect()->SetMaterial(material);
    // Wraps the same fill aspect, so the material set above is kept and only its colour changes
    // below, on both sides because the plane is also seen from underneath.
    const opencascade::handle<Prs3d_ShadingAspect> shading = new Prs3d_ShadingAspect(drawer->ShadingAspect()->Aspect());
    drawer->SetShadingAspect(shading);
    shading->SetColor(kPlaneColor, Aspect_TOFM_BOTH_SIDE);
}

void THalvik::SetViewCube()
{
    viewCube = new AIS_ViewCube();
    viewCube->SetBoxColor(Quantity_NOC_GRAY75);
    // `true` adapts the cube's other measures to the size, the font height among them, so
    // SetFontHeight has to come after it.
    viewCube->SetSize(kCubeSize, true);
    viewCube->SetFontHeight(kCubeFontHeight);
    viewCube->SetBoxTransparency(kCubeTransparency);
    // Pins the cube to the upper right corner, 85 pixels in on both axes: it turns with the camera
    // but neither pans nor zooms.
    viewCube->SetTransformPersistence(new Graphic3d_TransformPers(
        Graphic3d_TMF_TriedronPers, Aspect_TOTP_RIGHT_UPPER, Graphic3d_Vec2i(kCubeOffset, kCubeOffset)));

    const opencascade::handle<Prs3d_DatumAspect> datum = new Prs3d_DatumAspect();
    const std::pair<Prs3d_DatumParts, Quantity_NameOfColor> axes[] = {
        {Prs3d_DatumParts_XAxis, Quantity_NOC_RED2},
        {Prs3d_DatumParts_YAxis, Quantity_NOC_GREEN},
        {Prs3d_DatumParts_ZAxis, Quantity_NOC_BLUE2},
    };
    for (const auto& [part, colour] : axes) {
        datum->ShadingAspect(part)->SetColor(colour);
        datum->ShadingAspect(part)->SetTransparency(kCubeAxisTransparency);
    }
    viewCube->Attributes()->SetDatumAspect(datum);

    // Takes away the corner trihedron that FinishInit displayed; the cube's axes show the
    // directions instead.
    view->TriedronErase();
    context->Display(viewCube, false);
}

// For a box of 0..3000 by 0..1000 with its bottom at 0, the centre is (1500, 500) and z0 is -1.
// The grid sizes become 1700 and 1000, and the plane 3400 x 2000.
void THalvik::AdjustGripGap(Bnd_Box box)
{
    // An open box has infinite bounds: nothing to fit.
    if (viewer.IsNull() || groundPlane.IsNull() || box.IsVoid() || box.IsOpen() || box.SquareExtent() == 0.0) {
        return;
    }
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    const double cx = (xmax + xmin) / 2.0;
    const double cy = (ymax + ymin) / 2.0;
    const double z0 = zmin - kPlaneDrop;

    // Only the height goes into the privileged plane; the shift in x and y goes into the grid's
    // origin below.
    viewer->SetPrivilegedPlane(gp_Ax3(gp_Pnt(0.0, 0.0, z0), gp::DZ()));
    double x0, y0, stepX, stepY, angle;
    viewer->RectangularGridValues(x0, y0, stepX, stepY, angle);
    // The grid's origin is given the other way round: this centres it on
    // the model.
    viewer->SetRectangularGridValues(-cx, -cy, stepX, stepY, angle);

    const double sx = gridSize(xmax - xmin);
    const double sy = gridSize(ymax - ymin);
    viewer->SetRectangularGridGraphicValues(sx, sy, 0.0);
    groundPlane->SetSize(2.0 * sx, 2.0 * sy);
    gp_Trsf place;
    place.SetTranslation(gp_Vec(cx, cy, z0));
    // Replaces the previous placement. The plane's own geometry stays at the origin, so repeated
    // calls do not add up.
    groundPlane->SetLocalTransformation(place);
    context->Redisplay(groundPlane, false);
}

void THalvik::UpdatePlaneTransparency()
{
    ViewLock::whenFree([this] {
        if (view.IsNull() || groundPlane.IsNull()) {
            return;
        }
        double px, py, pz;
        // Proj gives the direction from the scene towards the eye, so a negative pz means the
        // camera is below, looking up. A horizontal view (pz = 0) counts as above.
        view->Proj(px, py, pz);
        const double target = pz < 0.0 ? kPlaneBelow : kPlaneAbove;
        if (std::abs(groundPlane->Transparency() - target) > kPlaneSwitch) {
            context->SetTransparency(groundPlane, target, false);
        }
    });
}

void THalvik::BackgroundColor(int& r, int& g, int& b)
{
    if (view.IsNull()) {
        return;
    }
    const Quantity_Color colour = view->BackgroundColor();
    // The cast cuts off the fraction: a component of 0.5 gives 127, not 128.
    r = static_cast<int>(colour.Red() * 255.0);
    g = static_cast<int>(colour.Green() * 255.0);
    b = static_cast<int>(colour.Blue() * 255.0);
}
