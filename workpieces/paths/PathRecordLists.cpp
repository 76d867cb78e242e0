#include "workpieces/paths/PathRecordLists.h"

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
    if (!list.isArray())
        return poses;
    poses.reserve(list.size());
    for (const Json::Value& record : list) {
        LocEuler pose;
        pose.FromJson(record);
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
    if (!list.isArray())
        return;
    for (const Json::Value& record : list) {
        TGrpState state;
        state.fromJson(record);
        states.push_back(state);
    }
}

} // namespace workpieces::PathRecordLists
