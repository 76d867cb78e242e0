#include "workpieces/paths/TWorkPath.h"

#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/gpHandle.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace {

// A missing or unreadable number reads as 0.
double numberOf(const Json::Value& json, const char* key)
{
    double v = 0.0;
    JsonNumber::read(json[key], v);
    return v;
}

Json::Value posesToJson(const std::vector<LocEuler>& poses)
{
    Json::Value list;  // an empty list is written as null
    for (const LocEuler& pose : poses)
        list.append(DataHandle::LocEulerToJson(pose));
    return list;
}

std::vector<LocEuler> posesFromJson(const Json::Value& list)
{
    std::vector<LocEuler> poses;
    if (!list.isArray())
        return poses;
    for (const Json::Value& item : list)
        poses.push_back(DataHandle::LocEulerFromJson(item));
    return poses;
}

Json::Value statesToJson(const std::vector<TGrpState>& states)
{
    Json::Value list;
    for (const TGrpState& state : states)
        list.append(state.toJson());
    return list;
}

void appendStates(const Json::Value& list, std::vector<TGrpState>& states)
{
    if (!list.isArray())
        return;
    for (const Json::Value& item : list) {
        TGrpState state;
        state.fromJson(item);
        states.push_back(state);
    }
}

TopoDS_Face movedFace(const TopoDS_Face& face, const gp_Trsf& t)
{
    return TopoDS::Face(BRepBuilderAPI_Transform(face, t, Standard_True).Shape());
}

}  // namespace

TWorkPath::TWorkPath() : poseLineShape(new TViewShape(TopoDS_Shape(), TUuid::createUuid())) {}

std::vector<opencascade::handle<TViewShape>> TWorkPath::Shapes() { return {poseLineShape}; }

void TWorkPath::ToJson(Json::Value& json)
{
    TShape::ToJson(json);
    json["workPts"] = posesToJson(workPts);
    json["initPts"] = posesToJson(initPts);
    json["AdjWeldTwoFaceAngle"] = JsonNumber::toJson(AdjWeldTwoFaceAngle);
    json["PathState"] = statesToJson(PathState);
    json["BeginState"] = statesToJson(BeginState);
    json["EndState"] = statesToJson(EndState);
    json["moveState"] = statesToJson(moveState);
    json["weld_curve"] = weld_curve.ToJson();
    json["initTrsf"] = DataHandle::TrsfToJsonArr(initTrsf);
    json["selfRot"] = JsonNumber::toJson(selfRot);
    json["pitchAngle"] = JsonNumber::toJson(pitchAngle);
    json["pushAngle"] = JsonNumber::toJson(pushAngle);
    json["startPush"] = JsonNumber::toJson(startPush);
    json["endPush"] = JsonNumber::toJson(endPush);
    json["safeBackDist"] = JsonNumber::toJson(safeBackDist);
    json["safeHeight"] = JsonNumber::toJson(safeHeight);
    json["distToStart"] = JsonNumber::toJson(distToStart);
    json["distToEnd"] = JsonNumber::toJson(distToEnd);
    if (!armNames.empty()) {
        Json::Value names(Json::arrayValue);
        for (const std::string& arm : armNames)
            names.append(arm);
        json["armNames"] = names;
    }
}

bool TWorkPath::FromJson(const Json::Value& json)
{
    if (!json.isObject())
        return false;
    TShape::FromJson(json);
    workPts = posesFromJson(json["workPts"]);
    initPts = posesFromJson(json["initPts"]);
    AdjWeldTwoFaceAngle = numberOf(json, "AdjWeldTwoFaceAngle");
    appendStates(json["PathState"], PathState);
    appendStates(json["BeginState"], BeginState);
    appendStates(json["EndState"], EndState);
    appendStates(json["moveState"], moveState);
    weld_curve.read(json["weld_curve"]);
    DataHandle::JsonArrToTrsf(json["initTrsf"], initTrsf);
    selfRot = numberOf(json, "selfRot");
    pitchAngle = numberOf(json, "pitchAngle");
    pushAngle = numberOf(json, "pushAngle");
    startPush = numberOf(json, "startPush");
    endPush = numberOf(json, "endPush");
    safeBackDist = numberOf(json, "safeBackDist");
    safeHeight = numberOf(json, "safeHeight");
    distToStart = numberOf(json, "distToStart");
    distToEnd = numberOf(json, "distToEnd");
    const Json::Value& names = json["armNames"];
    if (names.isArray()) {
        for (const Json::Value& arm : names)
            armNames.push_back(arm.isString() ? arm.asString() : std::string());
    }
    if (!weld_curve.getCurve().IsNull())
        newCurve = trimmedCurve(1e-6);
    poseLineColor = 0;
    return true;
}

void TWorkPath::clear()
{
    PathState.clear();
    workPts.clear();
    initPts.clear();
}

void TWorkPath::assign(TWorkPath* other)
{
    if (other == nullptr)
        return;
    TShape::assign(other);
    poseLineColor = other->poseLineColor;
    armNames = other->armNames;
    model = other->model;
    pointStep = other->pointStep;
    workPts = other->workPts;
    initPts = other->initPts;
    moveState = other->moveState;
    PathState = other->PathState;
    BeginState = other->BeginState;
    EndState = other->EndState;
    weld_curve = other->weld_curve.copy();
    newCurve = other->newCurve.copy();
    initTrsf = other->model.IsNull() ? gp_Trsf() : other->model->LocalTransformation();
    adjFaces = other->adjFaces;
    distToStart = other->distToStart;
    distToEnd = other->distToEnd;
    safeBackDist = other->safeBackDist;
    safeHeight = other->safeHeight;
    startPush = other->startPush;
    endPush = other->endPush;
    pushAngle = other->pushAngle;
    pitchAngle = other->pitchAngle;
    selfRot = other->selfRot;
    baseVec = other->baseVec;
    crossFaces = other->crossFaces;
    GenePoseLineViewShape();
}

void TWorkPath::reverseDir()
{
    std::reverse(initPts.begin(), initPts.end());
    std::reverse(workPts.begin(), workPts.end());
    const gp_Pnt halfTurn(0.0, 0.0, M_PI);
    for (std::vector<LocEuler>* poses : {&initPts, &workPts}) {
        for (LocEuler& pose : *poses)
            pose.euler = gpHandle::eulerFromPose(halfTurn, pose.euler);
    }
    if (!weld_curve.getCurve().IsNull())
        weld_curve.reverse();
    poseLineShape->SetVisible(false);
    Update();
}

std::vector<LocEuler> TWorkPath::getViewPts() { return workPts; }

void TWorkPath::copySafePointParam(TWorkPath* other)
{
    if (other == nullptr)
        return;
    safeBackDist = other->safeBackDist;
    safeHeight = other->safeHeight;
}

void TWorkPath::transformedBy(gp_Trsf t) { poseLineShape->transformBy(t); }

void TWorkPath::TransformedByRemap(gp_Trsf t)
{
    baseVec.Transform(t);
    for (TopoDS_Face& face : crossFaces)
        face = movedFace(face, t);
    for (TopoDS_Face& face : adjFaces)
        face = movedFace(face, t);
    initTrsf = t * initTrsf;
    newCurve.Transform(t);
    weld_curve.Transform(t);
    for (LocEuler& pose : workPts)
        pose.Transform(t);
    for (LocEuler& pose : initPts)
        pose.Transform(t);
}

TGeoCurve TWorkPath::trimmedCurve(double tol) const
{
    const double u1 = weld_curve.paramToStart(std::max(distToStart, 0.0));
    const double u2 = weld_curve.paramToEnd(std::max(distToEnd, 0.0));
    // Sorted, so that end lengths that overlap never turn the curve round.
    return TGeoCurve(ShapeHandle::getTrimedCurve(weld_curve.getCurve(), std::min(u1, u2), std::max(u1, u2), tol));
}
