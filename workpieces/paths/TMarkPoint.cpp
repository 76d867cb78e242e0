/*
 * Converts a mark to and from a flat JSON record; reading fills a temporary, which replaces the
 * mark only once the pose and the gantry point have both been read.
 */
#include "workpieces/paths/TMarkPoint.h"

#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"

Json::Value TMarkPoint::ToJson() const
{
    Json::Value json(Json::objectValue);
    json["locEuler"] = locEuler.ToJson();
    json["idx"] = idx;
    json["gantryPnt"] = DataHandle::PtToJsonArr(gantryPnt);
    json["selfRotate"] = JsonNumber::toJson(selfRotate);
    json["push"] = JsonNumber::toJson(push);
    json["pitch"] = JsonNumber::toJson(pitch);
    return json;
}

bool TMarkPoint::FromJson(const Json::Value& json)
{
    TMarkPoint read;
    // The object test comes first because JsonCpp does not allow a lookup by name on an array,
    // number or string.
    if (!json.isObject() || !read.locEuler.FromJson(json["locEuler"])
        || !DataHandle::readPoint(json["gantryPnt"], read.gantryPnt))
        return false;
    read.idx = bravix::RecordMembers::OrDefault::integer(json["idx"]);
    read.selfRotate = bravix::RecordMembers::OrDefault::number(json["selfRotate"]);
    read.push = bravix::RecordMembers::OrDefault::number(json["push"]);
    read.pitch = bravix::RecordMembers::OrDefault::number(json["pitch"]);
    *this = read;
    return true;
}
