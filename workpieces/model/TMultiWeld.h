#pragma once

#include <AIS_TextLabel.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include <map>
#include <vector>

#include "shapes/TViewShape.h"
#include "workpieces/model/TWeldBase.h"

class TMultiPath;
class TWeldPath;
class TWeldSeam;

// The passes of a seam welded in several passes: each pass a TMultiPath laid
// over the seam's weld path (the base path), with a bead display and a number
// label for whoever displays them.
//
// Units and frames: as the seam's (model units, the frame of the seam's
// `init_trsf`); beads and labels are placed where the seam stands in the
// world.
//
// Ownership: the seam owns its multi-pass data and calls DoDelete before it
// deletes it. The multi-pass data owns its passes but frees them only in
// DoDelete, releasePasses and when a pass is replaced (setOneMultiPath,
// UpdateQuantity); its destructor leaves them alone, as the compiler-made
// copy shares them. The seam is a reference only.
class TMultiWeld final : public TWeldBase {
public:
    // Walks the base path (position 0) and the passes (positions 1 to count - 1).
    class Iterator {
    public:
        Iterator(TMultiWeld* owner, int count, int index) : owner(owner), count(count), index(index) { }
        // The base path at 0, pass k at k, null elsewhere.
        TWeldPath* operator*() const;
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return owner == other.owner && index == other.index; }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        TMultiWeld* owner;
        int count;
        int index;
    };

    // A new identifier, no passes; seam may be null (no base path, no beads).
    explicit TMultiWeld(TWeldSeam* seam);
    // The same, then takes over the given passes in order.
    TMultiWeld(TWeldSeam* seam, std::vector<TMultiPath*> passes);
    ~TMultiWeld() = default;
    TMultiWeld(const TMultiWeld&) = default;
    TMultiWeld(TMultiWeld&&) = default;
    TMultiWeld& operator=(const TMultiWeld&) = default;
    TMultiWeld& operator=(TMultiWeld&&) = default;

    // ---- Virtual slots, in slot order ----
    // 0: updates every pass that is set; notifies nobody itself.
    void Update() override;
    // 1: hands the observer to every pass that is set now; keeps none.
    void AddObserver(TObserver* observer) override;
    // 2: the pose-line display shapes of the passes that are set.
    std::vector<opencascade::handle<TViewShape>> Shapes() override;
    // 4: appends one pass record per pass that is set to `array`; an empty
    //    list leaves it as it was (null stays null).
    void ToJson(Json::Value& array) override;
    // 5: appends one pass per element, read by a new pass. Null or an empty
    //    array: true, nothing changes. Stops at the first element a pass
    //    cannot read and returns false (the passes read before stay); false
    //    for a value that is neither null nor an array.
    bool FromJson(const Json::Value& array) override;
    // 6, 7: on every pass that is set.
    void Erase() override;
    void Restore() override;
    // 8: marks itself deleted and updates, then deletes every pass through
    //    the observer protocol and frees it; no pass, bead or label is left.
    void DoDelete() override;
    // 10: a null value.
    Json::Value ToCAMPath() override;

    // ---- Passes ----
    Iterator begin() { return Iterator(this, multiWeldCount() + 1, 0); }
    Iterator end() { return Iterator(this, multiWeldCount() + 1, multiWeldCount() + 1); }
    // The seam the data belongs to, and its current weld path (as
    // TWeldSeam::getWeldPath gives it).
    TWeldSeam* getSeam() const { return seam; }
    TWeldPath* getBasePath() const;
    // Number of entries (set or null) in the pass list.
    int multiWeldCount() const { return static_cast<int>(passes.size()); }
    // i >= 0: the i-th pass; i < 0: counted from the end (-1 the last); null
    // outside the list.
    TMultiPath* getOneMultiPath(int i) const;
    // Puts pass at position i (0 <= i < count; any other index changes
    // nothing and pass stays the caller's). The pass held there before is
    // deleted from the model and freed.
    void setOneMultiPath(TMultiPath* pass, int i);
    // The list becomes n null entries; the passes held are deleted from the
    // model and freed. A negative n gives an empty list.
    void UpdateQuantity(int n);
    // New multi-pass data for seam read from a "multiData" list, or null,
    // with nothing left allocated, when the list cannot be read.
    static TMultiWeld* read(TWeldSeam* seam, const Json::Value& array);
    // Frees every pass without notifying anybody (their owner is going away
    // without having been deleted from the model).
    void releasePasses();
    // Deep copy of other's passes (each a new pass) for this data's seam; the
    // passes held before are freed as by UpdateQuantity.
    void copyPasses(const TMultiWeld& other);

    // True when every pass that is set has pose-line colour 0 (none set: true).
    bool AllPathsValid() const;
    // Builds, shows and updates the pose line of every pass that is set.
    void genePoseLines();
    // Shows or hides the pose line of every pass that is set.
    void setMultiMdlVisible(bool visible);
    // The workpiece display shape every pass generates its poses on.
    void setModel(const opencascade::handle<TViewShape>& model);
    // Data move of every pass that is set.
    void TransformedByRemap(gp_Trsf T);
    // Display move by T (world coordinates): pose lines, beads and labels.
    void transformedBy(gp_Trsf T);

    // ---- Labels and beads ----
    // The number label "i + 1" of pass i at its first work pose, drawn as the
    // weld's label (green-yellow, "SimHei", opaque, constant size, in the
    // on-screen overlay layer), where the seam stands in the world. Nothing for
    // an index outside the list or a null pass; std::out_of_range "invalid
    // vector subscript" for a pass without work poses.
    void setLabelName(int i);
    // Builds the bead of pass i and updates. False for an index outside the
    // list, a null pass, a seam without workpiece, or a bead that cannot be
    // built (never throws).
    bool geneMultiWeldBead(int i);
    // geneMultiWeldBead for every pass, then Update.
    void geneWeldBeads();
    // The bead of a pass: a sector (or disk) of radius 2.0 on the free side of
    // the seam swept along the pass's working curve, with its two caps, in
    // the pass's port colour at transparency 0.6. Null when the seam has no
    // workpiece; std::out_of_range "invalid vector subscript" when the probe
    // lies wholly in the material; kernel errors pass.
    opencascade::handle<TViewShape> BuildPassBeadShape(TMultiPath* pass) const;
    const std::map<TMultiPath*, opencascade::handle<AIS_TextLabel>>& getLabels() const { return labels; }
    const std::map<TMultiPath*, opencascade::handle<TViewShape>>& getBeads() const { return beads; }

private:
    // The passes that are set, in order.
    std::vector<TMultiPath*> setPasses() const;
    // Deletes the pass from the model, drops its bead and label, frees it.
    void deletePass(TMultiPath* pass);

    TWeldSeam* seam;
    std::vector<TMultiPath*> passes;
    std::map<TMultiPath*, opencascade::handle<AIS_TextLabel>> labels;
    std::map<TMultiPath*, opencascade::handle<TViewShape>> beads;
};
