/*
 * Implements the camera's search path: copying, its own JSON record, and the poses to show. The
 * record holds poses and states but no seam curve, so a loaded path shows its stored poses, while
 * a path with a curve generates them and moves them with the workpiece. Reading goes through
 * readRecord, which reports damage by throwing.
 */
#include "workpieces/paths/TCameraPath.h"

#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"
#include "bravix/gpHandle.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/PathRecordLists.h"

using namespace workpieces;

TCameraPath::TCameraPath()
{
    searchType = "3dCamSearch";
    searchHeight = 100.0;
}

void TCameraPath::assign(TSearchPath* other)
{
    TSearchPath::assign(other);
    if (auto* camera = dynamic_cast<TCameraPath*>(other))
        cameraState = camera->cameraState;
}

// Calls the work-path copy directly and skips the search-path one, which is why the search type
// stays. clone() gets this overload too, since it passes a TCameraPath pointer.
void TCameraPath::assign(TCameraPath* other)
{
    if (other == nullptr)
        return;
    TWorkPath::assign(other);
    searchHeight = other->searchHeight;
    cameraState = other->cameraState;
}

TCameraPath* TCameraPath::clone()
{
    OwnedPath<TCameraPath> copy(new TCameraPath());
    copy->assign(this);
    return copy.release();
}

bool TCameraPath::isCameraRecord(const Json::Value& json)
{
    // ToJson writes this member for every camera path, and readSearchPath picks the class to
    // create by it, so the key must stay the same in writer, reader and this test.
    return json.isObject() && json.isMember("CameraTCP");
}

std::vector<LocEuler> TCameraPath::getViewPts()
{
    // A loaded camera path has no seam curve to generate from: its stored
    // poses are what it shows.
    if (weld_curve.getCurve().IsNull())
        return pulledBackViewPts(workPts);

    std::vector<LocEuler> poses = GeneCurOrgPts();
    if (poses.empty())
        return poses;
    const gp_Trsf placement = model.IsNull() ? gp_Trsf() : model->Transformation();
    // Undoes the initial placement, then applies the current one. If initTrsf shifts by 10 along X
    // and the model now stands at 25, motion shifts by 15, and a pose at 12 shows at 27.
    const gp_Trsf motion = placement * initTrsf.Inverted();
    for (LocEuler& pose : poses) {
        pose.loc.Transform(motion);
        gp_Pnt position;
        // Only the angles are taken from this product. The point was already moved above, and the
        // position returned here is discarded. The old angles are used up in the product before
        // the new ones overwrite them.
        gpHandle::TrsfToEuler(motion * gpHandle::EulerToRotateTrsf(pose.euler), position, pose.euler);
    }
    return pulledBackViewPts(std::move(poses));
}

void TCameraPath::ToJson(Json::Value& json)
{
    TShape::ToJson(json);
    json["workPts"] = PathRecordLists::posesToJson(workPts);
    json["workPtsOrg"] = PathRecordLists::posesToJson(initPts);
    json["searchType"] = searchType;
    json["searchHeight"] = JsonNumber::toJson(searchHeight);
    json["CameraTCP"] = cameraState.toJson();
    json["PathState"] = PathRecordLists::statesToJson(PathState);
    json["BeginState"] = PathRecordLists::statesToJson(BeginState);
    json["EndState"] = PathRecordLists::statesToJson(EndState);
    json["moveState"] = PathRecordLists::statesToJson(moveState);
}

bool TCameraPath::FromJson(const Json::Value& json)
{
    // The lambda fills the path it is handed, not this one by name, so readRecord must touch only
    // its own object.
    return json.isObject()
        && bravix::RecordMembers::readWhole(*this, [&json](TCameraPath& path) { path.readRecord(json); });
}

void TCameraPath::readRecord(const Json::Value& json)
{
    TShape::FromJson(json);
    workPts = PathRecordLists::posesFromJson(json["workPts"]);
    initPts = PathRecordLists::posesFromJson(json["workPtsOrg"]);
    searchType = bravix::RecordMembers::OrDefault::text(json["searchType"]);
    searchHeight = bravix::RecordMembers::OrDefault::number(json["searchHeight"]);
    // Starts from a default state so that nothing of the former camera state can remain under the
    // one read.
    cameraState = TGrpState();
    if (!cameraState.fromJson(json["CameraTCP"]))
        throw bravix::RecordMembers::RecordError("camera path record: \"CameraTCP\" does not read");
    // Unlike the pose lists above, which are replaced, the four state lists are added behind
    // whatever the path already holds.
    PathRecordLists::appendStates(json["PathState"], PathState);
    PathRecordLists::appendStates(json["BeginState"], BeginState);
    PathRecordLists::appendStates(json["EndState"], EndState);
    PathRecordLists::appendStates(json["moveState"], moveState);
}
