/*
 * Adds seven numbers to a weld path and carries them through construction, copying and JSON.
 * Copying, clearing, writing and reading a record each run a base class version first and then
 * handle the rest.
 */
#include "workpieces/paths/TMultiPath.h"

#include <climits>
#include <cmath>

#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"

namespace {

// The channel port stored as a number among the pass parameters, truncated
// toward zero; a value that is no port number leaves the port as it was.
int portFromParam(double value, int current)
{
    const double port = std::trunc(value);
    // A value outside the int range must not reach the cast, whose result would be undefined. NaN
    // fails both comparisons, so the negated test catches it too: 3.9 gives 3, 3e9 gives current.
    if (!(port >= static_cast<double>(INT_MIN) && port <= static_cast<double>(INT_MAX)))
        return current;
    return static_cast<int>(port);
}

} // namespace

TMultiPath::TMultiPath() = default;

TMultiPath::TMultiPath(Params p) : multiParam(p)
{
    // Taken from the array once, here; a later setMultiParam leaves both members alone.
    wireLen = p[5];
    channelPort = portFromParam(p[6], channelPort);
}

void TMultiPath::clear()
{
    TWorkPath::clear();
    BeginState.clear();
    EndState.clear();
}

void TMultiPath::assign(TWeldPath* other)
{
    TWeldPath::assign(other);
    if (auto* pass = dynamic_cast<TMultiPath*>(other))
        multiParam = pass->multiParam;
}

void TMultiPath::ToJson(Json::Value& json)
{
    TWeldPath::ToJson(json);
    Json::Value params(Json::arrayValue);
    for (double value : multiParam)
        params.append(JsonNumber::toJson(value));
    json["multiParam"] = params;
}

bool TMultiPath::FromJson(const Json::Value& json)
{
    return json.isObject()
        && bravix::RecordMembers::readWhole(*this, [&json](TMultiPath& pass) { pass.readRecord(json); });
}

void TMultiPath::readRecord(const Json::Value& json)
{
    TWeldPath::readRecord(json);
    const Json::Value& params = json["multiParam"];
    // Fills all seven elements whatever the list's length: [1, 2] gives 1, 2 and five zeros.
    for (std::size_t i = 0; i < multiParam.size(); ++i) {
        const Json::ArrayIndex index = static_cast<Json::ArrayIndex>(i);
        multiParam[i]
            = params.isArray() && index < params.size() ? bravix::RecordMembers::OrDefault::number(params[index]) : 0.0;
    }
}
