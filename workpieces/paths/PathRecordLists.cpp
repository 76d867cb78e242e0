/*
 * Converts pose and robot-state lists to JSON and back for the path records. Both readers take
 * null as an empty list, which is what the writers produce for an empty vector. The pose reader
 * returns a new vector, while the state reader adds to the caller's.
 */
#include "workpieces/paths/PathRecordLists.h"

#include "bravix/RecordMembers.h"

namespace {

void requireList(const Json::Value& list, const char* what)
{
    // Checked before the loops because a JSON object can be iterated too, and its member values
    // would pass for list entries.
    if (!list.isArray())
        throw bravix::RecordMembers::RecordError(std::string("path record: ") + what + " list is no array");
}

} // namespace

namespace workpieces::PathRecordLists {

Json::Value posesToJson(const std::vector<LocEuler>& poses)
{
    Json::Value list;
    for (const LocEuler& pose : poses)
        list.append(pose.ToJson());
    return list;
}

std::vector<LocEuler> posesFromJson(const Json::Value& list)
{
    std::vector<LocEuler> poses;
    if (list.isNull())
        return poses;
    requireList(list, "pose");
    poses.reserve(list.size());
    for (const Json::Value& record : list) {
        LocEuler pose;
        if (!pose.FromJson(record))
            throw bravix::RecordMembers::RecordError("path record: a pose does not read");
        poses.push_back(pose);
    }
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
    if (list.isNull())
        return;
    requireList(list, "state");
    std::vector<TGrpState> read;
    read.reserve(list.size());
    for (const Json::Value& record : list) {
        read.emplace_back();
        if (!read.back().fromJson(record))
            throw bravix::RecordMembers::RecordError("path record: a robot state does not read");
    }
    // The states are gathered aside and added only here, so an error at the third of five records
    // leaves the caller's vector without the first two.
    states.insert(states.end(), read.begin(), read.end());
}

} // namespace workpieces::PathRecordLists
