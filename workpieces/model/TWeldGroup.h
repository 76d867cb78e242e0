#pragma once

#include <Standard_Handle.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bravix/TUuid.h"
#include "common/TGrpState.h"
#include "shapes/TViewShape.h"

class TObserver;
class TTraceShow;
class TWeldSeam;

// "焊接组" (weld group) as GBK bytes; it begins every group name.
extern const std::string G_WeldGroupName;
// Groups constructed in this process; the default name takes its letter.
extern int G_WeldGroupCount;

// What a weld group keeps per workpiece: the identifiers of its welds on the
// workpiece and the workpiece's placement for this job (only the placement is
// saved).
struct TrsfGroup {
    std::set<TUuid> weldIds;
    gp_Trsf trsf;
};

// One welding job of a project: the welds in welding order, the placement of
// every workpiece for the job, the host's lists of pair welds and last welds,
// the robot-cell states after the job, and a display of the robot traces
// planned for the whole job.
//
// Units: model units (mm); placements are workpiece placements in the world.
//
// Ownership: the group lists welds without owning them (removing a weld only
// unlinks it; a weld that is destroyed unlinks itself from every list of the
// group); the manager owns both. The trace display is shared by copies
// and freed with the last of them, silently: the manager takes it out of the
// view (removeTraceDisplay) before it deletes a group. Observers are not
// owned.
class TWeldGroup {
public:
    // Weld counter 1, a new identifier, the name G_WeldGroupName followed by
    // the letter 'A' + G_WeldGroupCount (then the count goes up), no weld.
    TWeldGroup();
    ~TWeldGroup();
    // Member-wise: the copy lists the same welds and shares the trace
    // display.
    TWeldGroup(const TWeldGroup& other);
    TWeldGroup& operator=(const TWeldGroup& other);

    // ---- Welds in welding order ----
    // Appends the weld, records it under its workpiece (a workpiece without a
    // placement record gets the weld's initial placement), names an unnamed
    // weld "1", "2", ..., gives it the group's observers and updates it. A
    // null weld or one already in the group changes nothing: false.
    bool AddWeld(TWeldSeam* weld);
    // Unlinks the weld (matched by identifier); it is not deleted. Removing a
    // weld with a connected weld makes the traced states invalid and clears
    // the trace display. A weld that is not in the group changes nothing.
    // Deleting a weld needs no RemoveWeld: a destroyed weld leaves the group
    // by itself, as this call would, and leaves the pair lists and the last
    // welds too (TWorkpiecesManager.h gives the road).
    void RemoveWeld(TWeldSeam* weld);
    int getWeldCount() const { return static_cast<int>(welds.size()); }
    std::vector<TWeldSeam*> getValidWelds() const { return welds; }
    std::vector<TWeldSeam*> getWeldList() const { return welds; }
    // Null outside 0..count-1.
    TWeldSeam* getWeld(int i) const;
    // The first weld with that identifier, or null.
    TWeldSeam* getWeld(TUuid id) const;
    // Replace one pointer of the list in place; nothing else changes. An index
    // outside the list, or an identifier no weld has, changes nothing.
    void SetWeldByIndex(TWeldSeam* weld, int i);
    void SetWeldByUuid(TWeldSeam* weld, TUuid id);
    // Swaps the welds at a and b; when either has a connected weld the traced
    // states become invalid. std::out_of_range "invalid vector subscript" for
    // an index outside the list.
    void moveWeld(int a, int b);
    // The welds, in welding order, whose workpiece identifier is id.
    std::vector<TWeldSeam*> GetWeldListByWorkpiece(TUuid id) const;
    // The weld whose display contains picked (the shape or one of its
    // parents is the weld's display root). weldIndex is its position;
    // childIndex the position of picked among the root's children when picked
    // is not the root (the last child when picked lies deeper), unchanged when
    // it is. No match or a null pick: null, and both indices -1.
    TWeldSeam* selectWeld(opencascade::handle<TViewShape> picked, int& weldIndex, int& childIndex);

    // ---- Workpiece placements ----
    // Workpiece identifier -> placement in this group, a copy.
    std::map<TUuid, gp_Trsf> getWorkpieceMap() const;
    // Sets the workpiece's placement, creating its record if needed; true.
    bool addElementToWorkpieceMap(TUuid workpieceId, gp_Trsf trsf);
    // Drops the workpiece's record (its placement and weld identifiers).
    void removeWorkpiece(TUuid workpieceId);
    // Identity when the group holds no record for the workpiece.
    gp_Trsf getWorkpieceTrsfInGroup(TUuid workpieceId) const;
    // Lists the weld's identifier under the workpiece the weld names now (a
    // record with the weld's initial placement when there is none), no longer
    // under previousWorkpiece.
    void moveWeldRecord(TWeldSeam* weld, TUuid previousWorkpiece);
    // True when the group holds a weld identifier for the workpiece.
    bool HasWeldInGroup(TUuid workpieceId) const;

    // ---- Identity ----
    TUuid Uuid() const { return uuid; }
    void SetUuid(TUuid id) { uuid = id; }
    std::string Name() const { return name; }
    void SetName(std::string text) { name = std::move(text); }

    // ---- Robot traces ----
    // Rebuilds the trace display from the robot-state lists of the welds that
    // are to be welded and remapped, in welding order, then the reset states.
    void UpdateTraceShow();
    TTraceShow* getTraceShow() const { return traceShow.get(); }
    // Takes the trace display out of the view: its observers are told it is
    // deleted. The group stays usable; the manager calls this before it
    // deletes the group.
    void removeTraceDisplay();
    // Whether the traced robot states are up to date. Setting false also
    // resets the last camera curve to null.
    void setStateValid(bool valid);
    bool getStateValid() const { return stateValid; }
    // A value the host keeps with the group (its last camera curve).
    void SetLastCamCurve(const Json::Value& value) { lastCamCurve = value; }
    Json::Value GetLastCamCurve() const { return lastCamCurve; }
    // The robot-cell states after the job; the host fills them here.
    std::vector<TGrpState>& ChangeResetStates() { return resetStates; }
    const std::vector<TGrpState>& getResetStates() const { return resetStates; }
    // Empties the moves-before lists of the welds' traced paths and the
    // reset states.
    void clearWeldsMoveStates();
    // True when some weld's remap is not valid.
    bool WeldListNeedRemap() const;
    void SetAllWeldRemapValid(bool valid);

    // ---- Host lists (not saved) ----
    // A weld destroyed while listed here leaves the lists: its pair entry
    // becomes null (getAllPairWeldName shows "empty"), its last-weld entry
    // goes.
    void addPairWeld(std::vector<TWeldSeam*> pair);
    int getPairWeldCount() const { return static_cast<int>(pairWelds.size()); }
    // std::out_of_range "invalid vector subscript" outside the lists.
    std::vector<TWeldSeam*> getPairWeld(int i) const;
    void clearPairWeld();
    void addLastWeldList(TWeldSeam* weld);
    // std::out_of_range "invalid vector subscript" outside the list.
    TWeldSeam* getLastWeldList(int i) const;
    std::vector<TWeldSeam*> getLastWeldList() const { return lastWelds; }
    void clearLastWeldList();

    // ---- Observers ----
    // Stores the observer under its name (replacing one of the same name) and
    // passes it to the trace display; welds already in the group do not
    // receive it. A null observer is ignored.
    void AddObserver(TObserver* observer);

    // ---- JSON for the host (GBK names kept as bytes) ----
    // {"welds": [{"name", "status", "selected", "uuid", "Template",
    // "remapValid", "WeldType", "port"}, ...]}; "" for a group without welds.
    std::string getAllWeldName() const;
    // {"welds": [[{"name"} or "empty", ...], ...]} ("welds" null without pair
    // lists, an empty list as null); "" for a group without welds.
    std::string getAllPairWeldName() const;
    void displaySegs(bool) { }

    // ---- Group record of the project file ----
    Json::Value ToJson() const;
    // Reads a group record into a new group: placements, the weld counter,
    // one new weld per readable weld record (added as AddWeld does; a record
    // that cannot be read is reported on standard output and skipped), pair
    // links inside the group, reset states, name, identifier and flags; then
    // rebuilds the trace display. The caller takes ownership of the welds
    // created (getWeldList). Members of the wrong type read as missing.
    // False, with nothing read, when record is not an object.
    bool FromJson(const Json::Value& record);

private:
    // A weld that is destroyed leaves the group's lists by itself.
    friend class TWeldSeam;
    // Drops the weld from the welding order (as RemoveWeld does), from the
    // pair lists (its entries become null) and from the last welds.
    void forgetWeld(TWeldSeam* weld);
    // Every weld the group lists (welding order, pair lists, last welds),
    // once each.
    std::vector<TWeldSeam*> listedWelds() const;
    bool lists(const TWeldSeam* weld) const;
    // The weld learns whether the group still lists it.
    void relist(TWeldSeam* weld);
    void listWelds();
    void unlistWelds();
    // Takes the entry at index out of the welding order and weld (the entry
    // or one with its identifier) out of its workpiece's record; a weld with a
    // connected weld invalidates the traced states.
    void unlinkAt(int index, const TWeldSeam* weld);

    // Adds the weld's identifier to its workpiece's record, creating the
    // record at the weld's initial placement.
    void recordWeld(const TWeldSeam* weld);
    // Names the weld with the counter's decimal text, then counts up.
    void setDefaultWeldName(TWeldSeam* weld);
    int indexOf(const TWeldSeam* weld) const;

    int weldNameCounter = 1;
    std::shared_ptr<TTraceShow> traceShow;
    std::vector<TGrpState> resetStates;
    std::map<TUuid, TrsfGroup> workpieceMap;
    std::vector<TWeldSeam*> welds;
    std::vector<TWeldSeam*> lastWelds;
    std::vector<std::vector<TWeldSeam*>> pairWelds;
    std::map<std::string, TObserver*> observers;
    TUuid uuid;
    std::string name;
    bool stateValid = false;
    Json::Value lastCamCurve;
};
