#pragma once

#include <json/value.h>

#include <vector>

#include "common/TGrpState.h"

// JSON forms of the pose and robot-state lists of path records. An empty
// list is written as null.
namespace workpieces::PathRecordLists {

Json::Value posesToJson(const std::vector<LocEuler>& poses);
// The poses of a JSON array; none for null. bravix::RecordMembers::RecordError for
// anything else and for a list with a pose that does not read: a damaged
// pose never loads as a pose at the origin.
std::vector<LocEuler> posesFromJson(const Json::Value& list);

Json::Value statesToJson(const std::vector<TGrpState>& states);
// Appends the states of a JSON array; nothing for null.
// bravix::RecordMembers::RecordError, with nothing appended, for anything else and
// for a list with a state that does not read.
void appendStates(const Json::Value& list, std::vector<TGrpState>& states);

} // namespace workpieces::PathRecordLists
