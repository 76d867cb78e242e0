/*
 * Extends the work path with a search height and type in copying and JSON, and derives the poses
 * to display from the stored ones. getViewPts hands a copy of workPts to pulledBackViewPts, so the
 * stored poses stay as they are.
 */
#include "workpieces/paths/TSearchPath.h"

#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"
#include "bravix/gpHandle.h"
#include "workpieces/paths/PathOwnership.h"

using namespace workpieces;

namespace {

// The pose line of a search stands back from the seam by this much, so that
// the sensor's poses do not hide the weld's.
constexpr double kViewPullBack = 15.0;

} // namespace

TSearchPath::TSearchPath() = default;

void TSearchPath::setSearchHeight(double height)
{
    searchHeight = height;
}

double TSearchPath::getSearchHeight() const
{
    return searchHeight;
}

void TSearchPath::assign(TSearchPath* other)
{
    if (other == nullptr)
        return;
    TWorkPath::assign(other);
    searchHeight = other->searchHeight;
    searchType = other->searchType;
}

TSearchPath* TSearchPath::clone()
{
    // Held by an owner until release(), so the new path is freed if assign throws.
    OwnedPath<TSearchPath> copy(new TSearchPath());
    copy->assign(this);
    return copy.release();
}

void TSearchPath::geneWorkPtsOrg()
{
    TWorkPath::geneWorkPtsOrg();
}

std::vector<LocEuler> TSearchPath::getViewPts()
{
    return pulledBackViewPts(workPts);
}

std::vector<LocEuler> TSearchPath::pulledBackViewPts(std::vector<LocEuler> poses)
{
    for (LocEuler& pose : poses) {
        gp_Pnt position;
        // Replaces the angles with those read back from their own rotation; position is only a
        // required output and is dropped.
        gpHandle::TrsfToEuler(gpHandle::EulerToRotateTrsf(pose.euler), position, pose.euler);
        const gp_Vec toolAxis = gpHandle::Euler2Vec(pose.euler, gp_Pnt(0.0, 0.0, 0.0)).Normalized();
        // The axis has unit length, so the shift is 15: with axis (0, 0, -1) a pose at z 100 is
        // shown at z 115.
        pose.loc.Translate(-kViewPullBack * toolAxis);
    }
    return poses;
}

void TSearchPath::ToJson(Json::Value& json)
{
    TWorkPath::ToJson(json);
    json["searchHeight"] = JsonNumber::toJson(searchHeight);
    json["searchType"] = searchType;
}

bool TSearchPath::FromJson(const Json::Value& json)
{
    return json.isObject()
        && bravix::RecordMembers::readWhole(*this, [&json](TSearchPath& path) { path.readRecord(json); });
}

void TSearchPath::readRecord(const Json::Value& json)
{
    searchHeight = bravix::RecordMembers::OrDefault::number(json["searchHeight"]);
    searchType = bravix::RecordMembers::OrDefault::text(json["searchType"]);
    TWorkPath::readRecord(json);
}
