/*
 * Moves the camera, saves and restores it, and writes the image. The camera operations go through
 * onFreeView, which drops the call when the view lock is held or there is no view, so a caller
 * gets no sign that nothing happened. The state and image methods skip the lock and check for the
 * view themselves.
 */
#include <Graphic3d_CView.hxx>
#include <OpenGl_GraphicDriver.hxx>

#include "view/THalvik.h"
#include "view/ViewLock.h"

namespace {

// Runs f(view) when the view exists and the view lock is free.
template <class F>
void onFreeView(const opencascade::handle<V3d_View>& view, F&& f)
{
    ViewLock::whenFree([&] {
        if (!view.IsNull()) {
            f(*view);
        }
    });
}

} // namespace

void THalvik::UpdateView()
{
    onFreeView(view, [](V3d_View& v) { v.MustBeResized(); });
}

// On switches the view's computed (hidden line) mode off; SetDegenerateModeOff switches it on.
void THalvik::SetDegenerateModeOn()
{
    onFreeView(view, [](V3d_View& v) { v.SetComputedMode(false); });
}

void THalvik::SetDegenerateModeOff()
{
    onFreeView(view, [](V3d_View& v) { v.SetComputedMode(true); });
}

void THalvik::WindowFitAll(int x1, int y1, int x2, int y2)
{
    onFreeView(view, [&](V3d_View& v) { v.WindowFit(x1, y1, x2, y2); });
}

void THalvik::Place(int x, int y, float zoom)
{
    onFreeView(view, [&](V3d_View& v) { v.Place(x, y, zoom); });
}

void THalvik::Zoom(int x1, int y1, int x2, int y2)
{
    // StartZoomAtPoint sets the anchor that ZoomAtPoint then zooms about. One lock attempt covers
    // both, so either both run or neither.
    onFreeView(view, [&](V3d_View& v) {
        v.StartZoomAtPoint(x1, y1);
        v.ZoomAtPoint(x1, y1, x2, y2);
    });
}

void THalvik::Pan(int dx, int dy)
{
    // `true` starts a new pan with each call: dx and dy are increments since the last call, not
    // distances from the start of a drag.
    onFreeView(view, [&](V3d_View& v) { v.Pan(dx, dy, 1.0, true); });
}

void THalvik::StartRotation(int x, int y)
{
    onFreeView(view, [&](V3d_View& v) { v.StartRotation(x, y, 0.0); });
}

// Turns relative to the point and camera stored by StartRotation, which has to come first in each
// drag.
void THalvik::Rotation(int x, int y)
{
    onFreeView(view, [&](V3d_View& v) { v.Rotation(x, y); });
}

void THalvik::ZoomAllView()
{
    onFreeView(view, [](V3d_View& v) {
        // Fits the scene with a margin of 0.01, then adapts the depth range to it.
        v.FitAll(0.01, true);
        v.ZFitAll(1.0);
    });
}

void THalvik::Reset()
{
    onFreeView(view, [](V3d_View& v) { v.Reset(true); });
}

void THalvik::LockHalvik(bool on)
{
    if (on) {
        ViewLock::lockBracket();
    } else {
        ViewLock::unlockBracket();
    }
}

// Returns a snapshot: later moves of the view do not reach it.
opencascade::handle<Graphic3d_Camera> THalvik::GetEyeView()
{
    if (view.IsNull()) {
        return nullptr;
    }
    opencascade::handle<Graphic3d_Camera> copy = new Graphic3d_Camera();
    copy->Copy(view->Camera());
    return copy;
}

void THalvik::SetEyeView(opencascade::handle<Graphic3d_Camera> camera)
{
    if (view.IsNull() || camera.IsNull()) {
        return;
    }
    // The host keeps its camera: later camera moves must not change it.
    opencascade::handle<Graphic3d_Camera> copy = new Graphic3d_Camera();
    copy->Copy(camera);
    view->SetCamera(copy);
}

float THalvik::Scale()
{
    return view.IsNull() ? -1.0f : static_cast<float>(view->Scale());
}

opencascade::handle<Graphic3d_CView> THalvik::GetD3dView()
{
    // d3dDriver is set only by the off-screen InitViewer, so a host view ends here.
    if (view.IsNull() || d3dDriver.IsNull()) {
        return nullptr;
    }
    return view->View();
}

bool THalvik::Dump(const std::string& path)
{
    return !view.IsNull() && view->Dump(path.c_str(), Graphic3d_BT_RGB);
}
