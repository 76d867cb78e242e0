/*
 * Turns the cell state into JSON and back and looks up poses by name. Reading first tests the
 * group records and parses the poses into a separate map, then merges both into the state, so
 * entries the JSON lacks stay.
 */
#include "bravix/GrpState.h"

namespace {

const char* const kGroupStates = "groupStates";
const char* const kPoses = "poses";

// A group record: null or an object whose members are numbers (or null,
// the form of a non-finite value).
bool isGroupRecord(const Json::Value& json)
{
    if (json.isNull())
        return true;
    if (!json.isObject())
        return false;
    for (const auto& member : json) {
        if (!member.isNull() && !member.isNumeric())
            return false;
    }
    return true;
}

} // namespace

Json::Value TGrpState::toJson() const
{
    Json::Value json(Json::objectValue);
    for (const auto& entry : groupStates)
        json[kGroupStates][entry.first] = entry.second.ToJson();
    for (const auto& entry : poses)
        json[kPoses][entry.first] = entry.second.ToJson();
    return json;
}

bool TGrpState::fromJson(const Json::Value& json)
{
    if (json.isNull())
        return true;
    if (!json.isObject())
        return false;
    const Json::Value& groups = json[kGroupStates];
    const Json::Value& poseRecords = json[kPoses];
    // A missing member reads as null here and passes as empty; other types must stop here, since
    // getMemberNames() below throws on them.
    if (!(groups.isNull() || groups.isObject()) || !(poseRecords.isNull() || poseRecords.isObject()))
        return false;

    // Check everything before changing anything, so that a bad record leaves
    // the state as it was.
    for (const auto& group : groups) {
        if (!isGroupRecord(group))
            return false;
    }
    std::map<std::string, LocEuler> readPoses;
    for (const std::string& name : poseRecords.getMemberNames()) {
        if (!readPoses[name].FromJson(poseRecords[name]))
            return false;
    }

    // isGroupRecord() has already let just numbers and nulls through, so asDouble() in
    // TMapState::fromJson does not throw midway through the merge.
    for (const std::string& name : groups.getMemberNames())
        groupStates[name].fromJson(groups[name]);
    for (const auto& entry : readPoses)
        poses[entry.first] = entry.second;
    return true;
}

LocEuler TGrpState::getLocEuler(const std::string& name) const
{
    LocEuler pose;
    getLocEuler(name, pose);
    return pose;
}

bool TGrpState::getLocEuler(const std::string& name, LocEuler& pose) const
{
    // find() is used because operator[] would add an entry, which a const method may not do.
    const auto found = poses.find(name);
    if (found == poses.end())
        return false;
    pose = found->second;
    return true;
}
