#pragma once

#include <memory>

// Internal: frees a model object that its owner created as this very class
// (model classes have no virtual destructor, by design of the shape layer).
namespace ModelOwnership {

template <class Object>
void destroy(Object* object)
{
    std::default_delete<Object>()(object);
}

} // namespace ModelOwnership
