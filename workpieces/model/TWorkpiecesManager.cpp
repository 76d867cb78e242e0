#include "workpieces/model/TWorkpiecesManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "bravix/DataHandle.h"
#include "bravix/gpHandle.h"
#include "shapes/TObserver.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/PickedShapes.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"

namespace {

constexpr double kSamePlacement = 1e-7;

} // namespace

TWorkpiecesManager::TWorkpiecesManager() : uuid(TUuid::createUuid()) { }

TWorkpiecesManager::~TWorkpiecesManager()
{
    release();
}

TWorkpiecesManager::TWorkpiecesManager(TWorkpiecesManager&& other) noexcept
    : groupCounter(other.groupCounter), name(std::move(other.name)), uuid(other.uuid), benchUuid(other.benchUuid),
      curGroupUuid(other.curGroupUuid), workpieces(std::exchange(other.workpieces, {})),
      weldGroups(std::exchange(other.weldGroups, {})), observers(std::exchange(other.observers, {})),
      benchCall(std::exchange(other.benchCall, {})), unboundWelds(std::exchange(other.unboundWelds, {})),
      refusedWorkpieces_(std::exchange(other.refusedWorkpieces_, {}))
{
}

TWorkpiecesManager& TWorkpiecesManager::operator=(TWorkpiecesManager&& other) noexcept
{
    if (this != &other) {
        release();
        groupCounter = other.groupCounter;
        name = std::move(other.name);
        uuid = other.uuid;
        benchUuid = other.benchUuid;
        curGroupUuid = other.curGroupUuid;
        workpieces = std::exchange(other.workpieces, {});
        weldGroups = std::exchange(other.weldGroups, {});
        observers = std::exchange(other.observers, {});
        benchCall = std::exchange(other.benchCall, {});
        unboundWelds = std::exchange(other.unboundWelds, {});
        refusedWorkpieces_ = std::exchange(other.refusedWorkpieces_, {});
    }
    return *this;
}

void TWorkpiecesManager::release()
{
    for (TWorkpiece* workpiece : workpieces) {
        for (TWeldSeam* weld : workpiece->getWeldList())
            ModelOwnership::destroy(weld);
        ModelOwnership::destroy(workpiece);
    }
    for (TWeldSeam* weld : unboundWelds)
        ModelOwnership::destroy(weld);
    for (TWeldGroup* group : weldGroups)
        ModelOwnership::destroy(group);
    workpieces.clear();
    unboundWelds.clear();
    weldGroups.clear();
    refusedWorkpieces_.clear();
}

// ---- Workpieces ----

void TWorkpiecesManager::addWorkpiece(TWorkpiece* workpiece)
{
    if (workpiece == nullptr)
        return;
    workpieces.push_back(workpiece);
    giveObservers(*workpiece);
    workpiece->Update();
}

bool TWorkpiecesManager::deleteWorkpiece(TWorkpiece* workpiece)
{
    const auto found = std::find(workpieces.begin(), workpieces.end(), workpiece);
    if (found == workpieces.end())
        return false;
    const std::vector<TWeldSeam*> welds = workpiece->getWeldList();
    for (TWeldGroup* group : weldGroups) {
        const int before = group->getWeldCount();
        for (TWeldSeam* weld : welds)
            group->RemoveWeld(weld);
        group->removeWorkpiece(workpiece->Uuid());
        if (group->getWeldCount() != before)
            group->UpdateTraceShow();
    }
    for (TWeldSeam* weld : welds) {
        weld->DoDelete();
        ModelOwnership::destroy(weld);
    }
    workpieces.erase(found);
    workpiece->DoDelete();
    ModelOwnership::destroy(workpiece);
    return true;
}

bool TWorkpiecesManager::deleteAll()
{
    while (!workpieces.empty())
        deleteWorkpiece(workpieces.front());
    for (TWeldSeam* weld : unboundWelds) {
        for (TWeldGroup* group : weldGroups)
            group->RemoveWeld(weld);
        weld->DoDelete();
        ModelOwnership::destroy(weld);
    }
    unboundWelds.clear();
    for (TWeldGroup* group : weldGroups) {
        group->removeTraceDisplay();
        ModelOwnership::destroy(group);
    }
    weldGroups.clear();
    refusedWorkpieces_.clear();
    return true;
}

TWorkpiece* TWorkpiecesManager::getWorkpiece(int i) const
{
    if (i < 0 || i >= getWorkpiecesCount())
        throw std::out_of_range("invalid vector subscript");
    return workpieces[static_cast<std::size_t>(i)];
}

TWorkpiece* TWorkpiecesManager::selectWorkpiece(opencascade::handle<TViewShape> picked, int& index) const
{
    const std::vector<TViewShape*> chain = PickedShapes::selfAndParents(picked);
    for (std::size_t i = 0; i < workpieces.size(); ++i) {
        const opencascade::handle<TViewShape> shape = workpieces[i]->GetViewShape();
        if (!shape.IsNull() && PickedShapes::findId(chain, shape->getId()) != chain.end()) {
            index = static_cast<int>(i);
            return workpieces[i];
        }
    }
    return nullptr;
}

void TWorkpiecesManager::UpdateView()
{
    for (TWorkpiece* workpiece : workpieces)
        workpiece->Update();
}

// ---- Weld groups ----

void TWorkpiecesManager::moveTo(TWorkpiece& workpiece, const gp_Trsf& placement)
{
    workpiece.transformBy(placement * workpiece.getTransformation().Inverted());
    // The placement itself, not the product with the old one: a saved
    // placement comes back to the last bit.
    workpiece.setLocTransformation(placement);
}

TUuid TWorkpiecesManager::AddWeldGroup()
{
    auto* group = new TWeldGroup();
    // An empty manager name adds no middle character.
    const std::string middle = name.empty() ? std::string() : name.substr(name.size() - 1);
    group->SetName(G_WeldGroupName + middle + std::to_string(groupCounter));
    weldGroups.push_back(group);
    giveObservers(*group);
    const TUuid id = group->Uuid();
    ++groupCounter;
    TWeldGroup* current = CurWeldGroup();
    for (TWorkpiece* workpiece : workpieces) {
        if (current != nullptr && current != group)
            current->addElementToWorkpieceMap(workpiece->Uuid(), workpiece->getTransformation());
        group->addElementToWorkpieceMap(workpiece->Uuid(), workpiece->getTransformation());
    }
    SetCurWeldGroup(id);
    return id;
}

void TWorkpiecesManager::SetCurWeldGroup(TUuid id)
{
    for (TWeldGroup* group : weldGroups) {
        if (group->Uuid() != id)
            continue;
        curGroupUuid = id;
        const std::map<TUuid, gp_Trsf> placements = group->getWorkpieceMap();
        for (TWorkpiece* workpiece : workpieces) {
            const auto placement = placements.find(workpiece->Uuid());
            if (placement == placements.end())
                continue;
            const gp_Trsf current = workpiece->getTransformation();
            if (gpHandle::sameTrsf(current, placement->second, kSamePlacement))
                continue;
            moveTo(*workpiece, placement->second);
            if (!workpiece->GetViewShape().IsNull())
                workpiece->GetViewShape()->updateInitState();
            workpiece->Update();
        }
    }
}

TWeldGroup* TWorkpiecesManager::CurWeldGroup() const
{
    return CurWeldGroup(curGroupUuid);
}

TWeldGroup* TWorkpiecesManager::CurWeldGroup(TUuid id) const
{
    const auto found = std::find_if(
        weldGroups.begin(), weldGroups.end(), [&id](const TWeldGroup* group) { return group->Uuid() == id; });
    return found == weldGroups.end() ? nullptr : *found;
}

std::string TWorkpiecesManager::GroupsToStr() const
{
    Json::Value root;
    Json::Value groups;
    for (std::size_t i = 0; i < weldGroups.size(); ++i) {
        Json::Value entry;
        entry["uuid"] = weldGroups[i]->Uuid().to_string();
        entry["name"] = weldGroups[i]->Name();
        groups.append(entry);
        if (weldGroups[i]->Uuid() == curGroupUuid && !root.isMember("idx"))
            root["idx"] = static_cast<int>(i);
    }
    root["groups"] = groups;
    return DataHandle::JsonToString(root);
}

// ---- Observers ----

void TWorkpiecesManager::addObserver(TObserver* observer)
{
    if (observer == nullptr)
        return;
    observers[observer->Name()] = observer;
    for (TWeldGroup* group : weldGroups)
        group->AddObserver(observer);
}
