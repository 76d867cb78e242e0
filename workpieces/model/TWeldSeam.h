#pragma once

#include <AIS_TextLabel.hxx>
#include <Quantity_Color.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include <string>
#include <vector>

#include "bravix/TUuid.h"
#include "common/TGrpState.h"
#include "shapes/TViewShape.h"
#include "workpieces/model/TWeldBase.h"

class TGeoCurve;
class TMultiWeld;
class TSearchPath;
class TSeriesWeldData;
class TWeldPath;
class TWeldPointData;
class TWeldGroup;
class TWorkPath;
class TWorkpiece;
namespace workpieces {
class KeptWelds;
}

// Torch pose types 0 to 3; any other value is held as -1.
using TWeldPoseType = int;
// 0 weld and search valid, 1 search invalid, 2 weld invalid, 3 neither valid.
using TWeldStatus = int;
// Scan mode of a linear search.
using TScanType = int;
// "backSearch", "LinearSearch", "3dCamSearch", "4ptsSearch", "ArcSearch",
// "TurningSearch" or another text (no search).
using TSearchType = std::string;

// Which parameter groups the user set by hand (indices of the manual flags).
enum TManualFlag {
    ManualWeld = 0,
    ManualRYRZ = 1,
    ManualSearch = 2,
    ManualOthers = 3,
    ManualSearch_2 = 4,
    ManualMarkPoint = 5,
};

// One weld seam on one workpiece: the weld path the torch follows, the search
// paths that find the seam first, the data of its two ends, optional
// series-weld and multi-pass data, the search parameters, the bench state and
// robot-state lists the host plans for it, three placements and its display.
//
// Units and frames: lengths in model units (mm), angles in radians unless a
// call says otherwise. The seam's geometry (paths, end records, near curve)
// is in the frame of the workpiece placement `init_trsf` it was made at.
//
// Ownership: the seam owns its weld path, its search paths, its start and end
// records, its series data, its multi-pass data and its near curve, and
// deletes them when destroyed (every path as the class it was created as).
// Setters of these parts take ownership of the new object and do not delete
// the one they replace: the caller takes that one back. The workpiece and the
// pair weld are references only; a pair link is cleared on both sides when
// either seam is deleted or destroyed. Weld groups and workpieces list seams
// without owning them; a seam that is destroyed leaves every such list (and
// the manager's unbound welds) by itself. To delete one seam from a project:
// DoDelete, then destroy it (TWorkpiecesManager.h). The compiler-made copy shares every owned part with its
// source, so only one of the two may be destroyed; `assign` is the deep copy.
class TWeldSeam : public TWeldBase {
public:
    // A new identifier for the seam and for its display root, six false manual
    // flags, a new default weld path, no search path, no end record.
    TWeldSeam();
    ~TWeldSeam();
    TWeldSeam(const TWeldSeam&) = default;
    TWeldSeam& operator=(const TWeldSeam&) = default;

    // ---- Virtual slots, in slot order ----
    // 0: notifies the seam's observers, then updates the weld path, the search
    //    paths that are set and the multi-pass data.
    void Update() override;
    // 1: registers the observer on the seam, its weld path, its search paths,
    //    its multi-pass data and its series data.
    void AddObserver(TObserver* observer) override;
    // 2: { the bead root }.
    std::vector<opencascade::handle<TViewShape>> Shapes() override;
    // 3: { the name label } once it exists, else empty.
    std::vector<opencascade::handle<AIS_TextLabel>> Lables() override;
    // 4: the weld record (an element of a weld group's "weldListData").
    void ToJson(Json::Value& json) override;
    // 5: reads a weld record into a new seam. False, with the seam unchanged,
    //    when the record cannot be read (not an object, a damaged part).
    bool FromJson(const Json::Value& json) override;
    // 6, 7: the TShape operation on the seam, then on its paths and passes.
    void Erase() override;
    void Restore() override;
    // 8: marks the seam deleted and notifies, deletes the passes, the pose
    //    lines of its paths, its bead and label from the view, and clears the
    //    pair link on both sides.
    void DoDelete() override;
    // 9: inherited.
    using TShape::assign;
    // 10: a null value.
    Json::Value ToCAMPath() override;
    // 11: deep copy of other (no part shared afterwards, every part this
    //     seam replaces is freed). A search path of other that is bound to no
    //     model (or missing) leaves this seam's as it is. From a series weld
    //     this seam takes the sections and keeps its own weld path; from a
    //     single weld it takes the weld path and drops its sections. The bead
    //     root and the label are not copied. assign(this) and null change
    //     nothing.
    virtual void assign(TWeldSeam* other);

    // Reads records of an older form: none is supported; always false.
    bool FromOldJson(const Json::Value& json);

    // ---- Paths and parameters ----
    // The effective weld path: with series data its first weld path (null when
    // it has none), otherwise the seam's own. Display, default parameters,
    // classification and reversal act on it.
    TWeldPath* getWeldPath() const;
    // Replaces the seam's own weld path; ignored while the seam has series data.
    void setWeldPath(TWeldPath* path);
    // The seam's own weld path, also with series data (its record is written
    // from it).
    TWeldPath* getOwnWeldPath() const { return weldPath; }
    TSearchPath* getSearchPath1() const { return searchPath1; }
    TSearchPath* getSearchPath2() const { return searchPath2; }
    void setSearchPath1(TSearchPath* path) { searchPath1 = path; }
    void setSearchPath2(TSearchPath* path) { searchPath2 = path; }
    std::string getSearchType() const { return searchType; }
    void setSearchType(const TSearchType& type) { searchType = type; }

    // Sets the template number only when n > 0.
    void SetWeldTemplate(int n);
    int GetWeldTemplate() const { return WeldTemplate; }
    void SetScanType(int type) { ScanType = type; }
    int GetScanType() const { return ScanType; }
    void SetLinearSearchSelf(double angle) { LinearSearchSelf = angle; }
    double GetLinearSearchSelf() const { return LinearSearchSelf; }
    void SetLinearSearchPitch(double angle) { LinearSearchPitch = angle; }
    double GetLinearSearchPitch() const { return LinearSearchPitch; }
    void SetLinearSearchPush(double angle) { LinearSearchPush = angle; }
    double GetLinearSearchPush() const { return LinearSearchPush; }
    void SetLinearSearchBackDist(double dist) { LinearSearchBackDist = dist; }
    double GetLinearSearchBackDist() const { return LinearSearchBackDist; }
    // Start and end of the search on the seam, as fractions of its length.
    void setSearchParams(double start, double end);
    double getSearchStartParam() const { return searchStartParam; }
    double getSearchEndParam() const { return searchEndParam; }
    void setAssistSearchParams(double start, double end);
    double getAssistSearchStartParam() const { return assistSearchStartParam; }
    double getAssistSearchEndParam() const { return assistSearchEndParam; }

    // ---- Validity ----
    bool WeldValid() const { return weldValid; }
    void SetWeldValid(bool valid) { weldValid = valid; }
    bool SearchValid() const { return searchValid; }
    void SetSearchValid(bool valid) { searchValid = valid; }
    bool RemapValid() const { return remapValid; }
    void SetRemapValid(bool valid) { remapValid = valid; }
    // 0 both valid, 1 weld only, 2 search only, 3 neither.
    TWeldStatus CheckValid() const;

    // ---- Placements ----
    // The workpiece placement the seam's geometry refers to.
    gp_Trsf getCurrentTrsf() const { return init_trsf; }
    void setCurrentTrsf(gp_Trsf trsf) { init_trsf = trsf; }
    // Stored only.
    gp_Trsf GetStateTrsf() const { return state_trsf; }
    void SetStateTrsf(gp_Trsf trsf) { state_trsf = trsf; }
    // The bench placement through which TransformedByRemap expresses a motion.
    gp_Trsf GetBenchTrsf() const { return bench_trsf; }
    void SetBenchTrsf(gp_Trsf trsf) { bench_trsf = trsf; }

    // ---- Geometry ----
    // Whether the uncut seam curve of the effective weld path is straight.
    bool isLine() const;
    // Distance from the start record's location to where the straight seam
    // meets the near curve; 0 without near curve, for a curved seam, or when
    // the two do not meet.
    double getWeldHoleDis() const;
    // Reverses the effective weld path (with series data: every section and
    // the combined path) and swaps the start and end records. Twice restores
    // the seam.
    void reverseWeldDir();

    // ---- Workpiece and moves ----
    // Binds the seam to the workpiece (not owned): its display shape becomes
    // the model of every path of the seam; an identity `init_trsf` becomes the
    // workpiece's current placement.
    void InitWorkpiece(TWorkpiece* workpiece);
    // Display move by T (world coordinates): the bead, the pose lines and the
    // label follow; data and placements stay, nobody is notified.
    void transformedBy(gp_Trsf T);
    // Data move by T, expressed through the bench placement B as T' = B T B^-1:
    // `init_trsf`, the paths, series data, passes, end records and near curve
    // move by T'. A pair weld is moved too, each seam once per outside call.
    // Identity (within 1e-7) changes nothing. The display is not rebuilt.
    void TransformedByRemap(gp_Trsf T);

    // ---- Default weld parameters (flat object, angles in degrees) ----
    // Clears v, fills it with the seam's defaults and saves it to the file
    // that G_CADFileConfig.weldParamFile names (WELDCELL_WELD_PARAM_FILE);
    // a failed save prints a message naming the file and does not throw.
    // "smoothness" is a whole level of at least 1 (tolerance 0.2 / level).
    void GetDefaultWeldParam(Json::Value& v);
    // Applies a default-parameter object to the seam; missing keys read as 0
    // or false, manual flags are set but never cleared. "smoothness" is taken
    // to the nearest whole level (0.25 is level 0); a level below 1 keeps the
    // path's tolerance. Writing, applying and writing again give the same
    // object. With series data the end trim goes to the last section; a
    // camera search keeps its type. The search group creates the missing
    // search paths with the seam's observers and arm names.
    void SetDefaultWeldParam(const Json::Value& v);

    // ---- Display (bead, label, seam and assist lines) ----
    // Displays stand where the seam is in the world: the seam's geometry moved
    // from its `init_trsf` to the current placement of its workpiece.
    //
    // Rebuilds the bead (one solid per weld path: the series sections, or the
    // weld path) and the label, and notifies the observers; the view's
    // observer removes the old bead solids. A bead is a sector of radius 3.0
    // around the seam on its free side (found by a probe circle of radius 5.0
    // cut by the workpiece), or a disk of radius 3.0 away from material,
    // swept along the working curve with a cap at each end. A solid that
    // cannot be built (no workpiece, a probe wholly in the material, a
    // degenerate curve) is left out, with a message naming the weld for a
    // failure. Always true; never throws.
    bool geneWeldBead();
    // Marks the bead and the pose lines of every path for removal and notifies.
    void ClearShapes();
    // The seam line (a tube of radius 4.0 along the whole seam curve, a ball
    // of radius 5.0 at its start and 3.0 at its end) into out; out stays as it
    // was without a weld path or curve. Not held by the seam. A curve that
    // comes to rest at its start (a null first derivative) starts the tube
    // along its first derivative that moves it. A line that cannot be built
    // (a curve that does not move at its start, a failed sweep) leaves out as
    // it was and prints "Weld line not built for weld " with the name and the
    // reason; nothing is thrown.
    void GetWeldLineViewShape(opencascade::handle<TViewShape>& out);
    // The assist line (a tube of radius 4.0 along the near curve) into out;
    // out stays as it was without a near curve. Not held by the seam. A near
    // curve whose ends meet throws Standard_ConstructionError.
    void GetAssistLineViewShape(opencascade::handle<TViewShape>& out);
    // Recolours the bead from the channel ports and needWork (with series
    // data the i-th solid takes the i-th section's port), then Update.
    void ChangeWeldColor();
    // Hides the bead (not the label), then Update.
    void hideWeldBead();
    // Replaces the label by a new one with the seam's name (GBK bytes, shown
    // as Unicode) at getCentralPnt(); no notification.
    void setLabelName();
    // Shows or hides the pose lines of the weld path and the search paths,
    // then those of the series data.
    void setMoreMdlVisible(bool visible);
    // The label position in the seam's frame: the middle of the working
    // curve's parameter range, or the origin.
    gp_Pnt getCentralPnt();

    // Display colours: white, red, green-yellow, yellow, red, and the seam
    // line's (0, 253, 204) / 255.
    static Quantity_Color idleWeldColor(); // a seam that is not to be welded
    static Quantity_Color beadHighlightColor();
    static Quantity_Color labelColor();
    static Quantity_Color assistLineColor();
    static Quantity_Color weldLineStartColor();
    static Quantity_Color weldLineColor();

    // ---- Fields without a dedicated operation above ----
    // Bench axis values by axis name (radians for the rotations).
    const TMapState& getBenchState() const { return benchState; }
    TMapState& ChangeBenchState() { return benchState; }
    // Robot states before the bench moves and of the bench motion; the host
    // fills them through these references.
    const std::vector<TGrpState>& getBeforeBenchList() const { return beforeBenchList; }
    std::vector<TGrpState>& ChangeBeforeBenchList() { return beforeBenchList; }
    const std::vector<TGrpState>& getBenchStateList() const { return benchStateList; }
    std::vector<TGrpState>& ChangeBenchStateList() { return benchStateList; }

    TWorkpiece* getOwner() const { return owner; }
    TUuid getWorkpieceUuid() const { return workpieceUuid; }
    void setWorkpieceUuid(TUuid id) { workpieceUuid = id; }
    // The pair weld (not owned). Setting it also sets the pair identifier;
    // null unlinks and keeps the identifier.
    TWeldSeam* getPairWeld() const { return pairWeld; }
    void setPairWeld(TWeldSeam* pair);
    TUuid getPairWeldId() const { return pairWeldId; }
    void setPairWeldId(TUuid id) { pairWeldId = id; }
    TUuid getConnectedWeldId() const { return connectedWeldId; }
    void setConnectedWeldId(TUuid id) { connectedWeldId = id; }

    TWeldPoseType getPoseType() const { return poseType; }
    // 0 to 3 kept, any other value held as -1.
    void setPoseType(int type);
    double getWeldLength() const { return weldLength; }
    void setWeldLength(double length) { weldLength = length; }
    bool getNeedWork() const { return needWork; }
    void setNeedWork(bool value) { needWork = value; }
    std::vector<std::string>& getArmNames() { return armNames; }
    void setArmNames(const std::vector<std::string>& names) { armNames = names; }
    // Manual flag i (TManualFlag); std::out_of_range "invalid vector
    // subscript" outside 0..5.
    bool getManualFlag(int i) const;
    void setManualFlag(int i, bool value);

    opencascade::handle<TViewShape> getWeldShape() const { return weldShape; }
    opencascade::handle<AIS_TextLabel> getLabel() const { return label; }

    TWeldPointData* getStartPointData() const { return startPointData; }
    TWeldPointData* getEndPointData() const { return endPointData; }
    void setStartPointData(TWeldPointData* data) { startPointData = data; }
    void setEndPointData(TWeldPointData* data) { endPointData = data; }
    TMultiWeld* getMultiData() const { return multiData; }
    void setMultiData(TMultiWeld* data) { multiData = data; }
    TSeriesWeldData* getSeriesData() const { return seriesData; }
    void setSeriesData(TSeriesWeldData* data) { seriesData = data; }
    TGeoCurve* getNearCurve() const { return nearCurve; }
    void setNearCurve(TGeoCurve* curve) { nearCurve = curve; }

private:
    // The lists that hold seams without owning them keep the seam's record of
    // them up to date, and are told when it is destroyed.
    friend class TWeldGroup;
    friend class TWorkpiece;
    friend class TWorkpiecesManager;
    friend class workpieces::KeptWelds;

    // What lists this seam: the weld groups (welding order, pair lists, last
    // welds), the workpieces and the manager's list of welds bound to no
    // workpiece. A copy of a seam is listed nowhere.
    struct Listings {
        std::vector<TWeldGroup*> groups;
        std::vector<TWorkpiece*> workpieces;
        workpieces::KeptWelds* keeper = nullptr;
        Listings() = default;
        Listings(const Listings&) { }
        Listings& operator=(const Listings&) { return *this; }
    };
    void listedBy(TWeldGroup* group);
    void listedBy(TWorkpiece* workpiece);
    void unlistedBy(TWeldGroup* group);
    void unlistedBy(TWorkpiece* workpiece);
    // Takes the seam out of every list that holds it.
    void leaveListings();

    // The record parts, in the order the reader takes them.
    void readSearchPaths(const Json::Value& json);
    void writeSearchPaths(Json::Value& json) const;
    // Validity as the held paths give it (a reloaded seam).
    void deriveValidity();
    // The seam's own weld path and search paths that are set.
    std::vector<TWorkPath*> seamPaths() const;
    // What the seam's Update, Erase and Restore reach: its own paths and the
    // multi-pass data (not the series data).
    std::vector<TShape*> notifiedParts() const;
    // Every path of the seam: the weld path, the search paths, the series
    // paths (not the passes).
    std::vector<TWorkPath*> allPaths() const;
    // Deletes every owned part and sets it to null.
    void releaseParts();
    // Multi-pass data: the held one is deleted from the model and freed, and
    // data, owned from now on, gets the seam's observers.
    void replaceMultiData(TMultiWeld* data);
    // A deep copy of source's passes for this seam (none for null).
    void assignMultiData(const TMultiWeld* source);
    // Frees the multi-pass data and its passes without notifying.
    void releaseMultiData();
    // Moves the series data, the passes, the end records and the near curve
    // by `moved` (the weld and search paths are the caller's).
    void moveParts(const gp_Trsf& moved);
    // The seam made at `placement` instead: its geometry moves with the
    // workpiece from init_trsf to there (the pair stays), and init_trsf
    // becomes placement.
    void reanchor(const gp_Trsf& placement);
    // Drops the pair link on both sides.
    void unlinkPair();
    // Seams whose pair is this one.
    void removePairedBy(TWeldSeam* seam);

    TMapState benchState;
    std::vector<TGrpState> beforeBenchList;
    std::vector<TGrpState> benchStateList;
    TWorkpiece* owner = nullptr;
    TUuid workpieceUuid;
    TUuid pairWeldId;
    TUuid connectedWeldId;
    TWeldPoseType poseType = 0;
    double weldLength = 0.0;
    bool needWork = true;
    std::vector<std::string> armNames;
    std::vector<bool> manualFlags;
    opencascade::handle<TViewShape> weldShape;
    opencascade::handle<AIS_TextLabel> label;
    TWeldPointData* startPointData = nullptr;
    TWeldPointData* endPointData = nullptr;
    TMultiWeld* multiData = nullptr;
    TSeriesWeldData* seriesData = nullptr;
    double searchStartParam = 0.3;
    double searchEndParam = 0.7;
    double assistSearchStartParam = 0.3;
    double assistSearchEndParam = 0.7;
    double LinearSearchPush = 0.0;
    double LinearSearchBackDist = 0.0;
    TSearchType searchType = "backSearch";
    TGeoCurve* nearCurve = nullptr;
    TWeldSeam* pairWeld = nullptr;
    bool weldValid = false;
    bool searchValid = false;
    TScanType ScanType = 0;
    int WeldTemplate = 1;
    double LinearSearchSelf = 0.0;
    double LinearSearchPitch = 0.0;
    gp_Trsf init_trsf;
    gp_Trsf state_trsf;
    gp_Trsf bench_trsf;
    bool remapValid = true;
    TWeldPath* weldPath = nullptr;
    TSearchPath* searchPath1 = nullptr;
    TSearchPath* searchPath2 = nullptr;
    // Seams whose pairWeld is this one, cleared when this one goes.
    std::vector<TWeldSeam*> pairedBy;
    // Set while TransformedByRemap runs, so a mutual pair moves once.
    bool remapping = false;
    Listings listings_;
};
