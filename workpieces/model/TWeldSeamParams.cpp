// The default weld parameters of a seam: a flat object with angles in
// degrees, saved to the configured file and applied back by the host.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iostream>

#include "bravix/CADFileConfig.h"
#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"
#include "common/NameConstants.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;

double radians(const Json::Value& degreesMember)
{
    return bravix::RecordMembers::OrDefault::number(degreesMember) * kRadiansPerDegree;
}

// An angle in degrees, written as a number that converts back to exactly
// these radians where one does (the product or one of its neighbours; the
// product alone may miss by an ulp): defaults applied and written again give
// the same object.
Json::Value degrees(double angle)
{
    const double product = angle * kDegreesPerRadian;
    double up = std::clamp(product, -DBL_MAX, DBL_MAX);
    double down = up;
    for (int step = 0; step < 4; ++step) {
        if (up * kRadiansPerDegree == angle)
            return JsonNumber::toJson(up);
        if (down * kRadiansPerDegree == angle)
            return JsonNumber::toJson(down);
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
    }
    return JsonNumber::toJson(product);
}

// The number a search type is written as; every type without a number of
// its own (linear, camera, turning ...) is 3.
int searchTypeNumber(const std::string& type)
{
    if (type == "backSearch")
        return 0;
    if (type == "4ptsSearch")
        return 1;
    if (type == "ArcSearch")
        return 2;
    return 3;
}

std::string searchTypeOfNumber(int number)
{
    switch (number) {
    case 0:
        return "backSearch";
    case 1:
        return "4ptsSearch";
    case 2:
        return "ArcSearch";
    default:
        return "LinearSearch";
    }
}

// A map entry in degrees; 0 for an axis the map does not hold (the map is
// not changed).
Json::Value axisDegrees(const TMapState& state, const std::string& axis)
{
    return degrees(state.contain(axis) ? state[axis] : 0.0);
}

void writeWeldAngles(Json::Value& v, TWorkPath& pitchSource, TWorkPath& others)
{
    v["pitchAngle"] = degrees(pitchSource.getPitchOpt());
    v["startPush"] = degrees(others.getStartPush());
    v["endPush"] = degrees(others.getEndPush());
    v["selfRotate"] = degrees(others.getSelfRotate());
}

} // namespace

void TWeldSeam::GetDefaultWeldParam(Json::Value& v)
{
    v = Json::Value(Json::objectValue);
    // A series weld without sections has no path of its own: its settings
    // are written as a new weld path has them.
    TWeldPath fallback;
    TWeldPath& path = getWeldPath() != nullptr ? *getWeldPath() : fallback;
    TWeldPath& own = weldPath != nullptr ? *weldPath : fallback;

    v["weldWireLen"] = JsonNumber::toJson(path.getWireLen());
    v["distToStart"] = JsonNumber::toJson(path.getDistToStart());
    v["distToEnd"] = JsonNumber::toJson(path.getDistToEnd());
    v["safeBackDist"] = JsonNumber::toJson(path.getSafeBackDist());
    // A tolerance coarser than level 1 is written as level 1, the coarsest
    // level a seam can be given.
    v["smoothness"] = std::max(path.getSmoothness(), 1);
    v["channelPort"] = path.getChannelPort();
    if (manualFlags[ManualRYRZ]) {
        v["ManualRYRZ"] = true;
        v["benchRY"] = axisDegrees(benchState, G_AxisY1);
        v["benchRZ"] = axisDegrees(benchState, G_AxisZ1);
    }
    v["poseType"] = poseType;
    if (seriesData != nullptr) {
        v["cornerChangeDist"] = JsonNumber::toJson(seriesData->getCornerChangeDist());
        v["cornerRadius"] = JsonNumber::toJson(seriesData->getTurnRadius());
        v["pushAngle"] = degrees(seriesData->getCombinePath()->getPushOpt());
        if (seriesData->getWeldPathCount() > 0)
            v["distToEnd"] = JsonNumber::toJson(seriesData->getWeldPaths().back()->getDistToEnd());
    } else {
        v["pushAngle"] = degrees(own.getPushOpt());
    }
    if (manualFlags[ManualWeld]) {
        v["TManualWeld"] = true;
        if (seriesData != nullptr)
            writeWeldAngles(v, *seriesData->getCombinePath(), *seriesData->getCombinePath());
        else
            writeWeldAngles(v, own, path);
    }
    if (manualFlags[ManualSearch]) {
        v["TManualSearch"] = true;
        v["searchHeight"] = JsonNumber::toJson(
            searchPath1 != nullptr ? searchPath1->getSearchHeight() : TSearchPath().getSearchHeight());
        v["searchStartParam"] = JsonNumber::toJson(searchStartParam);
        v["searchEndParam"] = JsonNumber::toJson(searchEndParam);
        v["AssistSearchStartParam"] = JsonNumber::toJson(assistSearchStartParam);
        v["AssistSearchEndParam"] = JsonNumber::toJson(assistSearchEndParam);
        v["LinearSearchPush"] = JsonNumber::toJson(LinearSearchPush);
        v["LinearSearchSelf"] = JsonNumber::toJson(LinearSearchSelf);
        v["LinearSearchPitch"] = JsonNumber::toJson(LinearSearchPitch);
        v["ScanType"] = ScanType;
        v["LinearSearchBackDist"] = JsonNumber::toJson(LinearSearchBackDist);
        v["searchType"] = searchTypeNumber(searchType);
    }
    const std::string& file = G_CADFileConfig.weldParamFile;
    if (!DataHandle::SaveJson(v, file))
        std::cout << ModelTexts::WeldParamSaveFailed << file << std::endl;
}

void TWeldSeam::SetDefaultWeldParam(const Json::Value& v)
{
    // Anything but an object (or null, read as an empty one) has no keys.
    if (!v.isObject() && !v.isNull())
        return;
    if (TWeldPath* path = getWeldPath()) {
        path->setWireLen(bravix::RecordMembers::OrDefault::number(v["weldWireLen"]));
        path->setDistToStart(bravix::RecordMembers::OrDefault::number(v["distToStart"]));
        path->setSafeBackDist(bravix::RecordMembers::OrDefault::number(v["safeBackDist"]));
        // The level is a whole number: a fractional one is taken to the
        // nearest level, and a level below 1 (or a missing one) keeps the
        // tolerance, so that what was written applies to what it writes.
        const double level = std::round(bravix::RecordMembers::OrDefault::number(v["smoothness"]));
        if (level >= 1.0)
            path->SetSmoothness(std::min(level, static_cast<double>(INT_MAX)));
        path->setChannelPort(bravix::RecordMembers::OrDefault::integer(v["channelPort"]));
        // The end trim belongs to the section at the seam's end.
        TWeldPath* last = seriesData != nullptr ? seriesData->getWeldPaths().back() : path;
        last->setDistToEnd(bravix::RecordMembers::OrDefault::number(v["distToEnd"]));
    }
    if (bravix::RecordMembers::OrDefault::flag(v["ManualRYRZ"])) {
        manualFlags[ManualRYRZ] = true;
        benchState[G_AxisY1] = radians(v["benchRY"]);
        benchState[G_AxisZ1] = radians(v["benchRZ"]);
    }
    if (!v["poseType"].isNull())
        setPoseType(bravix::RecordMembers::OrDefault::integer(v["poseType"]));
    TWorkPath* angles = seriesData != nullptr ? seriesData->getCombinePath() : weldPath;
    if (angles != nullptr)
        angles->setPushOpt(radians(v["pushAngle"]));
    if (seriesData != nullptr && bravix::RecordMembers::OrDefault::number(v["cornerChangeDist"]) > 0.1) {
        seriesData->setCornerChangeDist(bravix::RecordMembers::OrDefault::number(v["cornerChangeDist"]));
        seriesData->setTurnRadius(bravix::RecordMembers::OrDefault::number(v["cornerRadius"]));
    }
    if (bravix::RecordMembers::OrDefault::flag(v["TManualWeld"])) {
        manualFlags[ManualWeld] = true;
        if (angles != nullptr) {
            angles->setPitchOpt(radians(v["pitchAngle"]));
            angles->setStartPush(radians(v["startPush"]));
            angles->setEndPush(radians(v["endPush"]));
            angles->setSelfRotate(radians(v["selfRotate"]));
        }
    }
    if (!bravix::RecordMembers::OrDefault::flag(v["TManualSearch"]))
        return;
    manualFlags[ManualSearch] = true;
    searchStartParam = bravix::RecordMembers::OrDefault::number(v["searchStartParam"]);
    searchEndParam = bravix::RecordMembers::OrDefault::number(v["searchEndParam"]);
    assistSearchStartParam = bravix::RecordMembers::OrDefault::number(v["AssistSearchStartParam"]);
    assistSearchEndParam = bravix::RecordMembers::OrDefault::number(v["AssistSearchEndParam"]);
    LinearSearchPush = bravix::RecordMembers::OrDefault::number(v["LinearSearchPush"]);
    LinearSearchSelf = bravix::RecordMembers::OrDefault::number(v["LinearSearchSelf"]);
    LinearSearchPitch = bravix::RecordMembers::OrDefault::number(v["LinearSearchPitch"]);
    ScanType = bravix::RecordMembers::OrDefault::integer(v["ScanType"]);
    LinearSearchBackDist = bravix::RecordMembers::OrDefault::number(v["LinearSearchBackDist"]);
    for (TSearchPath** slot : {&searchPath1, &searchPath2}) {
        if (*slot == nullptr) {
            *slot = new TSearchPath();
            (*slot)->CopyObserver(this);
            (*slot)->getArmNames() = armNames;
        }
        (*slot)->setSearchHeight(bravix::RecordMembers::OrDefault::number(v["searchHeight"]));
    }
    // A camera search stays one: its path holds a camera record.
    if (dynamic_cast<TCameraPath*>(searchPath1) == nullptr)
        searchType = searchTypeOfNumber(bravix::RecordMembers::OrDefault::integer(v["searchType"]));
    else
        searchType = "3dCamSearch";
}
