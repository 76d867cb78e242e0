/*
 * Keeps the welding settings of a seam path and sorts its seam into a shape class by length or
 * radius. Copying, writing and reading leave the geometry to TWorkPath and handle the members
 * added here beside it. A tolerance given as a level or in a record enters through
 * setMaxSmoothness, which keeps the stored one positive. The shape class is worked out on the
 * first request and then travels with copies and records.
 */
#include "workpieces/paths/TWeldPath.h"

#include <climits>
#include <cmath>

#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"

namespace {

// Seams up to this length (as getLength(0.1) measures it) are wrapped around
// a short edge rather than welded as a line.
constexpr double kWrapMaxLength = 30.0;
// Curved seams of a smaller radius are corners, the others arcs.
constexpr double kCornerMaxRadius = 50.0;

} // namespace

TWeldPath::TWeldPath() = default;

void TWeldPath::setChannelPort(int port)
{
    channelPort = port;
}

int TWeldPath::getChannelPort() const
{
    return channelPort;
}

double TWeldPath::getWireLen() const
{
    return wireLen;
}

void TWeldPath::setWireLen(double length)
{
    wireLen = length;
}

void TWeldPath::assign(TWeldPath* other)
{
    if (other == nullptr)
        return;
    TWorkPath::assign(other);
    runWeldMode = other->runWeldMode;
    channelPort = other->channelPort;
    wireLen = other->wireLen;
    edgeType = other->edgeType;
    maxSmoothness = other->maxSmoothness;
}

void TWeldPath::setMaxSmoothness(double tolerance)
{
    if (std::isfinite(tolerance) && tolerance > 0.0)
        maxSmoothness = tolerance;
}

void TWeldPath::SetSmoothness(double s)
{
    // Level 8 gives 0.025, the initial tolerance. Level 0 gives infinity and level -4 gives -0.05,
    // and both leave the old tolerance in place.
    setMaxSmoothness(0.2 / s);
}

int TWeldPath::getSmoothness() const
{
    const double level = std::round(0.2 / maxSmoothness);
    // A tiny tolerance makes the level too large for an int, and converting it would be undefined,
    // so it stops at INT_MAX.
    if (!(level < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(level);
}

std::string TWeldPath::getEdgeType()
{
    if (!edgeType.empty())
        return edgeType;
    // Nothing is cached here, so a call made once the curve is there still classifies the seam.
    if (weld_curve.getCurve().IsNull())
        return edgeType;
    if (weld_curve.isLine()) {
        const double length = weld_curve.getLength(0.1);
        edgeType = length <= kWrapMaxLength ? "wrap" : "line";
    } else {
        edgeType = weld_curve.getArcRadius() < kCornerMaxRadius ? "corner" : "arc";
    }
    return edgeType;
}

void TWeldPath::ToJson(Json::Value& json)
{
    TWorkPath::ToJson(json);
    json["channelPort"] = channelPort;
    json["maxSmoothness"] = JsonNumber::toJson(maxSmoothness);
    json["runWeldMode"] = runWeldMode;
    json["wireLen"] = JsonNumber::toJson(wireLen);
    // The cached text is written as it stands, so a seam that was never classified writes an empty
    // one.
    json["edgeType"] = edgeType;
}

bool TWeldPath::FromJson(const Json::Value& json)
{
    return json.isObject()
        && bravix::RecordMembers::readWhole(*this, [&json](TWeldPath& path) { path.readRecord(json); });
}

void TWeldPath::readRecord(const Json::Value& json)
{
    channelPort = bravix::RecordMembers::OrDefault::integer(json["channelPort"]);
    // Going through the setter, a value that is zero, negative or not finite leaves the tolerance
    // already held.
    setMaxSmoothness(bravix::RecordMembers::OrDefault::number(json["maxSmoothness"]));
    runWeldMode = bravix::RecordMembers::OrDefault::integer(json["runWeldMode"]);
    wireLen = bravix::RecordMembers::OrDefault::number(json["wireLen"]);
    edgeType = bravix::RecordMembers::OrDefault::text(json["edgeType"]);
    TWorkPath::readRecord(json);
}
