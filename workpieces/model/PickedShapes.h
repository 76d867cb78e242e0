#pragma once

#include <Standard_Handle.hxx>

#include <algorithm>
#include <vector>

#include "shapes/TViewShape.h"

// Internal: what a pick in the view reaches in the display-shape tree.
namespace PickedShapes {

// The picked shape, then its parents that are display shapes, up to the
// first one without such a parent; empty for a null pick.
inline std::vector<TViewShape*> selfAndParents(const opencascade::handle<TViewShape>& picked)
{
    std::vector<TViewShape*> chain;
    for (TViewShape* shape = picked.get(); shape != nullptr; shape = dynamic_cast<TViewShape*>(shape->Parent()))
        chain.push_back(shape);
    return chain;
}

// The first shape of the chain whose identifier is id, or chain.end().
inline std::vector<TViewShape*>::const_iterator findId(const std::vector<TViewShape*>& chain, const TUuid& id)
{
    return std::find_if(chain.begin(), chain.end(), [&id](const TViewShape* shape) { return shape->getId() == id; });
}

} // namespace PickedShapes
