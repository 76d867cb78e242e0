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
    if (!json.isObject())
        return false;
    locEuler = LocEuler();
    locEuler.FromJson(json["locEuler"]);
    idx = RecordMembers::OrDefault::integer(json["idx"]);
    gantryPnt = DataHandle::JsonArr2Pt(json["gantryPnt"]);
    selfRotate = RecordMembers::OrDefault::number(json["selfRotate"]);
    push = RecordMembers::OrDefault::number(json["push"]);
    pitch = RecordMembers::OrDefault::number(json["pitch"]);
    return true;
}
