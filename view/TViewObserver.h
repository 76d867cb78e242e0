#pragma once

#include <AIS_InteractiveContext.hxx>
#include <Standard_Handle.hxx>

#include <string>

#include "shapes/TObserver.h"

class TViewShape;

// Mirrors model objects into an interactive context: on every Update of a
// model object it shows, hides, moves or removes the object's display shapes
// and text labels, as the object's flags and its display shapes' flags say.
// It never redraws; the host redraws when it wants. It keeps no state about
// the objects it mirrors and takes no lock. A host gets the view's own
// observer from THalvik::ViewObserver() and registers it with each model
// object (AddObserver); the view owns it, so the objects must not update
// after the view is gone.
class TViewObserver : public TObserver {
public:
    explicit TViewObserver(const opencascade::handle<AIS_InteractiveContext>& context);
    ~TViewObserver() = default;

    TViewObserver(const TViewObserver&) = delete;
    TViewObserver& operator=(const TViewObserver&) = delete;

    // Mirrors the object; skipped while the object is updating. Failures are
    // reported on standard output and never reach the caller.
    void Update(TShape* shape) override;
    // "Context".
    std::string Name() override;

    // Acts on another context from now on (a view initialised again).
    void SetContext(const opencascade::handle<AIS_InteractiveContext>& context);
    const opencascade::handle<AIS_InteractiveContext>& Context() const { return context; }

private:
    void Clear(const opencascade::handle<TViewShape>& vs, bool deleted);
    void UpdateInPlace(const opencascade::handle<TViewShape>& vs);

    opencascade::handle<AIS_InteractiveContext> context;
};
