// The weld record of the project file: TWeldSeam::ToJson and FromJson.
#include <memory>
#include <string>
#include <vector>

#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"
#include "bravix/gpHandle.h"
#include "workpieces/model/TMultiWeld.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/PathRecordLists.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using namespace workpieces;

namespace {

// The order is the index into manualFlags: ToJson and FromJson both pair key i with flag i. Moving
// an entry makes flags of saved files load into the wrong slot, and a changed count must be
// matched in both loops that run to 6.
const char* const kManualKeys[6]
    = {"ManualWeld", "ManualRYRZ", "ManualSearch", "ManualOthers", "ManualSearch_2", "ManualMarkPoint"};

bool isLinearSearch(const std::string& type)
{
    return type == "LinearSearch";
}

bool isCameraSearch(const std::string& type)
{
    return type == "3dCamSearch";
}

// These two types work with a second search path and a near curve. The answer decides whether
// writeSearchPaths writes null for a part that is absent and whether deriveValidity asks for poses
// on both paths.
bool hasAssistSearch(const std::string& type)
{
    return type == "4ptsSearch" || type == "ArcSearch";
}

// Whether the types of the record's plain members are those the writer
// gives them (a null member is a missing one).
bool membersHaveTheirTypes(const Json::Value& json)
{
    // FromJson calls asString on the name and the pairing identifiers after no more than a null
    // test, and jsoncpp raises an error there for an array or object. Rejecting such members here
    // stops that from happening when the seam is already half changed.
    for (const char* key : {"uuid", "weldname", "workpieceUuid", "pairWeldId", "connectedWeldId", "searchType"}) {
        if (!json[key].isNull() && !json[key].isString())
            return false;
    }
    for (const char* key : {"needWork", "remapValid"}) {
        if (!json[key].isNull() && !json[key].isBool())
            return false;
    }
    for (const char* key : kManualKeys) {
        if (!json[key].isNull() && !json[key].isBool())
            return false;
    }
    for (const char* key : {"WeldTemplate", "poseType", "weldLength"}) {
        if (!json[key].isNull() && !json[key].isNumeric())
            return false;
    }
    for (const char* key : {"beforeBenchList", "benchStateList"}) {
        if (!json[key].isNull() && !json[key].isArray())
            return false;
    }
    const Json::Value& bench = json["benchState"];
    if (bench.isNull())
        return true;
    if (!bench.isObject())
        return false;
    // Each axis is checked on its own: an axis value of 0.5 or null passes, while the text "0.5"
    // rejects the whole record.
    for (const std::string& axis : bench.getMemberNames()) {
        if (!bench[axis].isNull() && !bench[axis].isNumeric())
            return false;
    }
    return true;
}

// A placement member: identity stays in `trsf` when it is null; false when it
// holds something that is no placement.
bool readTrsf(const Json::Value& member, gp_Trsf& trsf)
{
    return member.isNull() || gpHandle::jsonArr2Trsf(member, trsf);
}

// A curve record whose curve text did not give a curve (a truncated text).
bool curveLost(const Json::Value& record, const TGeoCurve& curve)
{
    const Json::Value& text = record["data"];
    // An empty or missing text is a record that never had a curve, so it is no loss. Only a text
    // with content that still leaves the curve null counts.
    return text.isString() && !text.asString().empty() && curve.getCurve().IsNull();
}

// A path record whose seam curve did not read.
bool pathCurveLost(const Json::Value& record, TWorkPath& path)
{
    // The object test has to come first, because jsoncpp raises an error when a string or number
    // is indexed by key. A path record without weld_curve yields null here and so counts as not
    // lost.
    return record.isObject() && curveLost(record["weld_curve"], path.getOriCurve());
}

// The parts a record creates, read in full before the seam takes them.
struct ReadParts {
    OwnedPath<TSearchPath> searchPath1;
    OwnedPath<TSearchPath> searchPath2;
    // The unique_ptr members free what was already built when a later part fails to read. After
    // success replaceOwned takes the objects out with release, so ownership passes to the seam
    // exactly once.
    std::unique_ptr<TGeoCurve> nearCurve;
    std::unique_ptr<TWeldPointData> startPointData;
    std::unique_ptr<TWeldPointData> endPointData;
    std::unique_ptr<TSeriesWeldData> seriesData;
    gp_Trsf initTrsf;
    gp_Trsf stateTrsf;
    gp_Trsf benchTrsf;
    std::vector<TGrpState> beforeBenchList;
    std::vector<TGrpState> benchStateList;
};

// A sub-record is absent (null) or an object.
bool absentOrObject(const Json::Value& member)
{
    return member.isNull() || member.isObject();
}

// A null record succeeds and leaves out empty. FromJson then still calls replacePath with it,
// which removes the path the seam held before.
bool readSearchPath(const Json::Value& record, bool camera, OwnedPath<TSearchPath>& out)
{
    if (record.isNull())
        return true;
    if (!record.isObject())
        return false;
    // The record decides the class: a camera search's path is a camera path
    // unless its record is a work-path record (one with a seam curve).
    if (TCameraPath::isCameraRecord(record) || (camera && !record.isMember("weld_curve")))
        out.reset(new TCameraPath());
    else
        out.reset(new TSearchPath());
    // FromJson must run first, since the curve test looks at the path it filled. A camera path is
    // exempt from that test; for a plain search path a truncated curve text makes the read fail.
    return out->FromJson(record) && (dynamic_cast<TCameraPath*>(out.get()) != nullptr || !pathCurveLost(record, *out));
}

// Null succeeds with out left empty, so the caller must decide what absence means: FromJson drops
// the seam's end point data in that case but keeps its series data.
template <class Part>
bool readPart(const Json::Value& record, std::unique_ptr<Part>& out)
{
    if (record.isNull())
        return true;
    if (!record.isObject())
        return false;
    out.reset(new Part());
    return out->FromJson(record);
}

bool readNearCurve(const Json::Value& record, std::unique_ptr<TGeoCurve>& out)
{
    if (record.isNull())
        return true;
    if (!record.isObject())
        return false;
    out.reset(new TGeoCurve());
    // The read can succeed without yielding a curve, so the curve text is compared with the result
    // as well.
    return out->read(record) && !curveLost(record, *out);
}

// Reads everything that can fail; the seam is not touched.
bool readParts(const Json::Value& json, ReadParts& parts)
{
    // The search type is needed before the paths, as it helps choose the class of the first one.
    const std::string type = bravix::RecordMembers::OrDefault::text(json["searchType"]);
    const Json::Value& weld = json["weldPath"];
    if (!absentOrObject(weld))
        return false;
    if (weld.isObject()) {
        // The seam's own weld path is updated in place later, so the record is first tried on a
        // throwaway object. A record that does not read is refused here, with the seam's path
        // still as it was.
        TWeldPath probe;
        if (!probe.FromJson(weld) || pathCurveLost(weld, probe))
            return false;
    }
    // The second path is read with camera false whatever the search type, so it becomes a camera
    // path only if its own record is a camera record.
    if (!readSearchPath(json["searchPath1"], isCameraSearch(type), parts.searchPath1)
        || !readSearchPath(json["searchPath2"], false, parts.searchPath2)
        || !readNearCurve(json["nearCurve"], parts.nearCurve) || !readPart(json["startPointData"], parts.startPointData)
        || !readPart(json["endPointData"], parts.endPointData) || !readPart(json["seriesData"], parts.seriesData))
        return false;
    if (!readTrsf(json["init_trsf"], parts.initTrsf))
        return false;
    // appendStates reports a bad list by throwing, unlike the other readers. The catch turns that
    // into the same false result, and other exception types still pass through.
    try {
        PathRecordLists::appendStates(json["beforeBenchList"], parts.beforeBenchList);
        PathRecordLists::appendStates(json["benchStateList"], parts.benchStateList);
    } catch (const bravix::RecordMembers::RecordError&) {
        return false;
    }
    // A record without state_trsf takes init_trsf as its state placement, so init_trsf has to be
    // read before this copy. A missing bench_trsf stays the identity instead.
    parts.stateTrsf = parts.initTrsf;
    return readTrsf(json["state_trsf"], parts.stateTrsf) && readTrsf(json["bench_trsf"], parts.benchTrsf);
}

// The value of a number member when it holds one.
void readNumber(const Json::Value& member, double& value)
{
    JsonNumber::read(member, value);
}

// The old part is deleted even when source is empty; release then gives null, so an absent record
// clears the target. Callers that want to keep the old part must test source first.
template <class Part>
void replaceOwned(Part*& target, std::unique_ptr<Part>& source)
{
    delete target;
    target = source.release();
}

// Works like replaceOwned, but a path is disposed of through destroyWorkPath and not by a plain
// delete.
void replacePath(TSearchPath*& target, OwnedPath<TSearchPath>& source)
{
    destroyWorkPath(target);
    target = source.release();
}

} // namespace

void TWeldSeam::ToJson(Json::Value& json)
{
    TShape::ToJson(json);
    json["benchState"] = benchState.ToJson();
    json["weldname"] = name;
    json["needWork"] = needWork;
    json["WeldTemplate"] = WeldTemplate;
    // Values outside 0 to 3 are written as -1: 3 stays 3, while 4 becomes -1.
    json["poseType"] = poseType >= 0 && poseType <= 3 ? poseType : -1;
    json["beforeBenchList"] = PathRecordLists::statesToJson(beforeBenchList);
    json["benchStateList"] = PathRecordLists::statesToJson(benchStateList);
    json["workpieceUuid"] = workpieceUuid.to_string();
    // Stays null without a weld path. The key is still written, and FromJson, which acts on an
    // object only, then leaves the weld path of the reading seam alone.
    Json::Value weld;
    if (weldPath != nullptr)
        weldPath->ToJson(weld);
    json["weldPath"] = weld;
    // The pairing is kept while only the identifier is known (the pair lives
    // in another group, or was not found at load).
    if (pairWeld != nullptr)
        json["pairWeldId"] = pairWeld->Uuid().to_string();
    else if (!pairWeldId.isNull())
        json["pairWeldId"] = pairWeldId.to_string();
    json["connectedWeldId"] = connectedWeldId.to_string();
    writeSearchPaths(json);
    json["weldLength"] = JsonNumber::toJson(weldLength);
    json["init_trsf"] = gpHandle::trsf2jsonArr(init_trsf);
    json["state_trsf"] = gpHandle::trsf2jsonArr(state_trsf);
    json["bench_trsf"] = gpHandle::trsf2jsonArr(bench_trsf);
    json["uuid"] = uuid.to_string();
    json["remapValid"] = remapValid;
    // make_pair turns both key literals into const char*, which gives the two entries the one type
    // the braced list needs. An absent end is written as null, and reading that null removes the
    // end data.
    for (auto [key, end] :
        {std::make_pair("startPointData", startPointData), std::make_pair("endPointData", endPointData)}) {
        Json::Value record;
        if (end != nullptr)
            end->ToJson(record);
        json[key] = record;
    }
    // The cast makes each member a JSON boolean, as membersHaveTheirTypes demands; a number here
    // would make FromJson refuse the record.
    for (int i = 0; i < 6; ++i)
        json[kManualKeys[i]] = static_cast<bool>(manualFlags[i]);
    if (seriesData != nullptr) {
        Json::Value series;
        seriesData->ToJson(series);
        json["seriesData"] = series;
    }
    if (multiData != nullptr) {
        // A list even without passes, so that the weld reloads as multi-pass.
        Json::Value passes(Json::arrayValue);
        multiData->ToJson(passes);
        json["multiData"] = passes;
    }
}

// The search parameters belong to the seam but are stored inside the path records, so they are
// added after the path has written itself. Without a first path, its start and end parameters and
// the linear settings are not saved at all.
void TWeldSeam::writeSearchPaths(Json::Value& json) const
{
    if (searchPath1 != nullptr) {
        Json::Value record;
        searchPath1->ToJson(record);
        record["searchEndParam"] = JsonNumber::toJson(searchEndParam);
        record["searchStartParam"] = JsonNumber::toJson(searchStartParam);
        // The linear settings go out for "LinearSearch" only, and readSearchPaths applies the same
        // test. Both conditions must change together, or saved settings would be skipped or
        // overwritten on reload.
        if (isLinearSearch(searchType)) {
            record["LinearSearchPush"] = JsonNumber::toJson(LinearSearchPush);
            record["LinearSearchBackDist"] = JsonNumber::toJson(LinearSearchBackDist);
            record["LinearSearchSelf"] = JsonNumber::toJson(LinearSearchSelf);
            record["LinearSearchPitch"] = JsonNumber::toJson(LinearSearchPitch);
            record["ScanType"] = ScanType;
        }
        json["searchPath1"] = record;
    }
    json["searchType"] = searchType;
    // Every search path the seam holds is written, so that a reload gives
    // back what was saved; an assist search without its parts writes null.
    if (searchPath2 != nullptr) {
        Json::Value record;
        searchPath2->ToJson(record);
        record["assistSearchStartParam"] = JsonNumber::toJson(assistSearchStartParam);
        record["assistSearchEndParam"] = JsonNumber::toJson(assistSearchEndParam);
        json["searchPath2"] = record;
    } else if (hasAssistSearch(searchType)) {
        json["searchPath2"] = Json::Value();
    }
    if (nearCurve != nullptr)
        json["nearCurve"] = nearCurve->ToJson();
    else if (hasAssistSearch(searchType))
        json["nearCurve"] = Json::Value();
}

// Works in two stages: the checks and trial reads that can return false come first, and members
// are assigned only after them. A new part that can fail belongs in readParts, so that a refused
// record does not leave a mixture of old and new values.
bool TWeldSeam::FromJson(const Json::Value& json)
{
    if (!json.isObject() || !membersHaveTheirTypes(json))
        return false;
    ReadParts parts;
    if (!readParts(json, parts))
        return false;
    // Read last among the steps that can fail, because passes is a raw pointer: a return false
    // placed after it would leak the object. Null afterwards means the record has no multiData.
    TMultiWeld* passes = nullptr;
    if (!json["multiData"].isNull() && (passes = TMultiWeld::read(this, json["multiData"])) == nullptr)
        return false;

    for (int i = 0; i < 6; ++i)
        manualFlags[i] = bravix::RecordMembers::OrDefault::flag(json[kManualKeys[i]]);
    needWork = bravix::RecordMembers::OrDefault::flag(json["needWork"]);
    // Template numbers start at 1: a stored 0 or -2 becomes 1, and 3 stays 3.
    WeldTemplate = std::max(1, bravix::RecordMembers::OrDefault::integer(json["WeldTemplate"]));
    uuid = TUuid::fromStr(bravix::RecordMembers::OrDefault::text(json["uuid"]));
    benchState.fromJson(json["benchState"]);
    if (!json["poseType"].isNull())
        setPoseType(bravix::RecordMembers::OrDefault::integer(json["poseType"]));
    beforeBenchList.insert(beforeBenchList.end(), parts.beforeBenchList.begin(), parts.beforeBenchList.end());
    benchStateList.insert(benchStateList.end(), parts.benchStateList.begin(), parts.benchStateList.end());
    if (json["weldPath"].isObject()) {
        if (weldPath == nullptr)
            weldPath = new TWeldPath();
        // The result is not tested because the same record has already been read into the probe in
        // readParts.
        weldPath->FromJson(json["weldPath"]);
    }

    // Must be set before readSearchPaths and deriveValidity, which both branch on it.
    searchType = bravix::RecordMembers::OrDefault::text(json["searchType"]);
    readSearchPaths(json);
    replacePath(searchPath1, parts.searchPath1);
    replacePath(searchPath2, parts.searchPath2);
    replaceOwned(nearCurve, parts.nearCurve);

    if (!json["pairWeldId"].isNull())
        pairWeldId = TUuid::fromStr(json["pairWeldId"].asString());
    if (!json["connectedWeldId"].isNull())
        connectedWeldId = TUuid::fromStr(json["connectedWeldId"].asString());
    workpieceUuid = TUuid::fromStr(bravix::RecordMembers::OrDefault::text(json["workpieceUuid"]));
    init_trsf = parts.initTrsf;
    state_trsf = parts.stateTrsf;
    bench_trsf = parts.benchTrsf;
    remapValid = bravix::RecordMembers::OrDefault::flag(json["remapValid"]);
    weldLength = bravix::RecordMembers::OrDefault::number(json["weldLength"]);
    replaceOwned(startPointData, parts.startPointData);
    replaceOwned(endPointData, parts.endPointData);
    // Unlike the end point data, the series data is replaced only when the record brings some;
    // otherwise the seam keeps what it has.
    if (parts.seriesData != nullptr)
        replaceOwned(seriesData, parts.seriesData);
    // The former passes are deleted in this call and the seam's observers are attached to the new
    // ones.
    if (passes != nullptr)
        replaceMultiData(passes);
    // Runs after the paths, the series data and the search type are in place, since the flags are
    // computed from these and not read from the record.
    deriveValidity();
    if (!json["weldname"].isNull())
        name = json["weldname"].asString();
    return true;
}

void TWeldSeam::readSearchPaths(const Json::Value& json)
{
    // The parameters stand in the path records; each is read where it was
    // written, so that every search type reloads as it was saved.
    const Json::Value& main = json["searchPath1"];
    if (main.isObject()) {
        // readNumber leaves the current value when the member holds no number, whereas the linear
        // settings below are assigned in any case.
        readNumber(main["searchStartParam"], searchStartParam);
        readNumber(main["searchEndParam"], searchEndParam);
        if (isLinearSearch(searchType)) {
            LinearSearchPush = bravix::RecordMembers::OrDefault::number(main["LinearSearchPush"]);
            LinearSearchBackDist = bravix::RecordMembers::OrDefault::number(main["LinearSearchBackDist"]);
            LinearSearchSelf = bravix::RecordMembers::OrDefault::number(main["LinearSearchSelf"]);
            LinearSearchPitch = bravix::RecordMembers::OrDefault::number(main["LinearSearchPitch"]);
            ScanType = bravix::RecordMembers::OrDefault::integer(main["ScanType"]);
        }
    }
    const Json::Value& assist = json["searchPath2"];
    if (assist.isObject()) {
        readNumber(assist["assistSearchStartParam"], assistSearchStartParam);
        readNumber(assist["assistSearchEndParam"], assistSearchEndParam);
    }
}

void TWeldSeam::deriveValidity()
{
    // A path counts only if it exists and has at least one work point; the null test guards the
    // call behind it.
    const auto hasPoses = [](TWorkPath* path) { return path != nullptr && !path->getWorkPts().empty(); };
    // Asks getWeldPath rather than the weldPath member, so a seam with series data is judged by
    // the path that accessor gives.
    weldValid = hasPoses(getWeldPath());
    // With "ArcSearch", a first path of five points and no second path gives false, while the same
    // first path is enough for "backSearch". A type named in neither branch needs no search poses
    // and counts as valid.
    if (hasAssistSearch(searchType))
        searchValid = hasPoses(searchPath1) && hasPoses(searchPath2);
    else if (searchType == "backSearch" || isLinearSearch(searchType) || isCameraSearch(searchType))
        searchValid = hasPoses(searchPath1);
    else
        searchValid = true;
}
