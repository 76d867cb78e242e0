/*
 * Builds and tears down a 3D view, either over a hidden X window whose frames are read back or on
 * a window of the host. Both InitViewer variants create driver and window in locals and call
 * Release on the old objects only after the last step that can return false. FinishInit then
 * builds viewer, view, context, observer, grid, plane and cube in that order, as the later ones
 * need the earlier. Copies share these objects by reference count, and the count of the hidden
 * window tells Release which copy is the last.
 */
#include "view/THalvik.h"

#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Aspect_NeutralWindow.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <StdSelect_ViewerSelector3d.hxx>
#include <V3d_AmbientLight.hxx>
#include <V3d_DirectionalLight.hxx>
#include <Xw_Window.hxx>

#include <cstdint>
#include <utility>

#include "view/TViewObserver.h"
#include "view/ViewFonts.h"
#include "view/ViewTexts.h"
#include "view/XWindows.h"

namespace {

// Place and size of the hidden window until SetPos.
constexpr int kHiddenLeft = 64;
constexpr int kHiddenTop = 64;
constexpr int kHiddenSize = 64;

// The top colour of the background gradient.
const Quantity_Color kBackgroundTop(20.0 / 255.0, 20.0 / 255.0, 20.0 / 255.0, Quantity_TOC_RGB);

} // namespace

THalvik::THalvik() = default;

// The observer was built on the context, so this copy's share in it goes before the kernel objects
// do.
THalvik::~THalvik()
{
    rectSelected.clear();
    observer.reset();
    Release();
}

// Handles and the observer are shared; selection slots, selUuids and rectSelected are copied by
// value and diverge from then on.
THalvik::THalvik(const THalvik& other) = default;

// `other` is left as before InitViewer, with null handles, but keeps a share of the observer, so
// its ViewObserver still returns the same pointer.
THalvik::THalvik(THalvik&& other) noexcept : THalvik()
{
    swap(other);
    other.observer = observer;
}

THalvik& THalvik::operator=(const THalvik& other)
{
    if (this != &other) {
        // The copy leaves with this object's former state, and its destructor releases that.
        THalvik copy(other);
        swap(copy);
    }
    return *this;
}

THalvik& THalvik::operator=(THalvik&& other) noexcept
{
    if (this != &other) {
        swap(other);
        other.selUuids.clear();
        other.rectSelected.clear();
        other.observer = observer;
    }
    return *this;
}

// Both assignments and the move constructor rely on this list: a field missing here would silently
// keep its old value. Swapping handles leaves their reference counts as they were, so the
// last-holder test in Release still holds.
void THalvik::swap(THalvik& other) noexcept
{
    using std::swap;
    swap(selPtr1, other.selPtr1);
    swap(selPtr2, other.selPtr2);
    swap(selPtr3, other.selPtr3);
    swap(selUuid, other.selUuid);
    swap(selIndex, other.selIndex);
    swap(selectedShape, other.selectedShape);
    swap(pickedSubShape, other.pickedSubShape);
    swap(selFlags, other.selFlags);
    swap(selUuids, other.selUuids);
    swap(view, other.view);
    swap(viewer, other.viewer);
    swap(glDriver, other.glDriver);
    swap(d3dDriver, other.d3dDriver);
    swap(groundPlane, other.groundPlane);
    swap(viewCube, other.viewCube);
    swap(context, other.context);
    swap(hiddenWindow, other.hiddenWindow);
    swap(observer, other.observer);
    swap(rectSelected, other.rectSelected);
}

// Also runs on null handles, as at the first InitViewer. A view on a host window has no hidden
// window and just drops its handles. Observer and selection slots are kept for the next
// initialisation.
void THalvik::Release()
{
    // The last holder of the hidden window frees the view's graphic
    // resources while the window they were made on still exists.
    if (!hiddenWindow.IsNull() && hiddenWindow->GetRefCount() == 1 && !view.IsNull()) {
        view->Remove();
    }
    context.Nullify();
    viewCube.Nullify();
    groundPlane.Nullify();
    d3dDriver.Nullify();
    glDriver.Nullify();
    viewer.Nullify();
    view.Nullify();
    hiddenWindow.Nullify();
}

bool THalvik::InitViewer()
{
    opencascade::handle<OpenGl_GraphicDriver> driver;
    opencascade::handle<Xw_Window> hidden;
    try {
        opencascade::handle<Aspect_DisplayConnection> display = new Aspect_DisplayConnection();
        // `false` puts off creating the GL context until InitContext, so the options below are set
        // before it exists.
        driver = new OpenGl_GraphicDriver(display, false);
        // Frames are read back from the frame buffer, never presented.
        driver->ChangeOptions().buffersNoSwap = true;
        // No waiting for the vertical sync either.
        driver->ChangeOptions().swapInterval = 0;
        if (!driver->InitContext()) {
            return false;
        }
        hidden
            = new Xw_Window(display, ViewTexts::kHiddenWindowTitle, kHiddenLeft, kHiddenTop, kHiddenSize, kHiddenSize);
    } catch (const Standard_Failure&) {
        return false;
    }
    // A virtual window is never mapped, so it does not appear on the screen.
    hidden->SetVirtual(true);
    // A neutral window over the hidden one, so that SetPos can size the
    // frame buffer freely.
    opencascade::handle<Aspect_NeutralWindow> window = new Aspect_NeutralWindow();
    window->SetNativeHandle(hidden->NativeHandle());
    window->SetPosition(kHiddenLeft, kHiddenTop, kHiddenLeft + kHiddenSize, kHiddenTop + kHiddenSize);
    window->SetVirtual(true);

    Release();
    d3dDriver = driver;
    // The neutral window knows only the native id; this handle keeps the X window itself alive.
    hiddenWindow = hidden;
    return FinishInit(driver, window, true);
}

bool THalvik::InitViewer(void* hostWindow)
{
    opencascade::handle<OpenGl_GraphicDriver> driver;
    opencascade::handle<Xw_Window> window;
    try {
        opencascade::handle<Aspect_DisplayConnection> display = new Aspect_DisplayConnection();
        const auto id = static_cast<Aspect_Drawable>(reinterpret_cast<std::uintptr_t>(hostWindow));
        // Checked first, so that no driver or Xw_Window is made for an id without a window.
        if (!XWindows::exists(display, id)) {
            return false;
        }
        driver = new OpenGl_GraphicDriver(display, false);
        if (!driver->InitContext()) {
            return false;
        }
        window = new Xw_Window(display, id);
    } catch (const Standard_Failure&) {
        return false;
    }
    Release();
    glDriver = driver;
    return FinishInit(driver, window, false);
}

bool THalvik::FinishInit(const opencascade::handle<OpenGl_GraphicDriver>& driver,
    const opencascade::handle<Aspect_Window>& window, bool offscreen)
{
    // Here, not when a host loads the library: the kernel's font manager
    // belongs to the process.
    ViewFonts::installLabelFontAliases();
    viewer = new V3d_Viewer(driver);
    if (!offscreen) {
        viewer->SetDefaultLights();
        viewer->SetLightOn();
    }
    view = viewer->CreateView();
    view->SetWindow(window);
    if (!offscreen && !window->IsMapped()) {
        window->Map();
    }
    view->MustBeResized();
    view->TriedronDisplay(Aspect_TOTP_LEFT_LOWER, Quantity_NOC_GOLD, 0.08, V3d_ZBUFFER);
    SetContextDefaults(offscreen);
    view->SetBgGradientColors(Quantity_NOC_BLACK, kBackgroundTop, Aspect_GFM_VER, false);
    // An existing observer is redirected, not replaced: pointers the host got from ViewObserver
    // stay valid.
    if (observer) {
        observer->SetContext(context);
    } else {
        observer = std::make_shared<TViewObserver>(context);
    }
    if (offscreen) {
        SetHeadLights();
    }
    ActivateGrid();
    ActivatePlane();
    SetViewCube();
    return true;
}

void THalvik::SetContextDefaults(bool offscreen)
{
    context = new AIS_InteractiveContext(viewer);
    context->SetDisplayMode(AIS_Shaded, false);
    context->Activate(0, true);
    context->SetPixelTolerance(1);
    if (offscreen) {
        context->UpdateCurrentViewer();
        // Rectangle selection then also matches entities the rectangle only partly covers.
        context->MainSelector()->AllowOverlapDetection(true);
        view->MustBeResized();
    }
}

// The off-screen viewer gets no default lights, so these two are its lighting. The last argument
// ties the directional light to the camera: its direction is in view coordinates and turns with
// the view.
void THalvik::SetHeadLights()
{
    opencascade::handle<V3d_DirectionalLight> head
        = new V3d_DirectionalLight(gp_Dir(-0.1, -0.2, -0.5), Quantity_NOC_WHITE, true);
    opencascade::handle<V3d_AmbientLight> ambient = new V3d_AmbientLight(Quantity_NOC_WHITE);
    viewer->AddLight(head);
    viewer->AddLight(ambient);
    viewer->SetLightOn(head);
    viewer->SetLightOn(ambient);
}

void THalvik::SetPos(int width, int height)
{
    if (view.IsNull() || width <= 0 || height <= 0) {
        return;
    }
    const opencascade::handle<Aspect_Window>& window = view->Window();
    // The window's type tells the two kinds of view apart. Off-screen, only the neutral window
    // changes size, with 0, 0 and width, height as opposite corners; a host window is resized
    // through the X server.
    if (const auto neutral = opencascade::handle<Aspect_NeutralWindow>::DownCast(window); !neutral.IsNull()) {
        neutral->SetPosition(0, 0, width, height);
    } else if (!glDriver.IsNull()) {
        XWindows::resize(glDriver->GetDisplayConnection(), window->NativeHandle(), width, height);
    }
    view->MustBeResized();
    view->Invalidate();
}

TViewObserver* THalvik::ViewObserver()
{
    return observer.get();
}
