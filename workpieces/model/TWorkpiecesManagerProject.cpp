// The project document: save and load of the whole project.
#include <json/value.h>

#include <iostream>

#include "bravix/DataHandle.h"
#include "bravix/RecordMembers.h"
#include "bravix/gpHandle.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/ModelRecords.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"

namespace {

constexpr double kSamePlacement = 1e-7;

// A list of the document: its elements, none for null, and none with a
// message for a member of any other type.
const Json::Value& listMember(const Json::Value& root, const char* key)
{
    // The const operator[] yields a shared null value for a missing key and adds nothing to the
    // document, so an absent list passes without a message. It needs an object (or null) as root,
    // which LoadFromJson checks before it calls here.
    const Json::Value& member = root[key];
    if (!member.isArray() && !member.isNull())
        std::cout << ModelTexts::ProjectMemberIgnored << key << std::endl;
    return ModelRecords::elementsOf(member);
}

} // namespace

Json::Value TWorkpiecesManager::AllToJson() const
{
    Json::Value root;
    Json::Value workpieceList = ModelRecords::recordsOf(workpieces);
    // Records that could not be loaded go back as they were read, after the loaded ones, so a load
    // followed by a save does not lose them.
    for (const Json::Value& refused : refusedWorkpieces_)
        workpieceList.append(refused);
    root["workpiece_arr"] = workpieceList;
    // Stays a JSON null when there are no groups, because only append turns it into an array;
    // listMember reads that null as an empty list.
    Json::Value groupList;
    for (const TWeldGroup* group : weldGroups)
        groupList.append(group->ToJson());
    root["group_arr"] = groupList;
    root["bench_uuid"] = benchUuid.to_string();
    root["group_idx"] = groupCounter;
    return root;
}

std::string TWorkpiecesManager::AllToText() const
{
    return DataHandle::JsonToString(AllToJson());
}

bool TWorkpiecesManager::LoadFromText(const std::string& text)
{
    Json::Value root;
    std::string errors;
    if (!DataHandle::StringToJson(text, root, errors)) {
        std::cout << ModelTexts::ProjectUnreadable << errors << std::endl;
        return false;
    }
    return LoadFromJson(root);
}

// Workpieces are loaded before groups because loadGroup looks up its welds' owners among them and
// needs the refused uuids gathered in state. The result tells only whether the root was an object:
// a refused workpiece or group is reported and skipped, and the load still returns true.
bool TWorkpiecesManager::LoadFromJson(const Json::Value& root)
{
    if (!root.isObject()) {
        std::cout << ModelTexts::ProjectUnreadable << "not a JSON object" << std::endl;
        return false;
    }
    LoadState state;
    loadWorkpieces(listMember(root, "workpiece_arr"), state);
    for (const Json::Value& record : listMember(root, "group_arr"))
        loadGroup(record, state);
    // A document without groups (the system writes one after deleteAll)
    // leaves no group current.
    if (!weldGroups.empty())
        curGroupUuid = weldGroups.front()->Uuid();
    benchUuid = TUuid::fromStr(bravix::RecordMembers::OrDefault::text(root["bench_uuid"]));
    // Without a numeric value the counter keeps what it had, whereas benchUuid above is assigned
    // in either case.
    if (root["group_idx"].isNumeric())
        groupCounter = bravix::RecordMembers::OrDefault::integer(root["group_idx"]);
    return true;
}

void TWorkpiecesManager::loadWorkpieces(const Json::Value& list, LoadState& state)
{
    for (const Json::Value& record : list) {
        auto* workpiece = new TWorkpiece();
        // The workpiece reports a record it refuses; the record is kept for
        // the next save and its welds stay unbound.
        if (!workpiece->FromJson(record)) {
            // Only an object may be asked for a member by name; a record of another type is kept
            // too, but has no uuid to remember.
            if (record.isObject())
                state.refused.insert(TUuid::fromStr(bravix::RecordMembers::OrDefault::text(record["uuid"])));
            refusedWorkpieces_.push_back(record);
            ModelOwnership::destroy(workpiece);
            continue;
        }
        workpiece->setEdgeFaceMap();
        addWorkpiece(workpiece);
    }
}

void TWorkpiecesManager::loadGroup(const Json::Value& record, const LoadState& state)
{
    auto* group = new TWeldGroup();
    giveObservers(*group);
    if (!group->FromJson(record)) {
        std::cout << ModelTexts::WeldGroupUnreadable << weldGroups.size() << std::endl;
        group->removeTraceDisplay();
        ModelOwnership::destroy(group);
        return;
    }
    // A copy taken before any weld is bound, so moveWeldRecord below cannot alter the placements
    // that the remaining welds are matched against.
    const std::map<TUuid, gp_Trsf> placements = group->getWorkpieceMap();
    for (TWorkpiece* workpiece : workpieces) {
        const auto placement = placements.find(workpiece->Uuid());
        if (placement != placements.end())
            moveTo(*workpiece, placement->second);
    }
    for (TWeldSeam* weld : group->getWeldList()) {
        TWorkpiece* workpiece = matchWorkpiece(*weld, placements, state);
        if (workpiece == nullptr) {
            std::cout << ModelTexts::WeldMatchesNoWorkpiece << weld->Name() << " (" << weld->Uuid().to_string() << ")"
                      << std::endl;
            unboundWelds.push_back(weld);
            continue;
        }
        // Read before binding, so the uuid from the document is still at hand when the group's
        // record has to move to a different workpiece.
        const TUuid recorded = weld->getWorkpieceUuid();
        workpiece->addWeld(weld);
        weld->InitWorkpiece(workpiece);
        if (recorded != workpiece->Uuid())
            group->moveWeldRecord(weld, recorded);
        giveObservers(*weld);
        weld->geneWeldBead();
    }
    weldGroups.push_back(group);
}

// Placement decides and the uuid only breaks ties. With A and B at the same placement as the weld,
// a weld naming B passes over A and gets B; one naming an unknown C gets A, the first in the list.
// A named workpiece that stands elsewhere is not chosen, and null means that no placement fits.
TWorkpiece* TWorkpiecesManager::matchWorkpiece(
    const TWeldSeam& weld, const std::map<TUuid, gp_Trsf>& placements, const LoadState& state) const
{
    // The welds of a workpiece that could not be loaded belong to no other.
    if (state.refused.count(weld.getWorkpieceUuid()) != 0)
        return nullptr;
    TWorkpiece* first = nullptr;
    for (TWorkpiece* workpiece : workpieces) {
        const auto placement = placements.find(workpiece->Uuid());
        // A workpiece the group has no placement for is compared as if it stood at the identity.
        const gp_Trsf trsf = placement == placements.end() ? gp_Trsf() : placement->second;
        if (!gpHandle::sameTrsf(weld.getCurrentTrsf(), trsf, kSamePlacement))
            continue;
        // Among workpieces sharing the placement, the one the weld names.
        if (workpiece->Uuid() == weld.getWorkpieceUuid())
            return workpiece;
        if (first == nullptr)
            first = workpiece;
    }
    return first;
}
