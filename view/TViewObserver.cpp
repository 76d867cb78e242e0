/*
 * Carries a model object's state into the interactive context whenever the object reports a
 * change. Update puts each display shape into the first case that fits: clear it, hide it, refresh
 * it in place or display it. Clear takes a shape out of selection and detaches its children, while
 * UpdateInPlace moves a shape already on screen and sets its pick modes again. Labels come after
 * the shapes, and an exception ends the pass, leaving the rest as it was until another Update.
 */
#include "view/TViewObserver.h"

#include <AIS_TextLabel.hxx>
#include <PrsMgr_PresentableObject.hxx>
#include <SelectMgr_SelectionManager.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>

#include <exception>
#include <iostream>
#include <vector>

#include "shapes/TShape.h"
#include "shapes/TViewShape.h"
#include "view/ViewTexts.h"

namespace {

// Edge mode: faces stay pickable beside the edges.
constexpr int kEdgeMode = 2;
constexpr int kFaceMode = 4;
// Text labels draw only in their display mode 0.
constexpr int kLabelDisplayMode = 0;

} // namespace

TViewObserver::TViewObserver(const opencascade::handle<AIS_InteractiveContext>& ctx) : context(ctx) { }

std::string TViewObserver::Name()
{
    return ViewTexts::kObserverName;
}

void TViewObserver::SetContext(const opencascade::handle<AIS_InteractiveContext>& ctx)
{
    context = ctx;
}

void TViewObserver::Update(TShape* shape)
{
    if (shape == nullptr || shape->isUpdating() || context.IsNull()) {
        return;
    }
    try {
        const bool deleted = shape->getDeleted();
        // Decides for the labels, which follow the model object's flags and not the visibility of
        // single display shapes.
        const bool hidden = deleted || shape->Erased();
        for (const opencascade::handle<TViewShape>& vs : shape->Shapes()) {
            if (vs.IsNull()) {
                continue;
            }
            // Tested first, so even a visible shape is taken down. Clear resets the flag, so for
            // an object that is not deleted the next Update finds the shape not displayed and
            // shows it afresh.
            if (vs->NeedClear() || deleted) {
                Clear(vs, deleted);
            } else if (!vs->IsVisible() || shape->Erased()) {
                context->Erase(vs, false);
            } else if (context->IsDisplayed(vs)) {
                UpdateInPlace(vs);
            } else {
                context->Display(vs, vs->DisplayMode(), vs->SelectionMode(), false);
            }
        }
        for (const opencascade::handle<AIS_TextLabel>& label : shape->Lables()) {
            if (label.IsNull()) {
                continue;
            }
            if (hidden) {
                context->Remove(label, false);
            } else {
                // Selection mode -1 activates none, so labels cannot be picked.
                context->Display(label, kLabelDisplayMode, -1, false);
            }
        }
    } catch (const Standard_Failure&) {
        std::cout << ViewTexts::kUpdateError << std::flush;
    } catch (const std::exception&) {
        std::cout << ViewTexts::kUpdateError << std::flush;
    }
}

void TViewObserver::Clear(const opencascade::handle<TViewShape>& vs, bool deleted)
{
    vs->SetNeedClear(false);
    // This empties the whole context's selection, not just this shape's part of it.
    context->ClearSelected(false);
    context->Erase(vs, false);
    context->SelectionManager()->Remove(vs);
    // Detaching a child edits the child list: walk a copy.
    std::vector<opencascade::handle<PrsMgr_PresentableObject>> children;
    for (PrsMgr_ListOfPresentableObjectsIter it(vs->Children()); it.More(); it.Next()) {
        children.push_back(it.Value());
    }
    for (const opencascade::handle<PrsMgr_PresentableObject>& child : children) {
        vs->RemoveChild(child);
        const opencascade::handle<AIS_InteractiveObject> object
            = opencascade::handle<AIS_InteractiveObject>::DownCast(child);
        if (!object.IsNull()) {
            context->Remove(object, false);
        }
    }
    // A deleted object never comes back: drop its presentation, so that a
    // long session does not keep every deleted object alive in the context.
    if (deleted) {
        context->Remove(vs, false);
    }
}

void TViewObserver::UpdateInPlace(const opencascade::handle<TViewShape>& vs)
{
    // SetLocation takes the placement relative to the parent. With the parent at x = 10 and the
    // shape 5 further on, passing the combined 15 would put it at 25.
    context->SetLocation(vs, TopLoc_Location(vs->LocalTransformation()));
    const int mode = vs->SelectionMode();
    if (mode == kEdgeMode) {
        // Multiple keeps the modes already active; with Single, turning on faces would turn off
        // edges.
        context->SetSelectionModeActive(vs, kEdgeMode, true, AIS_SelectionModesConcurrency_Multiple, false);
        context->SetSelectionModeActive(vs, kFaceMode, true, AIS_SelectionModesConcurrency_Multiple, false);
    } else if (mode < 0) {
        // Mode -1 stands for all modes here: the shape stays visible but can no longer be picked.
        context->SetSelectionModeActive(vs, -1, false, AIS_SelectionModesConcurrency_Single, false);
    } else {
        context->SetSelectionModeActive(vs, mode, true, AIS_SelectionModesConcurrency_Single, false);
    }
}
