#pragma once

#include <Standard_Transient.hxx>

// Keeps an object alive while a temporary handle of it exists, so that a
// display shape not yet held by any handle is not freed when the temporary
// handle goes.
class KeepAlive {
public:
    explicit KeepAlive(const Standard_Transient* object) : object_(object) { object_->IncrementRefCounter(); }
    ~KeepAlive() { object_->DecrementRefCounter(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    const Standard_Transient* object_;
};
