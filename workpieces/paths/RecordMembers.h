#pragma once

#include <json/value.h>

#include <climits>
#include <cmath>
#include <string>

#include "bravix/JsonNumber.h"

// Members of the path and seam-data records. A missing member reads as
// jsoncpp's conversion of null (0, 0.0, false, empty text); so does a member
// of the wrong type, so that a damaged record never aborts a project load
// halfway through an object.
namespace RecordMembers {

inline double number(const Json::Value& member)
{
    double value = 0.0;
    JsonNumber::read(member, value);
    return value;
}

// A number truncated toward zero; 0 when it is no int.
inline int integer(const Json::Value& member)
{
    const double value = std::trunc(number(member));
    return value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX) ? static_cast<int>(value) : 0;
}

inline bool flag(const Json::Value& member)
{
    return member.isBool() ? member.asBool() : number(member) != 0.0;
}

inline std::string text(const Json::Value& member)
{
    return member.isString() ? member.asString() : std::string();
}

} // namespace RecordMembers
