/*
 * Puts objects into the interactive context, detects what lies under the mouse and answers what
 * was picked. A click takes two steps: MoveTo makes the context detect the object under a pixel,
 * and Select or GetSelectedShape then works from that detection. GetSelectedShape also leaves its
 * result in selectedShape and pickedSubShape, which PlacementOfPicked falls back on when
 * GetViewPointOnFace needs a face's place in the world. RectSelect repeats the move over a set of
 * probe pixels and gathers the hits for GetSelectObj. The display and removal methods ask for no
 * redraw, so their changes show at a later one.
 */
#include <AIS_ListOfInteractive.hxx>
#include <Standard_Failure.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopLoc_Location.hxx>

#include <exception>
#include <iostream>
#include <vector>

#include "bravix/ShapeHandleModel.h"
#include "bravix/ShapeHandlePicking.h"
#include "view/RectProbes.h"
#include "view/THalvik.h"
#include "view/ViewLock.h"
#include "view/ViewTexts.h"

void THalvik::Display(opencascade::handle<AIS_InteractiveObject> object, int selectionMode)
{
    if (!context.IsNull() && !object.IsNull()) {
        context->Display(object, AIS_Shaded, selectionMode, false);
    }
}

void THalvik::DisplayViewShape(opencascade::handle<TViewShape> shape)
{
    if (!context.IsNull() && !shape.IsNull()) {
        context->Display(shape, shape->DisplayMode(), shape->SelectionMode(), false);
    }
}

void THalvik::Remove(opencascade::handle<AIS_InteractiveObject> object)
{
    if (!context.IsNull() && !object.IsNull()) {
        context->Remove(object, false);
    }
}

void THalvik::Erase(opencascade::handle<AIS_InteractiveObject> object)
{
    if (!context.IsNull() && !object.IsNull()) {
        // Unlike Remove, this only hides the object: the context still knows it and can display it
        // again.
        context->Erase(object, false);
    }
}

void THalvik::RemoveAll()
{
    if (context.IsNull()) {
        return;
    }
    // A separate list is walked because Remove changes the context's own collection. Objects that
    // are merely erased are not in it and stay in the context.
    AIS_ListOfInteractive shown;
    context->DisplayedObjects(shown);
    for (AIS_ListOfInteractive::Iterator it(shown); it.More(); it.Next()) {
        if (it.Value() != groundPlane && it.Value() != viewCube) {
            context->Remove(it.Value(), false);
        }
    }
}

void THalvik::SetDisplayMode(int mode)
{
    if (context.IsNull()) {
        return;
    }
    // With nothing selected the mode becomes the context's default and is narrowed to two values;
    // with a selection it reaches each object unchanged. Mode 2, for example, means shaded in the
    // first case and display mode 2 in the second.
    if (context->NbSelected() == 0) {
        context->SetDisplayMode(mode != 0 ? AIS_Shaded : AIS_WireFrame, false);
        return;
    }
    // Copied first, so that changing an object cannot disturb the context's running walk over its
    // selection.
    std::vector<opencascade::handle<AIS_InteractiveObject>> selected;
    for (context->InitSelected(); context->MoreSelected(); context->NextSelected()) {
        selected.push_back(context->SelectedInteractive());
    }
    for (const opencascade::handle<AIS_InteractiveObject>& object : selected) {
        context->SetDisplayMode(object, mode, false);
    }
}

bool THalvik::SetAisContext(opencascade::handle<AIS_InteractiveContext> ctx)
{
    context = ctx;
    // A null context is stored too; the methods here test for it before they use it.
    return !context.IsNull();
}

void THalvik::MoveTo(int x, int y)
{
    // A move that finds the lock taken is dropped, not delayed, and the context keeps its former
    // detection.
    ViewLock::whenFree([&] {
        if (!context.IsNull() && !view.IsNull()) {
            context->MoveTo(x, y, view, true);
        }
    });
}

void THalvik::Select()
{
    if (!context.IsNull()) {
        context->SelectDetected(AIS_SelectionScheme_Replace);
        context->UpdateCurrentViewer();
    }
}

void THalvik::Select(int x1, int y1, int x2, int y2)
{
    if (context.IsNull() || view.IsNull()) {
        return;
    }
    // The drag may run in any direction, so the corners are sorted: (300, 50) to (100, 200)
    // becomes (100, 50) to (300, 200).
    context->SelectRectangle(Graphic3d_Vec2i(std::min(x1, x2), std::min(y1, y2)),
        Graphic3d_Vec2i(std::max(x1, x2), std::max(y1, y2)), view, AIS_SelectionScheme_Replace);
    context->UpdateCurrentViewer();
}

opencascade::handle<TViewShape> THalvik::GetSelectedShape()
{
    try {
        // This reads the detection, not the selection. When nothing is detected, the fields of the
        // previous pick stay as they were.
        if (context.IsNull() || !context->HasDetected()) {
            return nullptr;
        }
        context->HilightSelected(false);
        const opencascade::handle<AIS_InteractiveObject> detected = context->DetectedInteractive();
        // An object of another class leaves selectedShape null, so the result can be null even
        // though a sub-shape is stored below.
        selectedShape = detected == viewCube ? nullptr : opencascade::handle<TViewShape>::DownCast(detected);
        const auto owner = opencascade::handle<StdSelect_BRepOwner>::DownCast(context->DetectedOwner());
        if (owner.IsNull()) {
            return nullptr;
        }
        pickedSubShape = owner->Shape();
        return selectedShape;
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
    }
    // Reached only after an exception, as both handlers fall through to here.
    std::cerr << ViewTexts::kSelectError << std::endl;
    return nullptr;
}

opencascade::handle<SelectMgr_EntityOwner> THalvik::DetectedOwner()
{
    return context.IsNull() ? nullptr : context->DetectedOwner();
}

bool THalvik::HasDetected()
{
    return !context.IsNull() && context->HasDetected();
}

opencascade::handle<AIS_InteractiveObject> THalvik::DetectedInteractive()
{
    return HasDetected() ? context->DetectedInteractive() : nullptr;
}

void THalvik::ClearSelected()
{
    if (!context.IsNull()) {
        context->ClearSelected(false);
    }
    selPtr1 = nullptr;
    selPtr2 = nullptr;
    selPtr3 = nullptr;
    selUuid = TUuid();
    selIndex = -1;
    // pickedSubShape keeps its value, but PlacementOfPicked ignores it while selectedShape is
    // null.
    selectedShape.Nullify();
    selUuids.clear();
}

void THalvik::AddOrRemoveSelected(opencascade::handle<TViewShape> shape)
{
    if (!context.IsNull() && !shape.IsNull()) {
        context->AddOrRemoveSelected(shape, false);
    }
}

void THalvik::changeSelectModeForWorkShp(opencascade::handle<TViewShape>, TopAbs_ShapeEnum) { }

void THalvik::RectSelect(int x1, int y1, int x2, int y2)
{
    // Cleared before the view is tested, so a call without a view leaves an empty result instead
    // of the previous one.
    rectSelected.clear();
    if (view.IsNull()) {
        return;
    }
    for (const RectProbes::Pixel& pixel : RectProbes::probes(view->Scale(), x1, y1, x2, y2)) {
        Probe(pixel.first, pixel.second);
    }
}

void THalvik::Probe(int x, int y)
{
    MoveTo(x, y);
    // While the lock is held this records what the context detected before.
    const opencascade::handle<SelectMgr_EntityOwner> owner = DetectedOwner();
    if (owner.IsNull()) {
        return;
    }
    const auto shape = opencascade::handle<TViewShape>::DownCast(owner->Selectable());
    if (!shape.IsNull()) {
        // Keyed by shape, so several probes that hit one shape leave a single entry.
        rectSelected[shape] = true;
    }
}

std::map<opencascade::handle<TViewShape>, bool> THalvik::GetSelectObj()
{
    return rectSelected;
}

gp_Trsf THalvik::PlacementOfPicked(const TopoDS_Shape& face)
{
    // Picked sub-shapes are in their display shape's own coordinates.
    const auto owner = opencascade::handle<StdSelect_BRepOwner>::DownCast(DetectedOwner());
    // The current detection is tried first, then the stored pick; if neither holds this face, the
    // identity leaves it where it is. IsSame ignores orientation, so a reversed copy of the face
    // still matches.
    if (!owner.IsNull() && owner->HasSelectable() && owner->Shape().IsSame(face)) {
        return owner->Selectable()->Transformation();
    }
    if (!selectedShape.IsNull() && pickedSubShape.IsSame(face)) {
        return selectedShape->Transformation();
    }
    return gp_Trsf();
}

gp_Pnt THalvik::GetViewPointOnFace(const TopoDS_Shape& face, int x, int y)
{
    // Also the answer when there is no view, the shape is not a face or the face fails its check.
    const gp_Pnt origin(0.0, 0.0, 0.0);
    if (view.IsNull() || face.IsNull() || face.ShapeType() != TopAbs_FACE) {
        return origin;
    }
    double px, py, pz, vx, vy, vz;
    view->ConvertWithProj(x, y, px, py, pz, vx, vy, vz);
    if (!ShapeHandle::CheckTopoDS(face)) {
        return origin;
    }
    // Along the line of sight, away from the eye: the face's first point
    // on that line is the one the eye sees.
    gp_Dir sight(vx, vy, vz);
    // The camera's direction points from the eye into the scene. If it is (0, 0, -1) and the sight
    // is (0, 0, 1), their product is -1 and the sight is turned round.
    if (sight.Dot(view->Camera()->Direction()) < 0.0) {
        sight.Reverse();
    }
    // The line of sight is in world coordinates, so the face must be brought there before the two
    // are intersected. Moved returns a new shape and leaves the caller's face alone.
    const TopoDS_Shape placed = face.Moved(TopLoc_Location(PlacementOfPicked(face)));
    const gp_Trsf frame = ShapeHandle::getTrsfFromShape(gp_Pnt(px, py, pz), sight, placed);
    return gp_Pnt(frame.TranslationPart());
}
