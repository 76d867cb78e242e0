#include "workpieces/paths/TMarkPoint.h"

#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"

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
    locEuler = LocEuler();
    locEuler.FromJson(json["locEuler"]);
    idx = json["idx"].asInt();
    gantryPnt = DataHandle::JsonArr2Pt(json["gantryPnt"]);
    selfRotate = json["selfRotate"].asDouble();
    push = json["push"].asDouble();
    pitch = json["pitch"].asDouble();
    return true;
}
