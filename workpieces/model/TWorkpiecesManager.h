#pragma once

#include <Standard_Handle.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bravix/TUuid.h"
#include "common/TGrpState.h"
#include "shapes/TViewShape.h"

class TObserver;
class TWeldGroup;
class TWeldSeam;
class TWorkpiece;

namespace workpieces {

// The loaded welds a manager keeps while they are bound to no workpiece (it
// frees them with the project). Each kept weld knows the list and leaves it
// when it is destroyed, so the list never holds a freed weld; moving the list
// moves that link along. The list itself frees nothing.
class KeptWelds {
public:
    KeptWelds() = default;
    ~KeptWelds();
    KeptWelds(const KeptWelds&) = delete;
    KeptWelds& operator=(const KeptWelds&) = delete;
    KeptWelds(KeptWelds&& other) noexcept;
    KeptWelds& operator=(KeptWelds&& other) noexcept;

    // A weld kept already, or null, changes nothing.
    void push_back(TWeldSeam* weld);
    bool empty() const { return welds_.empty(); }
    TWeldSeam* front() const { return welds_.front(); }
    std::vector<TWeldSeam*>::const_iterator begin() const { return welds_.begin(); }
    std::vector<TWeldSeam*>::const_iterator end() const { return welds_.end(); }
    // Lets go of every weld (they are not freed).
    void clear();

private:
    friend class ::TWeldSeam;
    void forget(TWeldSeam* weld);
    // The welds learn that this list keeps them.
    void adopt();

    std::vector<TWeldSeam*> welds_;
};

} // namespace workpieces

// The project: its workpieces and weld groups, the current group, the host's
// observers, the workbench the project is bound to, and the project document
// (save and load of the whole project as one JSON record).
//
// A workpiece's placement is the transformation of its display shape; two
// placements are the same within 1e-7. Switching groups moves the workpieces
// to the group's placements.
//
// Ownership: the manager owns its workpieces and groups and the welds it
// loads; a weld is listed by its group and its workpiece and deleted with its
// workpiece. deleteWorkpiece and deleteAll take things out of the view before
// freeing them; the destructor frees what is left without notifying anybody
// (the view may be gone by then). The manager is moved, never copied.
// Observers are not owned.
//
// Order of use: register the view's observer (addObserver) first, then build
// the project (addWorkpiece, AddWeldGroup, welds through the current group)
// or load one into the still empty manager.
//
// Deleting one weld (the manager has no call of its own for it):
//   1. weld->DoDelete();  // its bead, label and pose lines leave the view
//   2. destroy it         // delete, or reset the std::unique_ptr that owns
//                         // it: it leaves every list that holds it
// Destroying a weld takes it out of every weld group (welding order, pair
// lists, where its entry becomes null, last welds, its workpiece record), out
// of its workpiece's weld list, off its pair weld and out of the manager's
// unbound welds, so the next save and deleteAll never meet it. Unlinking it
// first (TWeldGroup::RemoveWeld, TWorkpiece::deleteWeld), in any order, is
// allowed and changes nothing more; after step 2 the pointer is gone: pass it
// to nothing. Model classes have no virtual destructor: delete a weld as a
// TWeldSeam*, never through a base pointer. Then TWeldGroup::UpdateTraceShow
// redraws the group's traces without it.
//
// Moving one workpiece so that the move is saved: moveWorkpiece (below). A
// move with TWorkpiece::transformBy alone is a display move: the next load or
// SetCurWeldGroup puts the workpiece back at its group placement. Changing
// the group placement alone (addElementToWorkpieceMap) leaves the welds made
// at the old placement, so a load binds none of them.
class TWorkpiecesManager {
public:
    // Empty project: group counter 1, a new identifier, no bench, no group.
    TWorkpiecesManager();
    ~TWorkpiecesManager();
    TWorkpiecesManager(const TWorkpiecesManager&) = delete;
    TWorkpiecesManager& operator=(const TWorkpiecesManager&) = delete;
    // The source is left empty.
    TWorkpiecesManager(TWorkpiecesManager&& other) noexcept;
    TWorkpiecesManager& operator=(TWorkpiecesManager&& other) noexcept;

    // ---- Workpieces ----
    // Takes ownership, gives the workpiece every observer (ascending name
    // order) and updates it. Null is ignored.
    void addWorkpiece(TWorkpiece* workpiece);
    // Removes the workpiece's welds from every group (and its placement
    // records), deletes the welds and then the workpiece from the model and
    // frees them; false, with nothing changed, for a workpiece not in the
    // project.
    bool deleteWorkpiece(TWorkpiece* workpiece);
    // deleteWorkpiece for every workpiece, then takes every group's trace
    // display out of the view and frees the groups and the loaded welds that
    // belong to no workpiece, and drops the workpiece records a load refused.
    // The current group identifier stays, so CurWeldGroup() is null
    // afterwards. Always true.
    bool deleteAll();
    // Moves the workpiece by T (world coordinates, applied after its
    // placement) in the project: the display shape and the displays of its
    // welds follow; the current weld group records the new placement; the
    // welds made at the old placement (their initial placement equals it) are
    // made at the new one: their paths, end records, passes, series data and
    // near curve move with the workpiece and their initial placement becomes
    // the new placement (a pair weld stays where it is). Then the workpiece is
    // updated. Saved and loaded, the workpiece stands at the new placement
    // with those welds bound. T within 1e-7 of identity changes nothing and
    // gives true; a workpiece not in the project or without a display shape
    // gives false, with nothing changed.
    bool moveWorkpiece(TWorkpiece* workpiece, gp_Trsf T);
    // std::out_of_range "invalid vector subscript" outside 0..count-1.
    TWorkpiece* getWorkpiece(int i) const;
    std::vector<TWorkpiece*> getAllWorkpiece() const { return workpieces; }
    int getWorkpiecesCount() const { return static_cast<int>(workpieces.size()); }
    // The workpiece whose display shape is picked or one of its parents, and
    // its index; null, with index untouched, when none is.
    TWorkpiece* selectWorkpiece(opencascade::handle<TViewShape> picked, int& index) const;
    // Updates every workpiece in list order.
    void UpdateView();

    // ---- Weld groups ----
    // Creates a group named G_WeldGroupName, the last character of the
    // manager's name (nothing for an empty name) and the group counter, gives
    // it the observers, records every workpiece's current placement in the
    // current group (when there is one) and in the new group, and makes it
    // current. Returns its identifier.
    TUuid AddWeldGroup();
    // Makes the group current and moves every workpiece it places to that
    // placement (a workpiece already there is neither moved nor updated; a
    // moved one records the placement as initial and is updated). An
    // identifier no group has changes nothing.
    void SetCurWeldGroup(TUuid id);
    // Null when no group is current (none yet, deleted, or a loaded project
    // without groups).
    TWeldGroup* CurWeldGroup() const;
    TWeldGroup* CurWeldGroup(TUuid id) const;
    std::vector<TWeldGroup*> getAllWeldGroup() const { return weldGroups; }
    // {"groups": [{"uuid", "name"}, ...] or null, "idx": index of the current
    // group (absent when none)}, GBK names kept as bytes.
    std::string GroupsToStr() const;

    // ---- Observers, name, bench ----
    // Stores the observer under its name (replacing one of the same name) and
    // passes it to every group; existing workpieces and welds do not receive
    // it. Null is ignored.
    void addObserver(TObserver* observer);
    void setName(std::string text) { name = std::move(text); }
    std::string Name() const { return name; }
    void BindBench(TUuid id) { benchUuid = id; }
    TUuid BenchUuid() const { return benchUuid; }
    // Stored for the host; nothing in the library calls it.
    void registerBenchCall(std::function<bool(gp_Trsf, TMapState&)> call) { benchCall = std::move(call); }
    void AssignBenchRotate(TWeldSeam*) { }

    // ---- Project document ----
    // {"workpiece_arr": [...] | null, "group_arr": [...] | null,
    //  "bench_uuid": text, "group_idx": group counter}.
    Json::Value AllToJson() const;
    // Loads a project document into the empty manager: every readable
    // workpiece, then every group with its welds. A weld is bound to the
    // workpiece whose placement in the group equals the weld's initial
    // placement (the one whose identifier the weld records wins among
    // several). What cannot be taken (a workpiece whose shape cannot be read,
    // a weld record that cannot be read, a weld that matches no workpiece, a
    // bead that cannot be built) is reported on standard output and the rest
    // loads. The first group becomes current (none for a document without
    // groups); the workpieces stand at the placement of the last group that
    // lists them. False, with nothing loaded, when root is not a project
    // document (not a JSON object); true otherwise.
    //
    // A workpiece record that cannot be read is not lost: the manager keeps
    // it as it was read, outside the workpiece list (no count, index or
    // operation sees it), and every save writes it back unchanged after the
    // workpieces, so the next load refuses it again with the same message.
    // Its welds stay unbound and keep naming it, through any number of saves
    // and loads, and the groups keep its placement; they never go to another
    // workpiece at the same placement. deleteAll drops such records.
    bool LoadFromJson(const Json::Value& root);
    // The document as text (UTF-8 and GBK bytes kept), and its reader. False,
    // with a message on standard output and nothing loaded, for any text that
    // does not parse (truncated, not JSON, nested deeper than 1000 arrays and
    // objects); no parser exception reaches the caller.
    std::string AllToText() const;
    bool LoadFromText(const std::string& text);

private:
    // Gives the object every observer, in ascending name order.
    template <class Object>
    void giveObservers(Object& object) const
    {
        for (const auto& entry : observers)
            object.AddObserver(entry.second);
    }
    // What a load carries from the workpieces to the groups: the identifiers
    // of the workpiece records it refused.
    struct LoadState {
        std::set<TUuid> refused;
    };
    // list: the array of workpiece records.
    void loadWorkpieces(const Json::Value& list, LoadState& state);
    void loadGroup(const Json::Value& record, const LoadState& state);
    // The workpiece a loaded weld belongs to: among those whose placement in
    // the group equals the weld's initial placement, the one the weld names,
    // else the first; null when none matches or the weld's workpiece was
    // refused.
    TWorkpiece* matchWorkpiece(
        const TWeldSeam& weld, const std::map<TUuid, gp_Trsf>& placements, const LoadState& state) const;
    // Moves the workpiece and the displays of its welds to the placement.
    static void moveTo(TWorkpiece& workpiece, const gp_Trsf& placement);
    // Frees everything owned without notifying anybody.
    void release();

    int groupCounter = 1;
    std::string name;
    TUuid uuid;
    TUuid benchUuid;
    TUuid curGroupUuid;
    std::vector<TWorkpiece*> workpieces;
    std::vector<TWeldGroup*> weldGroups;
    std::map<std::string, TObserver*> observers;
    std::function<bool(gp_Trsf, TMapState&)> benchCall;
    // Loaded welds that matched no workpiece: owned here, listed by a group.
    workpieces::KeptWelds unboundWelds;
    // Workpiece records a load refused, as they were read: written back by
    // every save.
    std::vector<Json::Value> refusedWorkpieces_;
};
