#pragma once

#include <Standard_Failure.hxx>
#include <json/value.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "bravix/JsonNumber.h"

// Readers of the members of JSON records, in the two policies the records
// use. Both read a missing (null) member as jsoncpp's conversion of null
// (0, 0.0, false, empty text); they differ for a member that is there but of
// another type or out of range:
// - OrDefault reads it as a missing one, so that a damaged scalar never
//   aborts a project load halfway through an object;
// - OrThrow throws RecordError, so that the reader refuses the whole record.
namespace bravix::RecordMembers {

struct RecordError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

namespace OrDefault {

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

} // namespace OrDefault

namespace OrThrow {

// what names the member in the error ("display shape record: \"data\"").
inline std::string text(const Json::Value& member, const std::string& what)
{
    if (member.isNull())
        return std::string();
    if (!member.isString())
        throw RecordError(what + " is not a string");
    return member.asString();
}

// A finite number in [low, high].
inline double number(const Json::Value& member, const std::string& what, double low, double high)
{
    if (member.isNull())
        return 0.0;
    double value = 0.0;
    if (!JsonNumber::read(member, value) || !(value >= low && value <= high))
        throw RecordError(what + " is out of range");
    return value;
}

} // namespace OrThrow

// Reads a record into a copy of target with read(copy), which throws at the
// first fault, and keeps the copy only when the whole record was read: a
// damaged record leaves target as it was. False for a damaged record
// (RecordError, jsoncpp's type errors and the kernel's failures).
template <class Record, class Read>
bool readWhole(Record& target, Read read)
{
    Record copy(target);
    try {
        read(copy);
    } catch (const std::exception&) {
        return false;
    } catch (const Standard_Failure&) {
        return false;
    }
    target = copy;
    return true;
}

} // namespace bravix::RecordMembers
