/*
 * Stores, restores, copies, reverses and moves a path: its pose lists, robot states, seam curves
 * and faces. A record carries the uncut curve and the end lengths, and reading rebuilds the
 * trimmed curve from them. The placement in initTrsf ties the stored poses to the model, so
 * whatever moves or copies the poses must keep it in step. The pose line is a display built from
 * the poses; it does not follow them by itself and has to be generated again.
 */
#include "workpieces/paths/TWorkPath.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/gpHandle.h"
#include "workpieces/paths/PathRecordLists.h"

using namespace workpieces;

namespace {

// A null face stays null: the kernel refuses to move it, which would leave
// the path half moved.
TopoDS_Face movedFace(const TopoDS_Face& face, const gp_Trsf& t)
{
    if (face.IsNull())
        return face;
    // The last argument makes the kernel copy the geometry, so the moved face does not share its
    // surface with the face handed in.
    return TopoDS::Face(BRepBuilderAPI_Transform(face, t, Standard_True).Shape());
}

} // namespace

// The display shape exists from the start, empty and with an identifier of its own, so the other
// methods use it without a null test.
TWorkPath::TWorkPath() : poseLineShape(new TViewShape(TopoDS_Shape(), TUuid::createUuid())) { }

std::vector<opencascade::handle<TViewShape>> TWorkPath::Shapes()
{
    return {poseLineShape};
}

// The model, the faces, the base vector, the point step and the trimmed curve are not written
// here, so a path that was read needs setModel or init before it can generate poses.
void TWorkPath::ToJson(Json::Value& json)
{
    TShape::ToJson(json);
    json["workPts"] = PathRecordLists::posesToJson(workPts);
    json["initPts"] = PathRecordLists::posesToJson(initPts);
    json["AdjWeldTwoFaceAngle"] = JsonNumber::toJson(AdjWeldTwoFaceAngle);
    json["PathState"] = PathRecordLists::statesToJson(PathState);
    json["BeginState"] = PathRecordLists::statesToJson(BeginState);
    json["EndState"] = PathRecordLists::statesToJson(EndState);
    json["moveState"] = PathRecordLists::statesToJson(moveState);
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
    return json.isObject()
        && bravix::RecordMembers::readWhole(*this, [&json](TWorkPath& path) { path.readRecord(json); });
}

// Members are overwritten one after another, so an exception leaves this path half read; call it
// only on an object that can then be thrown away. The base part must be read by name through
// TShape, as FromJson is overridden here.
void TWorkPath::readRecord(const Json::Value& json)
{
    TShape::FromJson(json);
    workPts = PathRecordLists::posesFromJson(json["workPts"]);
    initPts = PathRecordLists::posesFromJson(json["initPts"]);
    AdjWeldTwoFaceAngle = bravix::RecordMembers::OrDefault::number(json["AdjWeldTwoFaceAngle"]);
    PathRecordLists::appendStates(json["PathState"], PathState);
    PathRecordLists::appendStates(json["BeginState"], BeginState);
    PathRecordLists::appendStates(json["EndState"], EndState);
    PathRecordLists::appendStates(json["moveState"], moveState);
    if (!weld_curve.read(json["weld_curve"]))
        throw bravix::RecordMembers::RecordError("path record: \"weld_curve\" does not read");
    DataHandle::JsonArrToTrsf(json["initTrsf"], initTrsf);
    selfRot = bravix::RecordMembers::OrDefault::number(json["selfRot"]);
    pitchAngle = bravix::RecordMembers::OrDefault::number(json["pitchAngle"]);
    pushAngle = bravix::RecordMembers::OrDefault::number(json["pushAngle"]);
    startPush = bravix::RecordMembers::OrDefault::number(json["startPush"]);
    endPush = bravix::RecordMembers::OrDefault::number(json["endPush"]);
    safeBackDist = bravix::RecordMembers::OrDefault::number(json["safeBackDist"]);
    safeHeight = bravix::RecordMembers::OrDefault::number(json["safeHeight"]);
    distToStart = bravix::RecordMembers::OrDefault::number(json["distToStart"]);
    distToEnd = bravix::RecordMembers::OrDefault::number(json["distToEnd"]);
    const Json::Value& names = json["armNames"];
    if (names.isArray()) {
        // Names are added behind those already held: a path with one name that reads two ends up
        // with three.
        for (const Json::Value& arm : names)
            armNames.push_back(bravix::RecordMembers::OrDefault::text(arm));
    }
    // This has to follow the reading of both end lengths, because trimmedCurve takes its cuts from
    // them.
    if (!weld_curve.getCurve().IsNull())
        newCurve = trimmedCurve(1e-6);
    // Choice 0 draws the arrows green, whereas a newly made path starts with 4, a dark grey.
    poseLineColor = 0;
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
    // Only the handle is copied, so both paths refer to the same model.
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
    // getWorkPtsOrg moves poses by the model's placement times the inverse of initTrsf. That
    // motion is therefore the identity right after copying, until the model moves again.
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
    // Comes last because the arrows are drawn from the poses and the colour set above.
    GenePoseLineViewShape();
}

void TWorkPath::reverseDir()
{
    std::reverse(initPts.begin(), initPts.end());
    std::reverse(workPts.begin(), workPts.end());
    // The point serves as a triple of angles, rx = 0, ry = 0 and rz = pi, which is a half turn
    // about Z.
    const gp_Pnt halfTurn(0.0, 0.0, M_PI);
    for (std::vector<LocEuler>* poses : {&initPts, &workPts}) {
        for (LocEuler& pose : *poses)
            pose.euler = gpHandle::eulerFromPose(halfTurn, pose.euler);
    }
    if (!weld_curve.getCurve().IsNull())
        weld_curve.reverse();
    // The arrows built earlier still show the old direction, so they are hidden until
    // GenePoseLineViewShape builds new ones.
    poseLineShape->SetVisible(false);
    Update();
}

// Supplies the poses GenePoseLineViewShape draws; being virtual, it lets a derived class show
// others.
std::vector<LocEuler> TWorkPath::getViewPts()
{
    return workPts;
}

void TWorkPath::copySafePointParam(TWorkPath* other)
{
    if (other == nullptr)
        return;
    safeBackDist = other->safeBackDist;
    safeHeight = other->safeHeight;
}

void TWorkPath::transformedBy(gp_Trsf t)
{
    poseLineShape->transformBy(t);
}

void TWorkPath::TransformedByRemap(gp_Trsf t)
{
    // A vector takes only the rotation and scale of t; its translation has no effect.
    baseVec.Transform(t);
    for (TopoDS_Face& face : crossFaces)
        face = movedFace(face, t);
    for (TopoDS_Face& face : adjFaces)
        face = movedFace(face, t);
    // Moving poses and placement together keeps getWorkPtsOrg's result unchanged. With shifts
    // along one axis, take a pose at 5, initTrsf 100 and the model at 130: the result is 5 + 30 =
    // 35. After t = 20 the pose is at 25 and initTrsf is 120, giving 25 + 10 = 35.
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
    // Negative lengths count as zero, so the curve is cut but never extended. On a seam 100 long,
    // lengths of 70 and 50 put the cuts at 70 and 50, and the piece from 50 to 70 remains. The
    // callers test for a null curve first.
    const double u1 = weld_curve.paramToStart(std::max(distToStart, 0.0));
    const double u2 = weld_curve.paramToEnd(std::max(distToEnd, 0.0));
    // Sorted, so that end lengths that overlap never turn the curve round.
    return TGeoCurve(ShapeHandle::getTrimedCurve(weld_curve.getCurve(), std::min(u1, u2), std::max(u1, u2), tol));
}
