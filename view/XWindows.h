#pragma once

#include <Aspect_DisplayConnection.hxx>
#include <Aspect_Drawable.hxx>
#include <Standard_Handle.hxx>

// The few direct X11 calls of the view, kept apart from the X11 headers'
// macros.
namespace XWindows {

// Whether `window` names a window of the display. A wrong id is reported
// here instead of ending the process through Xlib's default error handler.
bool exists(const opencascade::handle<Aspect_DisplayConnection>& display, Aspect_Drawable window);

// Places the window at (0, 0) with the given size and waits until the
// server has done it.
void resize(
    const opencascade::handle<Aspect_DisplayConnection>& display, Aspect_Drawable window, int width, int height);

} // namespace XWindows
