#pragma once

#include <json/value.h>

#include <cmath>

// Numbers of JSON records: a non-finite value is never written (jsoncpp
// would write 1e+9999 and then refuse to parse the document); it becomes null.
namespace JsonNumber {

inline Json::Value toJson(double value)
{
    return std::isfinite(value) ? Json::Value(value) : Json::Value(Json::nullValue);
}

// True when json holds a finite number, stored in value.
inline bool read(const Json::Value& json, double& value)
{
    if (!json.isNumeric())
        return false;
    const double number = json.asDouble();
    if (!std::isfinite(number))
        return false;
    value = number;
    return true;
}

} // namespace JsonNumber
