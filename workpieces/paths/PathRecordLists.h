#pragma once

#include <json/value.h>

#include <vector>

#include "common/TGrpState.h"

// JSON forms of the pose and robot-state lists of path records. An empty
// list is written as null.
namespace workpieces::PathRecordLists {

Json::Value posesToJson(const std::vector<LocEuler>& poses);
// The poses of a JSON array; none for anything else.
std::vector<LocEuler> posesFromJson(const Json::Value& list);

Json::Value statesToJson(const std::vector<TGrpState>& states);
// Appends the states of a JSON array; nothing for anything else.
void appendStates(const Json::Value& list, std::vector<TGrpState>& states);

} // namespace workpieces::PathRecordLists
