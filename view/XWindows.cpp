/*
 * Checks and resizes X11 windows through the display connection's raw Xlib handle, turning an X
 * error during the check into a plain false.
 */
#include "view/XWindows.h"

#include <X11/Xlib.h>

#include <mutex>

namespace {

// Xlib passes its error handler no caller data, so the result travels through this flag, which
// exists() uses only under its mutex.
bool failed = false;

int recordError(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

Display* xDisplay(const opencascade::handle<Aspect_DisplayConnection>& display)
{
    return reinterpret_cast<Display*>(display->GetDisplayAspect());
}

} // namespace

namespace XWindows {

bool exists(const opencascade::handle<Aspect_DisplayConnection>& display, Aspect_Drawable window)
{
    if (display.IsNull() || xDisplay(display) == nullptr || window == 0) {
        return false;
    }
    // The error handler is process-wide: one check at a time.
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    Display* dpy = xDisplay(display);
    // Errors of earlier requests must reach the former handler, or they would count against this
    // window.
    XSync(dpy, False);
    failed = false;
    XErrorHandler previous = XSetErrorHandler(recordError);
    XWindowAttributes attributes;
    const Status status = XGetWindowAttributes(dpy, static_cast<Window>(window), &attributes);
    // Lets any error still on its way arrive before the former handler is put back.
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return status != 0 && !failed;
}

void resize(const opencascade::handle<Aspect_DisplayConnection>& display, Aspect_Drawable window, int width, int height)
{
    Display* dpy = xDisplay(display);
    XMoveResizeWindow(
        dpy, static_cast<Window>(window), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(dpy, False);
}

} // namespace XWindows
