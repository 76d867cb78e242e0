#pragma once

#include <string>

class TShape;

// Receives the changes of model objects. Model objects keep observers by
// Name(), so registering a second observer of the same name replaces the first.
// Observers are never deleted through this interface: the destructor is
// protected and not virtual, keeping the interface free of ownership.
class TObserver {
public:
    // Called by TShape::Update after the model object has changed.
    virtual void Update(TShape* shape);
    // Key under which model objects register the observer.
    virtual std::string Name() = 0;

protected:
    TObserver() = default;
    TObserver(const TObserver&) { }
    TObserver(TObserver&&) noexcept { }
    TObserver& operator=(const TObserver&) { return *this; }
    TObserver& operator=(TObserver&&) noexcept { return *this; }
    ~TObserver() = default;
};
