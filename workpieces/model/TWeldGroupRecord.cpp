// The group record of the project file and the JSON texts for the host.
#include <iostream>

#include "bravix/DataHandle.h"
#include "bravix/RecordMembers.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/ModelRecords.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/PathRecordLists.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"

using namespace workpieces;

namespace {

// Series data is tested before multi data, so a weld that holds both is reported as "SeriesWeld".
// "OneWeld" is what remains when it holds neither.
const char* weldType(const TWeldSeam& weld)
{
    if (weld.getSeriesData() != nullptr)
        return "SeriesWeld";
    return weld.getMultiData() != nullptr ? "MultiWeld" : "OneWeld";
}

// A series weld's port is its first section's; 0 for a weld without path.
int channelPort(const TWeldSeam& weld)
{
    const TWeldPath* path = weld.getSeriesData() != nullptr ? weld.getSeriesData()->getWeldPath(0) : weld.getWeldPath();
    return path != nullptr ? path->getChannelPort() : 0;
}

} // namespace

// The pair lists, the last welds and the observers are left out, and so are the weld identifiers
// kept per workpiece: FromJson gets those back by adding each weld again.
Json::Value TWeldGroup::ToJson() const
{
    Json::Value record;
    record["weldListData"] = ModelRecords::recordsOf(welds);
    record["uuid"] = uuid.to_string();
    record["stateValid"] = stateValid;
    // Saving the counter lets naming go on after a reload. With the counter at 4, the next unnamed
    // weld is called "4" and not "1" again.
    record["nameid"] = weldNameCounter;
    record["lastCamCurve"] = lastCamCurve;
    // Stays a JSON null, not an empty array, when the group has no workpiece record.
    Json::Value placements;
    for (const auto& entry : workpieceMap) {
        Json::Value element;
        element["Trsf"] = DataHandle::TrsfToJsonArr(entry.second.trsf);
        element["WorkpieceID"] = entry.first.to_string();
        placements.append(element);
    }
    record["trsfGroups"] = placements;
    record["reset_states"] = PathRecordLists::statesToJson(resetStates);
    record["name"] = name;
    return record;
}

bool TWeldGroup::FromJson(const Json::Value& record)
{
    if (!record.isObject())
        return false;
    // Placements are read before the welds because AddWeld gives a workpiece without a record the
    // weld's initial placement. Here it finds the saved record in place.
    for (const Json::Value& element : ModelRecords::elementsOf(record["trsfGroups"])) {
        if (!element.isObject())
            continue;
        gp_Trsf placement;
        DataHandle::JsonArrToTrsf(element["Trsf"], placement);
        addElementToWorkpieceMap(
            TUuid::fromStr(bravix::RecordMembers::OrDefault::text(element["WorkpieceID"])), placement);
    }
    // The counter goes first, so that the welds named while they are added
    // do not take names the saved group has given already.
    const Json::Value& counter = record["nameid"];
    weldNameCounter = counter.isInt() ? counter.asInt() : getPairWeldCount();

    const Json::Value& weldRecords = ModelRecords::elementsOf(record["weldListData"]);
    for (Json::ArrayIndex i = 0; i < weldRecords.size(); ++i) {
        auto* weld = new TWeldSeam();
        // AddWeld is reached only for a weld that was read successfully, and it changes nothing
        // when it returns false. A rejected weld is therefore in no list of the group, and since
        // the caller gets only listed welds, it has to be destroyed here.
        if (!weld->FromJson(weldRecords[i]) || !AddWeld(weld)) {
            std::cout << ModelTexts::WeldRecordUnreadable << i << std::endl;
            ModelOwnership::destroy(weld);
        }
    }
    // A pair is saved as an identifier and may name a weld that comes later in the list, so links
    // are made only once every weld exists. When two welds share an identifier, emplace keeps the
    // first, as getWeld does.
    std::map<TUuid, TWeldSeam*> byId;
    for (TWeldSeam* weld : welds)
        byId.emplace(weld->Uuid(), weld);
    for (TWeldSeam* weld : welds) {
        const auto pair = byId.find(weld->getPairWeldId());
        // A weld whose partner is not in this group, or that names itself, stays unlinked but
        // keeps the identifier it has read.
        if (!weld->getPairWeldId().isNull() && pair != byId.end() && pair->second != weld)
            weld->setPairWeld(pair->second);
    }
    try {
        PathRecordLists::appendStates(record["reset_states"], resetStates);
    } catch (const bravix::RecordMembers::RecordError&) {
        // A damaged state list costs the group its reset states, not its welds.
    }
    name = bravix::RecordMembers::OrDefault::text(record["name"]);
    uuid = TUuid::fromStr(bravix::RecordMembers::OrDefault::text(record["uuid"]));
    stateValid = bravix::RecordMembers::OrDefault::flag(record["stateValid"]);
    lastCamCurve = record["lastCamCurve"];
    // Comes last because the display is built from the welds' robot states and the reset states,
    // which must be filled by then.
    UpdateTraceShow();
    return true;
}

std::string TWeldGroup::getAllWeldName() const
{
    if (welds.empty())
        return std::string();
    Json::Value list;
    for (TWeldSeam* weld : welds) {
        Json::Value entry;
        entry["name"] = weld->Name();
        entry["status"] = weld->CheckValid();
        entry["selected"] = weld->Selected();
        entry["uuid"] = weld->Uuid().to_string();
        entry["Template"] = weld->GetWeldTemplate();
        entry["remapValid"] = weld->RemapValid();
        entry["WeldType"] = weldType(*weld);
        entry["port"] = channelPort(*weld);
        list.append(entry);
    }
    Json::Value root;
    root["welds"] = list;
    return DataHandle::JsonToString(root);
}

std::string TWeldGroup::getAllPairWeldName() const
{
    // The test is on the welding order, not on the pair lists: a group that has pair lists but no
    // welds also gives an empty text.
    if (welds.empty())
        return std::string();
    Json::Value lists;
    for (const std::vector<TWeldSeam*>& pair : pairWelds) {
        Json::Value names;
        for (const TWeldSeam* weld : pair) {
            // A null entry still takes its place, so positions within a pair hold. A pair of weld
            // "3" and a destroyed weld becomes [{"name":"3"},"empty"].
            if (weld == nullptr) {
                names.append("empty");
            } else {
                Json::Value entry;
                entry["name"] = weld->Name();
                names.append(entry);
            }
        }
        lists.append(names);
    }
    Json::Value root;
    root["welds"] = lists;
    return DataHandle::JsonToString(root);
}
