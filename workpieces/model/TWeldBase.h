#pragma once

#include <json/value.h>

#include "shapes/TShape.h"

// Abstract base of the two weld kinds: the single seam (TWeldSeam) and the
// passes of a multi-pass weld (TMultiWeld). Adds slot 10 to the TShape slots.
//
// As with every model object, the destructor is protected and not virtual:
// an owner destroys a weld as the class it was created as.
class TWeldBase : public TShape {
public:
    // The TShape part only: a new identifier, an empty name, flags false.
    TWeldBase() = default;

    // Slot 10: the weld as a path for an offline programming tool.
    virtual Json::Value ToCAMPath() = 0;

protected:
    TWeldBase(const TWeldBase&) = default;
    TWeldBase(TWeldBase&&) = default;
    TWeldBase& operator=(const TWeldBase&) = default;
    TWeldBase& operator=(TWeldBase&&) = default;
    ~TWeldBase() = default;
};
