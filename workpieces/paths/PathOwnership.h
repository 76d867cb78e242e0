#pragma once

#include <json/value.h>

#include <memory>

#include "workpieces/paths/TSearchPath.h"
#include "workpieces/paths/TWeldPath.h"

// Ownership and dispatch of the work-path family (work, search, camera, weld
// and pass paths). The family has no virtual destructor, so whoever owns a
// path must create, copy and destroy it as its own class: a camera path held
// in a search path slot, or a pass held in a weld path slot, stays what it is.

namespace workpieces {

// Destroys a path as the class it was created as: a work, search, camera,
// weld or pass path (the family is closed; a class derived from it elsewhere
// cannot be owned this way). Null is ignored.
void destroyWorkPath(TWorkPath* path);

struct WorkPathDeleter {
    void operator()(TWorkPath* path) const { destroyWorkPath(path); }
};

// Sole ownership of a path, released as its own class.
template <class Path>
using OwnedPath = std::unique_ptr<Path, WorkPathDeleter>;

// A new path of the same class as path, holding a deep copy of it made by
// the search-path (slot 18) or weld-path (slot 20) assign.
TSearchPath* copySearchPath(TSearchPath* path);
TWeldPath* copyWeldPath(TWeldPath* path);

// A new path of the class that wrote the record, read from it; null when
// the record does not read.
TSearchPath* readSearchPath(const Json::Value& record);
TWeldPath* readWeldPath(const Json::Value& record);

} // namespace workpieces
