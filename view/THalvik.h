#pragma once

#include <AIS_InteractiveContext.hxx>
#include <AIS_InteractiveObject.hxx>
#include <AIS_Plane.hxx>
#include <AIS_ViewCube.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_CView.hxx>
#include <Graphic3d_Camera.hxx>
#include <SelectMgr_EntityOwner.hxx>
#include <Standard_Handle.hxx>
#include <TopoDS_Shape.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bravix/TUuid.h"
#include "shapes/TViewShape.h"

class Aspect_Window;
class OpenGl_GraphicDriver;
class TViewObserver;

// The 3D view of a welding cell: an OpenGL view of Open CASCADE's
// visualisation, either on an X11 window of the host or off-screen, with a
// fixed scene (dark gradient background, head light, a view cube in the
// upper right corner, a grid on the XY plane and a semi-transparent ground
// plane the host fits under the model).
//
// Units and frames: lengths are model units (millimetres) in world
// coordinates; pixel coordinates are those of the view's window, origin at
// the upper left corner, y downwards.
//
// Display server: both initialisations connect to the X server named by
// $DISPLAY; without one they return false. A host window must live on that
// server. Under a virtual X server (Xvfb) with Mesa's software renderer the
// view works off-screen too.
//
// Threads: Open CASCADE's views are not thread-safe; keep every call on one
// thread. The process-wide view lock (LockHalvik) only lets the host suspend
// the camera and hover operations: while anyone holds it, they return at
// once without effect.
//
// Copies share the kernel objects (viewer, view, context, plane, cube) and
// the observer; the observer goes with the last copy.
class THalvik {
public:
    THalvik();
    ~THalvik();
    THalvik(const THalvik& other);
    THalvik(THalvik&& other) noexcept;
    THalvik& operator=(const THalvik& other);
    THalvik& operator=(THalvik&& other) noexcept;

    // ---- Set-up and scene ----

    // Off-screen view: drawn into the frame buffer of a hidden 64 x 64
    // window (resize it with SetPos), read back by Dump. False when there
    // is no X server to draw on; nothing changes then.
    bool InitViewer();
    // View on the host's window: `window` is an X11 Window id (cast to a
    // pointer). The window is mapped when it is not. False when there is
    // no X server, the id names no window, or the OpenGL driver cannot be
    // created; nothing changes then.
    // Initialising again replaces every kernel object; the observer stays
    // and acts on the new context.
    // The first view started in the process (either way) maps the weld label
    // font "SimHei" onto an installed CJK font in the kernel's font manager,
    // so that labels draw Chinese names without a font warning.
    bool InitViewer(void* window);
    // Resizes the view's window to width x height pixels (placed at 0, 0)
    // and lets the view follow; other sizes are ignored. Does nothing
    // before InitViewer.
    void SetPos(int width, int height);
    // Fits the grid and the ground plane under the model's bounding box:
    // both centred on the box, the plane 1 below its bottom, the grid at least
    // 1000 x 1000 and 200 wider than half the model on each axis. A void or
    // open box changes nothing.
    void AdjustGripGap(Bnd_Box box);
    // Makes the ground plane nearly transparent (0.9) while the camera looks
    // from below and nearly opaque (0.1) otherwise. Tries the view lock.
    void UpdatePlaneTransparency();
    // The view's plain background colour, components 0..255 (truncated);
    // untouched without a view.
    void BackgroundColor(int& r, int& g, int& b);

    // ---- Display (no redraw unless stated) ----

    // Shows an object shaded with the given selection mode (-1: not pickable).
    void Display(opencascade::handle<AIS_InteractiveObject> object, int selectionMode);
    // Shows a display shape with its own display and selection modes.
    void DisplayViewShape(opencascade::handle<TViewShape> shape);
    // Forgets the object.
    void Remove(opencascade::handle<AIS_InteractiveObject> object);
    // Hides the object; the context still knows it.
    void Erase(opencascade::handle<AIS_InteractiveObject> object);
    // Removes every displayed object except the ground plane and the view cube.
    void RemoveAll();
    // With nothing selected: the default mode becomes shaded (mode != 0) or
    // wireframe (0). Otherwise each selected object gets `mode` (the kernel
    // accepts 0, 1 and 2 for shapes and ignores other modes).
    void SetDisplayMode(int mode);
    // Acts on another context from now on; the observer keeps its own. False
    // for a null context.
    bool SetAisContext(opencascade::handle<AIS_InteractiveContext> ctx);
    // The observer that mirrors model objects into this view; register it
    // with the model (TShape::AddObserver). Created by the first
    // InitViewer, null before; owned by the view and freed with its last
    // copy, so model objects must not call Update after that.
    TViewObserver* ViewObserver();

    // ---- Hover and selection ----

    // Hover detection at a pixel, redrawing the highlight. Tries the view lock.
    void MoveTo(int x, int y);
    // Selects what is detected (replacing the selection), with redraw.
    void Select();
    // Selects what lies inside the pixel rectangle, with redraw.
    void Select(int x1, int y1, int x2, int y2);
    // The display shape under the cursor (after MoveTo), also remembered
    // with its picked face, edge or vertex (selectedShape, pickedSubShape).
    // Null when nothing is detected, for the view cube and for objects that
    // are not display shapes.
    opencascade::handle<TViewShape> GetSelectedShape();
    opencascade::handle<SelectMgr_EntityOwner> DetectedOwner();
    bool HasDetected();
    opencascade::handle<AIS_InteractiveObject> DetectedInteractive();
    // Clears the context's selection and the host's selection slots; keeps
    // pickedSubShape.
    void ClearSelected();
    void AddOrRemoveSelected(opencascade::handle<TViewShape> shape);
    void changeSelectModeForWorkShp(opencascade::handle<TViewShape> shape, TopAbs_ShapeEnum type);
    // Rectangle pick by hover probes along the rectangle's border and main
    // diagonal (every few pixels, depending on the zoom): a display shape
    // wholly inside that touches neither is not found. Each probe tries the
    // view lock; the result is read with GetSelectObj.
    void RectSelect(int x1, int y1, int x2, int y2);
    std::map<opencascade::handle<TViewShape>, bool> GetSelectObj();
    // The world point of `face` under the pixel: the face is taken where the
    // view shows it (placed by the placement of the display shape it was
    // picked from). (0, 0, 0) for anything that is not a valid face, or
    // when the pixel's line of sight misses the face.
    gp_Pnt GetViewPointOnFace(const TopoDS_Shape& face, int x, int y);

    // ---- Camera (each tries the view lock) ----

    void UpdateView();
    void SetDegenerateModeOn();
    void SetDegenerateModeOff();
    void WindowFitAll(int x1, int y1, int x2, int y2);
    void Place(int x, int y, float zoom);
    void Zoom(int x1, int y1, int x2, int y2);
    void Pan(int dx, int dy);
    void StartRotation(int x, int y);
    void Rotation(int x, int y);
    void ZoomAllView();
    void Reset();

    // Takes (true) or releases (false) the process-wide view lock. Taking
    // never waits: while anyone holds the lock nothing happens. Only the
    // thread that took it releases it; other releases do nothing.
    static void LockHalvik(bool on);

    // ---- Camera state, image, import (no lock) ----

    // A copy of the view's camera (null without a view).
    opencascade::handle<Graphic3d_Camera> GetEyeView();
    // Gives the view a copy of `camera`, so a saved camera restores any
    // number of times; null keeps the view's camera.
    void SetEyeView(opencascade::handle<Graphic3d_Camera> camera);
    // The view's scale; -1 without a view.
    float Scale();
    // The off-screen view's graphic view (its frame buffer), after
    // InitViewer(); null for a view on a host window.
    opencascade::handle<Graphic3d_CView> GetD3dView();
    // Renders the view and writes it as an RGB image (format from the
    // extension: .png, .bmp, .jpg, .ppm). False without a view, for an
    // unknown extension or a file that cannot be written.
    bool Dump(const std::string& path);
    // Show a CAD file as plain shape presentations (not model objects).
    // False for a file that cannot be read; nothing is displayed then.
    bool ImportBrep(const std::string& path);
    bool ImportIges(const std::string& path);
    bool ImportStep(const std::string& path);

    // Selection slots kept for the host; ClearSelected resets them.
    void* selPtr1 = nullptr;
    void* selPtr2 = nullptr;
    void* selPtr3 = nullptr;
    TUuid selUuid;
    std::int64_t selIndex = -1;
    // Results of the last GetSelectedShape.
    opencascade::handle<TViewShape> selectedShape;
    TopoDS_Shape pickedSubShape;
    std::uint32_t selFlags = 0;
    std::vector<TUuid> selUuids;

    // The kernel objects of the view (null before InitViewer). Handles taken
    // from them must not outlive the view: the window they draw on goes with
    // the view's last copy.
    opencascade::handle<V3d_View> view;
    opencascade::handle<V3d_Viewer> viewer;
    // Driver of a view on a host window.
    opencascade::handle<OpenGl_GraphicDriver> glDriver;
    // Driver of the off-screen view.
    opencascade::handle<OpenGl_GraphicDriver> d3dDriver;
    opencascade::handle<AIS_Plane> groundPlane;
    opencascade::handle<AIS_ViewCube> viewCube;
    opencascade::handle<AIS_InteractiveContext> context;

private:
    bool FinishInit(const opencascade::handle<OpenGl_GraphicDriver>& driver,
        const opencascade::handle<Aspect_Window>& window, bool offscreen);
    void SetContextDefaults(bool offscreen);
    void SetHeadLights();
    void ActivateGrid();
    void ActivatePlane();
    void SetViewCube();
    void Probe(int x, int y);
    gp_Trsf PlacementOfPicked(const TopoDS_Shape& face);
    void swap(THalvik& other) noexcept;
    // Releases the kernel objects, the view before the window it draws on.
    void Release();

    // The hidden window behind an off-screen view.
    opencascade::handle<Aspect_Window> hiddenWindow;
    std::shared_ptr<TViewObserver> observer;
    std::map<opencascade::handle<TViewShape>, bool> rectSelected;
};
