/*
 * Keeps an ordered list of weld seams with two side lists (last welds and pairs), a record of seam
 * ids and placement for each workpiece, and the trace display of the robot motion. The seams are
 * held by plain pointer and not deleted here; instead a seam is told which groups list it, through
 * listedBy and unlistedBy. A seam may stand in several lists at once, so after a change relist
 * looks at all of them before telling the seam. Removing or reordering connected welds makes the
 * motion states invalid, and UpdateTraceShow then empties the display before filling it again.
 */
#include "workpieces/model/TWeldGroup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "shapes/TObserver.h"
#include "workpieces/model/PickedShapes.h"
#include "workpieces/model/TMultiWeld.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/TSearchPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TTraceShow.h"
#include "workpieces/paths/TWeldPath.h"

const std::string G_WeldGroupName = "\xBA\xB8\xBD\xD3\xD7\xE9";
int G_WeldGroupCount = 0;

namespace {

// Returns a reference into the list, which lets moveWeld swap through it. A bad index raises here,
// whereas getWeld answers it with null.
template <class List>
auto checkedAt(List& list, int i) -> decltype(list[0])
{
    if (i < 0 || i >= static_cast<int>(list.size()))
        throw std::out_of_range("invalid vector subscript");
    return list[static_cast<std::size_t>(i)];
}

bool hasConnectedWeld(const TWeldSeam* weld)
{
    return !weld->getConnectedWeldId().isNull();
}

// Whether the search type uses the second search path.
bool usesSecondSearch(const std::string& type)
{
    // Tracing and clearing of move lists both ask here, so a new search type with a second path
    // has to be added only once.
    return type == "4ptsSearch" || type == "ArcSearch";
}

// The robot traces of a job and the positions the trace display marks.
class TraceList {
public:
    // Lists added without an end still raise the count, as the positions of later ends are counted
    // over all states of the job.
    void add(const std::vector<TGrpState>& states, TraceType type)
    {
        traces.emplace_back(states, type);
        count += static_cast<int>(states.size());
    }
    // A list whose last state ends a stretch of the job.
    void addEnding(const std::vector<TGrpState>& states, TraceType type, std::vector<int>& ends)
    {
        add(states, type);
        // Positions start at 0: lists of 3 and 2 states end at 2 and 4. An empty list is left out,
        // since it would mark the end of the list before it again.
        if (!states.empty())
            ends.push_back(count - 1);
    }
    // The lists go in as the robot runs them, because the end positions depend on the order of
    // adding.
    void addPath(const TWorkPath* path)
    {
        addEnding(path->getMoveList(), Trace_Move, listEnds);
        addEnding(path->getToBeginList(), Trace_ToBegin, listEnds);
        addEnding(path->getStateList(), Trace_State, listEnds);
        addEnding(path->getToEndList(), Trace_ToEnd, listEnds);
    }

    std::vector<TracePair> traces;
    std::vector<int> benchEnds;
    std::vector<int> listEnds;

private:
    int count = 0;
};

// The search paths a weld's robot motion runs, in order.
std::vector<TWorkPath*> searchPathsOf(const TWeldSeam& weld)
{
    std::vector<TWorkPath*> paths;
    if (const TSeriesWeldData* series = weld.getSeriesData())
        paths.insert(paths.end(), series->getSearchPaths().begin(), series->getSearchPaths().end());
    if (weld.getSearchPath1() != nullptr)
        paths.push_back(weld.getSearchPath1());
    // A second path may exist without being run, so the search type decides as well.
    if (weld.getSearchPath2() != nullptr && usesSecondSearch(weld.getSearchType()))
        paths.push_back(weld.getSearchPath2());
    return paths;
}

// The weld paths of a weld's robot motion: the combined series path, the
// passes of a multi-pass weld (base path first), or the weld path.
std::vector<TWorkPath*> weldPathsOf(const TWeldSeam& weld)
{
    // A series takes precedence over passes, and passes over the weld's own path. The own path may
    // be null, so callers test the entries.
    if (const TSeriesWeldData* series = weld.getSeriesData())
        return {series->getCombinePath()};
    if (TMultiWeld* passes = weld.getMultiData()) {
        std::vector<TWorkPath*> paths;
        for (TWeldPath* path : *passes)
            if (path != nullptr)
                paths.push_back(path);
        return paths;
    }
    return {weld.getOwnWeldPath()};
}

} // namespace

TWeldGroup::TWeldGroup() : traceShow(std::make_shared<TTraceShow>()), uuid(TUuid::createUuid())
{
    // Character 65 is 'A', so a count of 0 gives the suffix A and a count of 2 gives C. The count
    // is not lowered when a group goes, and copies take over the name without counting.
    name = G_WeldGroupName + static_cast<char>(65 + G_WeldGroupCount);
    ++G_WeldGroupCount;
}

TWeldGroup::~TWeldGroup()
{
    unlistWelds();
}

// The copy has the same identifier, lists the same seams and shares the trace display, so clearing
// the display through one group empties it for both. The seams then have to be told about the
// additional group.
TWeldGroup::TWeldGroup(const TWeldGroup& other)
    : weldNameCounter(other.weldNameCounter), traceShow(other.traceShow), resetStates(other.resetStates),
      workpieceMap(other.workpieceMap), welds(other.welds), lastWelds(other.lastWelds), pairWelds(other.pairWelds),
      observers(other.observers), uuid(other.uuid), name(other.name), stateValid(other.stateValid),
      lastCamCurve(other.lastCamCurve)
{
    listWelds();
}

TWeldGroup& TWeldGroup::operator=(const TWeldGroup& other)
{
    if (this != &other) {
        // Must come before the lists are overwritten, since it finds the seams to tell by reading
        // them; listWelds follows once the new lists are in place.
        unlistWelds();
        weldNameCounter = other.weldNameCounter;
        traceShow = other.traceShow;
        resetStates = other.resetStates;
        workpieceMap = other.workpieceMap;
        welds = other.welds;
        lastWelds = other.lastWelds;
        pairWelds = other.pairWelds;
        observers = other.observers;
        uuid = other.uuid;
        name = other.name;
        stateValid = other.stateValid;
        lastCamCurve = other.lastCamCurve;
        listWelds();
    }
    return *this;
}

// ---- What the group lists ----

std::vector<TWeldSeam*> TWeldGroup::listedWelds() const
{
    // Each seam appears once however many lists hold it, and the empty places that forgetWeld
    // leaves in pairs are skipped.
    std::vector<TWeldSeam*> listed;
    const auto add = [&listed](TWeldSeam* weld) {
        if (weld != nullptr && std::find(listed.begin(), listed.end(), weld) == listed.end())
            listed.push_back(weld);
    };
    std::for_each(welds.begin(), welds.end(), add);
    std::for_each(lastWelds.begin(), lastWelds.end(), add);
    for (const std::vector<TWeldSeam*>& pair : pairWelds)
        std::for_each(pair.begin(), pair.end(), add);
    return listed;
}

bool TWeldGroup::lists(const TWeldSeam* weld) const
{
    const std::vector<TWeldSeam*> listed = listedWelds();
    return std::find(listed.begin(), listed.end(), weld) != listed.end();
}

// Judges by the lists as they are now, so call it after the change. A seam taken out of the weld
// list but still among the last welds stays listed.
void TWeldGroup::relist(TWeldSeam* weld)
{
    if (weld == nullptr)
        return;
    if (lists(weld))
        weld->listedBy(this);
    else
        weld->unlistedBy(this);
}

void TWeldGroup::listWelds()
{
    for (TWeldSeam* weld : listedWelds())
        weld->listedBy(this);
}

void TWeldGroup::unlistWelds()
{
    for (TWeldSeam* weld : listedWelds())
        weld->unlistedBy(this);
}

// Drops the seam from all lists without telling it. The seam must still be alive, because unlinkAt
// reads its identifiers.
void TWeldGroup::forgetWeld(TWeldSeam* weld)
{
    // The search restarts after each removal, because erasing invalidates the iterator and the
    // seam may stand in the list more than once.
    for (auto found = std::find(welds.begin(), welds.end(), weld); found != welds.end();
         found = std::find(welds.begin(), welds.end(), weld))
        unlinkAt(static_cast<int>(found - welds.begin()), weld);
    lastWelds.erase(std::remove(lastWelds.begin(), lastWelds.end(), weld), lastWelds.end());
    // Pairs keep their size: the place becomes null, so the partner's index does not shift.
    for (std::vector<TWeldSeam*>& pair : pairWelds)
        std::replace(pair.begin(), pair.end(), weld, static_cast<TWeldSeam*>(nullptr));
}

// ---- Welds ----

int TWeldGroup::indexOf(const TWeldSeam* weld) const
{
    // Compares identifiers, not pointers, so a different object with the same identifier is found
    // too.
    const auto found = std::find_if(
        welds.begin(), welds.end(), [weld](const TWeldSeam* listed) { return listed->Uuid() == weld->Uuid(); });
    return found == welds.end() ? -1 : static_cast<int>(found - welds.begin());
}

void TWeldGroup::recordWeld(const TWeldSeam* weld)
{
    // The first seam of a workpiece sets the recorded placement; later ones only add their
    // identifier and leave it as it is.
    const auto record = workpieceMap.find(weld->getWorkpieceUuid());
    if (record == workpieceMap.end())
        workpieceMap[weld->getWorkpieceUuid()] = TrsfGroup {{weld->Uuid()}, weld->getCurrentTrsf()};
    else
        record->second.weldIds.insert(weld->Uuid());
}

bool TWeldGroup::AddWeld(TWeldSeam* weld)
{
    // Here the pointer decides, not the identifier as in indexOf.
    if (weld == nullptr || std::find(welds.begin(), welds.end(), weld) != welds.end())
        return false;
    welds.push_back(weld);
    weld->listedBy(this);
    recordWeld(weld);
    if (weld->Name().empty())
        setDefaultWeldName(weld);
    for (const auto& entry : observers)
        weld->AddObserver(entry.second);
    // Comes last, when the name and observers are already set.
    weld->Update();
    return true;
}

void TWeldGroup::setDefaultWeldName(TWeldSeam* weld)
{
    weld->setName(std::to_string(weldNameCounter));
    ++weldNameCounter;
}

void TWeldGroup::RemoveWeld(TWeldSeam* weld)
{
    if (weld == nullptr)
        return;
    const int index = indexOf(weld);
    if (index < 0)
        return;
    // Fetched before unlinkAt shifts the indices. It may be another object than the argument, and
    // it is the listed one that has to be told.
    TWeldSeam* removed = welds[static_cast<std::size_t>(index)];
    unlinkAt(index, weld);
    relist(removed);
}

void TWeldGroup::unlinkAt(int index, const TWeldSeam* weld)
{
    // The record itself stays even when its last identifier goes, so the workpiece's placement in
    // the group is kept.
    const auto record = workpieceMap.find(weld->getWorkpieceUuid());
    if (record != workpieceMap.end())
        record->second.weldIds.erase(weld->Uuid());
    welds.erase(welds.begin() + index);
    if (hasConnectedWeld(weld)) {
        stateValid = false;
        traceShow->Clear();
    }
}

TWeldSeam* TWeldGroup::getWeld(int i) const
{
    return i >= 0 && i < getWeldCount() ? welds[static_cast<std::size_t>(i)] : nullptr;
}

TWeldSeam* TWeldGroup::getWeld(TUuid id) const
{
    const auto found
        = std::find_if(welds.begin(), welds.end(), [&id](const TWeldSeam* weld) { return weld->Uuid() == id; });
    return found == welds.end() ? nullptr : *found;
}

void TWeldGroup::SetWeldByIndex(TWeldSeam* weld, int i)
{
    if (i < 0 || i >= getWeldCount())
        return;
    // Both are relisted only after the exchange, as the replaced seam may still stand at another
    // index or in a side list.
    TWeldSeam* replaced = std::exchange(welds[static_cast<std::size_t>(i)], weld);
    relist(replaced);
    relist(weld);
}

void TWeldGroup::SetWeldByUuid(TWeldSeam* weld, TUuid id)
{
    for (std::size_t i = 0; i < welds.size(); ++i) {
        if (welds[i] != nullptr && welds[i]->Uuid() == id) {
            SetWeldByIndex(weld, static_cast<int>(i));
            return;
        }
    }
}

void TWeldGroup::moveWeld(int a, int b)
{
    // Swaps two places rather than shifting: with A, B, C, D, moving 0 to 2 gives C, B, A, D. Both
    // indices are checked before anything changes.
    TWeldSeam*& first = checkedAt(welds, a);
    TWeldSeam*& second = checkedAt(welds, b);
    if (hasConnectedWeld(first) || hasConnectedWeld(second))
        stateValid = false;
    std::swap(first, second);
}

std::vector<TWeldSeam*> TWeldGroup::GetWeldListByWorkpiece(TUuid id) const
{
    std::vector<TWeldSeam*> list;
    std::copy_if(welds.begin(), welds.end(), std::back_inserter(list),
        [&id](const TWeldSeam* weld) { return weld->getWorkpieceUuid() == id; });
    return list;
}

TWeldSeam* TWeldGroup::selectWeld(opencascade::handle<TViewShape> picked, int& weldIndex, int& childIndex)
{
    // The chain runs from the picked shape up through its parents. For point, path, root the match
    // is the root and the entry before it is the path, whose position among the root's children
    // becomes childIndex. If the root itself was picked, childIndex keeps the caller's value.
    const std::vector<TViewShape*> chain = PickedShapes::selfAndParents(picked);
    for (std::size_t i = 0; i < welds.size(); ++i) {
        const opencascade::handle<TViewShape> root = welds[i]->getWeldShape();
        if (root.IsNull())
            continue;
        const auto match = PickedShapes::findId(chain, root->getId());
        if (match == chain.end())
            continue;
        weldIndex = static_cast<int>(i);
        if (match != chain.begin()) {
            // The child of the root on the way up from the pick.
            const TViewShape* child = *(match - 1);
            int position = 0;
            root->forEachChild([&](TViewShape& shape) {
                if (&shape == child)
                    childIndex = position;
                ++position;
            });
        }
        return welds[i];
    }
    weldIndex = -1;
    childIndex = -1;
    return nullptr;
}

// ---- Placements ----

std::map<TUuid, gp_Trsf> TWeldGroup::getWorkpieceMap() const
{
    std::map<TUuid, gp_Trsf> map;
    for (const auto& entry : workpieceMap)
        map.emplace(entry.first, entry.second.trsf);
    return map;
}

bool TWeldGroup::addElementToWorkpieceMap(TUuid workpieceId, gp_Trsf trsf)
{
    // Creates a record without seams if there is none, and keeps the identifiers of an existing
    // one.
    workpieceMap[workpieceId].trsf = trsf;
    return true;
}

void TWeldGroup::removeWorkpiece(TUuid workpieceId)
{
    workpieceMap.erase(workpieceId);
}

// Call it after the seam has its new workpiece identifier, because recordWeld reads that from the
// seam.
void TWeldGroup::moveWeldRecord(TWeldSeam* weld, TUuid previousWorkpiece)
{
    const auto previous = workpieceMap.find(previousWorkpiece);
    if (previous != workpieceMap.end())
        previous->second.weldIds.erase(weld->Uuid());
    recordWeld(weld);
}

gp_Trsf TWeldGroup::getWorkpieceTrsfInGroup(TUuid workpieceId) const
{
    const auto record = workpieceMap.find(workpieceId);
    // An unknown workpiece gets the identity.
    return record == workpieceMap.end() ? gp_Trsf() : record->second.trsf;
}

bool TWeldGroup::HasWeldInGroup(TUuid workpieceId) const
{
    const auto record = workpieceMap.find(workpieceId);
    return record != workpieceMap.end() && !record->second.weldIds.empty();
}

// ---- Traces ----

void TWeldGroup::UpdateTraceShow()
{
    std::string armName = "arm";
    // The first weld names the arm for the whole display, even if it is not traced itself.
    if (!welds.empty() && !welds.front()->getArmNames().empty())
        armName = welds.front()->getArmNames().front();
    if (!stateValid)
        traceShow->InitAllTraces({}, armName, {}, {});

    TraceList list;
    bool traced = false;
    for (TWeldSeam* weld : welds) {
        // Welds that need no work or must be remapped first are left out of the traces.
        if (!weld->getNeedWork() || !weld->RemapValid())
            continue;
        traced = true;
        // Added without an end mark, but its states still count towards the positions that follow.
        if (!weld->getBeforeBenchList().empty())
            list.add(weld->getBeforeBenchList(), Trace_Move);
        if (!weld->getBenchStateList().empty())
            list.addEnding(weld->getBenchStateList(), Trace_Bench, list.benchEnds);
        for (TWorkPath* path : searchPathsOf(*weld))
            list.addPath(path);
        for (TWorkPath* path : weldPathsOf(*weld))
            if (path != nullptr)
                list.addPath(path);
    }
    // The reset motion closes the job once, after the last weld, and is not shown if no weld was
    // traced.
    if (traced)
        list.addEnding(resetStates, Trace_Move, list.listEnds);
    traceShow->InitAllTraces(list.traces, armName, list.benchEnds, list.listEnds);
}

void TWeldGroup::removeTraceDisplay()
{
    traceShow->Clear();
    traceShow->DoDelete();
}

void TWeldGroup::setStateValid(bool valid)
{
    stateValid = valid;
    // The last CAM curve is dropped together with the states; setting them valid does not bring it
    // back.
    if (!valid)
        lastCamCurve = Json::Value();
}

void TWeldGroup::clearWeldsMoveStates()
{
    for (TWeldSeam* weld : std::vector<TWeldSeam*>(welds)) {
        if (const TSeriesWeldData* series = weld->getSeriesData())
            for (TSearchPath* path : series->getSearchPaths())
                path->ChangeMoveList().clear();
        TSearchPath* first = weld->getSearchPath1();
        // The first search path loses its move list only when its three other lists are all
        // filled.
        if (first != nullptr && !first->getStateList().empty() && !first->getToBeginList().empty()
            && !first->getToEndList().empty())
            first->ChangeMoveList().clear();
        if (weld->getSearchPath2() != nullptr && usesSecondSearch(weld->getSearchType()))
            weld->getSearchPath2()->ChangeMoveList().clear();
        // Follows the precedence of weldPathsOf, except that the passes of a multi-pass weld keep
        // their move lists.
        if (const TSeriesWeldData* series = weld->getSeriesData())
            series->getCombinePath()->ChangeMoveList().clear();
        else if (weld->getMultiData() == nullptr && weld->getOwnWeldPath() != nullptr)
            weld->getOwnWeldPath()->ChangeMoveList().clear();
    }
    resetStates.clear();
}

bool TWeldGroup::WeldListNeedRemap() const
{
    return std::any_of(welds.begin(), welds.end(), [](const TWeldSeam* weld) { return !weld->RemapValid(); });
}

void TWeldGroup::SetAllWeldRemapValid(bool valid)
{
    for (TWeldSeam* weld : welds)
        weld->SetRemapValid(valid);
}

// ---- Host lists ----

void TWeldGroup::addPairWeld(std::vector<TWeldSeam*> pair)
{
    pairWelds.push_back(std::move(pair));
    for (TWeldSeam* weld : pairWelds.back())
        relist(weld);
}

void TWeldGroup::clearPairWeld()
{
    // Taken before clearing; afterwards the seams that were only in a pair could no longer be
    // found and told.
    const std::vector<TWeldSeam*> listed = listedWelds();
    pairWelds.clear();
    std::for_each(listed.begin(), listed.end(), [this](TWeldSeam* weld) { relist(weld); });
}

void TWeldGroup::addLastWeldList(TWeldSeam* weld)
{
    lastWelds.push_back(weld);
    relist(weld);
}

void TWeldGroup::clearLastWeldList()
{
    // As in clearPairWeld, the seams are collected while the list still holds them.
    const std::vector<TWeldSeam*> listed = listedWelds();
    lastWelds.clear();
    std::for_each(listed.begin(), listed.end(), [this](TWeldSeam* weld) { relist(weld); });
}

std::vector<TWeldSeam*> TWeldGroup::getPairWeld(int i) const
{
    return checkedAt(pairWelds, i);
}

TWeldSeam* TWeldGroup::getLastWeldList(int i) const
{
    return checkedAt(lastWelds, i);
}

void TWeldGroup::AddObserver(TObserver* observer)
{
    if (observer == nullptr)
        return;
    // Observers are keyed by name, so a later one replaces an earlier one of the same name.
    // AddWeld hands them on to new seams.
    observers[observer->Name()] = observer;
    traceShow->AddObserver(observer);
}
