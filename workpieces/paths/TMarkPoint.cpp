#include "workpieces/paths/TMarkPoint.h"

#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"
#include "workpieces/paths/RecordMembers.h"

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
    idx = RecordMembers::integer(json["idx"]);
    gantryPnt = DataHandle::JsonArr2Pt(json["gantryPnt"]);
    selfRotate = RecordMembers::number(json["selfRotate"]);
    push = RecordMembers::number(json["push"]);
    pitch = RecordMembers::number(json["pitch"]);
    return true;
}
