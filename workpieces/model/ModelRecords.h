#pragma once

#include <json/value.h>

#include <vector>

// Internal: lists of records in the project document.
namespace ModelRecords {

// The records of the model objects (their virtual ToJson), in order; null
// for an empty list.
template <class Object>
Json::Value recordsOf(const std::vector<Object*>& objects)
{
    Json::Value list;
    for (Object* object : objects) {
        Json::Value record;
        object->ToJson(record);
        list.append(record);
    }
    return list;
}

// The elements of an array; none for any other value.
inline const Json::Value& elementsOf(const Json::Value& value)
{
    static const Json::Value none(Json::arrayValue);
    return value.isArray() ? value : none;
}

} // namespace ModelRecords
