/*
 * Owns the project's workpieces, weld groups and unbound welds, and keeps the placements in the
 * groups in step with where the workpieces stand. Placement changes go through moveTo, which takes
 * the weld displays along. Deletion goes from welds to workpieces to groups, because a weld that
 * is destroyed takes itself out of the lists naming it. The public delete calls announce each
 * removal with DoDelete first, while release, used by the destructor and move assignment, frees
 * silently. Observers are handed to workpieces and groups as these are added.
 */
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

// The tolerance for treating two placements as equal, used when moving a workpiece, when picking
// the welds that move with it and when switching groups.
constexpr double kSamePlacement = 1e-7;

// Deletes every weld the workpiece lists, one at a time: each leaves every
// list as it goes (a weld listed twice is freed once).
void deleteWelds(TWorkpiece& workpiece, bool notify)
{
    // The list is fetched anew each round because getWeldList returns a copy, which would still
    // name a freed weld. The loop ends because destroying a weld removes it from the workpiece's
    // own list.
    for (std::vector<TWeldSeam*> left = workpiece.getWeldList(); !left.empty(); left = workpiece.getWeldList()) {
        if (notify)
            left.front()->DoDelete();
        ModelOwnership::destroy(left.front());
    }
}

// Deletes every kept weld, one at a time, as deleteWelds does.
void deleteWelds(workpieces::KeptWelds& welds, bool notify)
{
    // Needs no copy: each destroyed weld drops out of this list through its link to the keeper,
    // which brings the next one to the front.
    while (!welds.empty()) {
        TWeldSeam* weld = welds.front();
        if (notify)
            weld->DoDelete();
        ModelOwnership::destroy(weld);
    }
}

} // namespace

namespace workpieces {

KeptWelds::~KeptWelds()
{
    // Cuts the links from the welds back to this list, so that a weld living longer does not call
    // into a list that is gone.
    clear();
}

// The exchange leaves the source truly empty. If it kept its entries, its destructor would clear
// the keeper link that adopt has just set.
KeptWelds::KeptWelds(KeptWelds&& other) noexcept : welds_(std::exchange(other.welds_, {}))
{
    adopt();
}

KeptWelds& KeptWelds::operator=(KeptWelds&& other) noexcept
{
    if (this != &other) {
        // The welds kept so far are let go, not freed, so an owner has to destroy them before it
        // assigns.
        clear();
        welds_ = std::exchange(other.welds_, {});
        adopt();
    }
    return *this;
}

void KeptWelds::push_back(TWeldSeam* weld)
{
    // A second entry for the same weld is refused, so each weld stands here at most once.
    if (weld == nullptr || std::find(welds_.begin(), welds_.end(), weld) != welds_.end())
        return;
    welds_.push_back(weld);
    weld->listings_.keeper = this;
}

void KeptWelds::clear()
{
    for (TWeldSeam* weld : welds_)
        weld->listings_.keeper = nullptr;
    welds_.clear();
}

void KeptWelds::forget(TWeldSeam* weld)
{
    // Only the entry goes; the weld's keeper link is left alone, unlike in clear.
    welds_.erase(std::remove(welds_.begin(), welds_.end(), weld), welds_.end());
}

void KeptWelds::adopt()
{
    for (TWeldSeam* weld : welds_)
        weld->listings_.keeper = this;
}

} // namespace workpieces

TWorkpiecesManager::TWorkpiecesManager() : uuid(TUuid::createUuid()) { }

TWorkpiecesManager::~TWorkpiecesManager()
{
    release();
}

// The raw pointers are exchanged for empty lists, so the source's destructor finds nothing to
// free. Moving unboundWelds also points its welds at the new list.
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
        // What this manager owns is freed before its lists are overwritten, since nothing else
        // would free it.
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
        // The welds go first, while their workpiece and the groups still exist to be unlinked
        // from.
        deleteWelds(*workpiece, false);
        ModelOwnership::destroy(workpiece);
    }
    deleteWelds(unboundWelds, false);
    for (TWeldGroup* group : weldGroups)
        ModelOwnership::destroy(group);
    workpieces.clear();
    weldGroups.clear();
    refusedWorkpieces_.clear();
}

// ---- Workpieces ----

void TWorkpiecesManager::addWorkpiece(TWorkpiece* workpiece)
{
    if (workpiece == nullptr)
        return;
    workpieces.push_back(workpiece);
    // Observers are attached before Update, so the first update already reaches them. No group
    // records a placement here: until one does, switching groups leaves the workpiece where it
    // stands.
    giveObservers(*workpiece);
    workpiece->Update();
}

bool TWorkpiecesManager::deleteWorkpiece(TWorkpiece* workpiece)
{
    // An unknown pointer is only compared, never followed.
    const auto found = std::find(workpieces.begin(), workpieces.end(), workpiece);
    if (found == workpieces.end())
        return false;
    const std::vector<TWeldSeam*> welds = workpiece->getWeldList();
    for (TWeldGroup* group : weldGroups) {
        // The count before and after shows whether this group lost a weld; only such a group
        // redraws its traces.
        const int before = group->getWeldCount();
        for (TWeldSeam* weld : welds)
            group->RemoveWeld(weld);
        group->removeWorkpiece(workpiece->Uuid());
        if (group->getWeldCount() != before)
            group->UpdateTraceShow();
    }
    deleteWelds(*workpiece, true);
    // The iterator found above is still valid, because deleting the welds does not change the
    // workpiece list.
    workpieces.erase(found);
    workpiece->DoDelete();
    ModelOwnership::destroy(workpiece);
    return true;
}

bool TWorkpiecesManager::moveWorkpiece(TWorkpiece* workpiece, gp_Trsf T)
{
    if (std::find(workpieces.begin(), workpieces.end(), workpiece) == workpieces.end()
        || workpiece->GetViewShape().IsNull())
        return false;
    if (gpHandle::sameTrsf(T, gp_Trsf(), kSamePlacement))
        return true;
    const gp_Trsf before = workpiece->getTransformation();
    // T stands on the left, so it acts in world coordinates after the old placement: a workpiece
    // at x = 100 moved by 50 along x ends at x = 150.
    moveTo(*workpiece, T * before);
    const gp_Trsf after = workpiece->getTransformation();
    // Without this record the next SetCurWeldGroup would put the workpiece back at its old place.
    // Other groups keep the placement they hold.
    if (TWeldGroup* group = CurWeldGroup())
        group->addElementToWorkpieceMap(workpiece->Uuid(), after);
    for (TWeldSeam* weld : workpiece->getWeldList()) {
        // The displays of all its welds have moved already, but only welds made at the old
        // placement are anchored anew. Those made at a different placement, for instance in
        // another group, keep theirs.
        if (gpHandle::sameTrsf(weld->getCurrentTrsf(), before, kSamePlacement))
            weld->reanchor(after);
    }
    workpiece->Update();
    return true;
}

bool TWorkpiecesManager::deleteAll()
{
    // Each call removes the front entry, so the loop ends with an empty list.
    while (!workpieces.empty())
        deleteWorkpiece(workpieces.front());
    // Unbound welds belong to no workpiece, so the loop above did not reach them. They leave the
    // groups first and are destroyed afterwards, which keeps this list unchanged while it is
    // walked.
    for (TWeldSeam* weld : unboundWelds) {
        for (TWeldGroup* group : weldGroups)
            group->RemoveWeld(weld);
    }
    deleteWelds(unboundWelds, true);
    for (TWeldGroup* group : weldGroups) {
        // The traces must leave the view while the group still exists to remove them.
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
    // A click may land on a child of an assembly, so the picked shape and its parents are all
    // compared, by identifier. The first workpiece in list order that matches wins.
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
    // The difference between the two placements moves shape and welds together: from x = 100 to x
    // = 250 it is a shift of 150. A difference within transformBy's tolerance moves no weld
    // display, yet the exact placement is still set below.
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
    // A manager whose name ends in "A" with the counter at 3 gives the prefix followed by "A3".
    // The counter is not reset by deleteAll, so numbering goes on from there.
    group->SetName(G_WeldGroupName + middle + std::to_string(groupCounter));
    weldGroups.push_back(group);
    giveObservers(*group);
    const TUuid id = group->Uuid();
    ++groupCounter;
    // Still the previous group, because curGroupUuid changes only in SetCurWeldGroup below.
    // Recording the placements there as well lets a later switch back find the workpieces as they
    // stand now.
    TWeldGroup* current = CurWeldGroup();
    for (TWorkpiece* workpiece : workpieces) {
        if (current != nullptr && current != group)
            current->addElementToWorkpieceMap(workpiece->Uuid(), workpiece->getTransformation());
        group->addElementToWorkpieceMap(workpiece->Uuid(), workpiece->getTransformation());
    }
    // The new group must already be in the list to be found. Its placements were just taken from
    // the workpieces, so nothing moves.
    SetCurWeldGroup(id);
    return id;
}

void TWorkpiecesManager::SetCurWeldGroup(TUuid id)
{
    for (TWeldGroup* group : weldGroups) {
        if (group->Uuid() != id)
            continue;
        curGroupUuid = id;
        // The group being left is not written to, so a display move that was never recorded in it
        // is not there on return.
        const std::map<TUuid, gp_Trsf> placements = group->getWorkpieceMap();
        for (TWorkpiece* workpiece : workpieces) {
            const auto placement = placements.find(workpiece->Uuid());
            // A workpiece that this group does not place stays where the previous group left it.
            if (placement == placements.end())
                continue;
            const gp_Trsf current = workpiece->getTransformation();
            if (gpHandle::sameTrsf(current, placement->second, kSamePlacement))
                continue;
            moveTo(*workpiece, placement->second);
            // Makes the group's placement the initial one, so resetPos returns the workpiece to it
            // and not to its place in an earlier group.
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
        // The index counts from 0, so the second of three groups gives 1. The key is left out when
        // no group matches the current identifier.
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
    // Stored by name for objects added later, which receive it through giveObservers; the existing
    // groups get it directly below.
    observers[observer->Name()] = observer;
    for (TWeldGroup* group : weldGroups)
        group->AddObserver(observer);
}
