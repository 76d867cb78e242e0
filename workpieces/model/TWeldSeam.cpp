/*
 * Implements a weld seam that owns its paths, end point data, near curve, series data and multi
 * data through raw pointers and frees them itself. Groups and workpieces that list the seam
 * register with it, so a seam being destroyed can have them drop it before its parts go. Pair
 * links are kept on both sides: pairWeld points to the partner, and the partner's pairedBy points
 * back. Updates, moves and deletion are handed to the parts through a few helpers that collect
 * them. A move by remap also carries init_trsf along, while a plain transformation leaves it
 * alone.
 */
#include "workpieces/model/TWeldSeam.h"

#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "bravix/gpHandle.h"
#include "workpieces/model/TMultiWeld.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/model/WeldDisplay.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using namespace workpieces;

namespace {

// InitWorkpiece and TransformedByRemap both use this tolerance through isIdentity, so a
// transformation that differs from identity by rounding alone counts as no move.
constexpr double kSameTrsfTol = 1e-7;

bool isIdentity(const gp_Trsf& t)
{
    return gpHandle::sameTrsf(t, gp_Trsf(), kSameTrsfTol);
}

// Takes the pointer by reference so that the member itself becomes null; a second call then does
// nothing.
template <class Part>
void deleteOwned(Part*& part)
{
    delete part;
    part = nullptr;
}

// Paths are freed through destroyWorkPath rather than delete. It is also called with null, for a
// seam that has no search path.
template <class Path>
void destroyOwnedPath(Path*& path)
{
    destroyWorkPath(path);
    path = nullptr;
}

// A deep copy of source into target: created when target is null, freed and
// nulled when source is.
template <class Part, class Copy>
void copyOwned(Part*& target, Part* source, Copy copy)
{
    if (source == nullptr) {
        deleteOwned(target);
        return;
    }
    // An existing target is overwritten in place, so pointers to it stay usable. A new one is
    // always a plain Part; where the source's own class must survive, replaceWithCopy is used.
    if (target == nullptr)
        target = new Part();
    copy(*target, *source);
}

// Replaces target by a copy of source made as source's own class (null for a
// null source); the path held before is freed.
template <class Path, class Copy>
void replaceWithCopy(Path*& target, Path* source, Copy copy)
{
    // The copy is made before the old path is freed, so target keeps its path if copying throws.
    Path* replacement = source != nullptr ? copy(source) : nullptr;
    destroyWorkPath(target);
    target = replacement;
}

// Enters a lister once however often it reports.
template <class Lister>
void enlist(std::vector<Lister*>& listers, Lister* lister)
{
    if (std::find(listers.begin(), listers.end(), lister) == listers.end())
        listers.push_back(lister);
}

template <class Lister>
void unlist(std::vector<Lister*>& listers, Lister* lister)
{
    listers.erase(std::remove(listers.begin(), listers.end(), lister), listers.end());
}

} // namespace

// The six manual flags make 0 to 5 the valid indices of getManualFlag and setManualFlag. The weld
// path exists from the start, while the search paths come later.
TWeldSeam::TWeldSeam()
    : manualFlags(6, false), weldShape(new TViewShape(TopoDS_Shape(), TUuid::createUuid())), weldPath(new TWeldPath())
{
}

// The order matters: the lists and the paired seams let go while the seam is still whole, since a
// list may need its identifier or workpiece to find its entry. The parts are freed last.
TWeldSeam::~TWeldSeam()
{
    leaveListings();
    unlinkPair();
    releaseParts();
}

void TWeldSeam::listedBy(TWeldGroup* group)
{
    enlist(listings_.groups, group);
}

void TWeldSeam::listedBy(TWorkpiece* workpiece)
{
    enlist(listings_.workpieces, workpiece);
}

void TWeldSeam::unlistedBy(TWeldGroup* group)
{
    unlist(listings_.groups, group);
}

void TWeldSeam::unlistedBy(TWorkpiece* workpiece)
{
    unlist(listings_.workpieces, workpiece);
}

void TWeldSeam::leaveListings()
{
    // Each list drops the seam as it forgets it.
    for (TWeldGroup* group : std::exchange(listings_.groups, {}))
        group->forgetWeld(this);
    for (TWorkpiece* workpiece : std::exchange(listings_.workpieces, {}))
        workpiece->forgetWeld(this);
    if (workpieces::KeptWelds* keeper = std::exchange(listings_.keeper, nullptr))
        keeper->forget(this);
}

void TWeldSeam::releaseParts()
{
    destroyOwnedPath(weldPath);
    destroyOwnedPath(searchPath1);
    destroyOwnedPath(searchPath2);
    deleteOwned(startPointData);
    deleteOwned(endPointData);
    deleteOwned(seriesData);
    deleteOwned(nearCurve);
    releaseMultiData();
}

std::vector<TWorkPath*> TWeldSeam::seamPaths() const
{
    std::vector<TWorkPath*> paths;
    // The casts give the three pointers one common type, which the braced list needs.
    for (TWorkPath* path : {static_cast<TWorkPath*>(weldPath), static_cast<TWorkPath*>(searchPath1),
             static_cast<TWorkPath*>(searchPath2)}) {
        if (path != nullptr)
            paths.push_back(path);
    }
    return paths;
}

// The parts that Update, Erase and Restore pass their call on to. Series data is not among them;
// AddObserver and DoDelete reach it separately.
std::vector<TShape*> TWeldSeam::notifiedParts() const
{
    std::vector<TShape*> parts;
    for (TWorkPath* path : seamPaths())
        parts.push_back(path);
    if (multiData != nullptr)
        parts.push_back(multiData);
    return parts;
}

// Callers use every entry without a null test, so series data must have a combined path and no
// null section or search path.
std::vector<TWorkPath*> TWeldSeam::allPaths() const
{
    std::vector<TWorkPath*> paths = seamPaths();
    if (seriesData != nullptr) {
        paths.push_back(seriesData->getCombinePath());
        for (TWeldPath* path : seriesData->getWeldPaths())
            paths.push_back(path);
        for (TSearchPath* path : seriesData->getSearchPaths())
            paths.push_back(path);
    }
    return paths;
}

// ---- Virtual slots ----

void TWeldSeam::Update()
{
    TShape::Update();
    for (TShape* part : notifiedParts())
        part->Update();
}

void TWeldSeam::AddObserver(TObserver* observer)
{
    // Reaches the parts the seam has now; a part it gets later is not told by this call.
    TShape::AddObserver(observer);
    for (TWorkPath* path : seamPaths())
        path->AddObserver(observer);
    if (seriesData != nullptr)
        seriesData->AddObserver(observer);
    if (multiData != nullptr)
        multiData->AddObserver(observer);
}

std::vector<opencascade::handle<TViewShape>> TWeldSeam::Shapes()
{
    return {weldShape};
}

std::vector<opencascade::handle<AIS_TextLabel>> TWeldSeam::Lables()
{
    if (label.IsNull())
        return {};
    return {label};
}

void TWeldSeam::Erase()
{
    TShape::Erase();
    for (TShape* part : notifiedParts())
        part->Erase();
}

void TWeldSeam::Restore()
{
    TShape::Restore();
    for (TShape* part : notifiedParts())
        part->Restore();
}

void TWeldSeam::DoDelete()
{
    // The seam's own notification takes its bead and label out of the view;
    // each path's takes its pose line, series sections included.
    TShape::DoDelete();
    if (multiData != nullptr)
        multiData->DoDelete();
    for (TWorkPath* path : allPaths())
        path->DoDelete();
    // Nothing is freed in DoDelete, so the seam can outlive it; the links are cut here so that no
    // other seam still moves or names it as partner. The destructor cuts them again, which then
    // finds nothing to do.
    unlinkPair();
}

Json::Value TWeldSeam::ToCAMPath()
{
    return Json::Value();
}

bool TWeldSeam::FromOldJson(const Json::Value&)
{
    return false;
}

// ---- Paths and parameters ----

TWeldPath* TWeldSeam::getWeldPath() const
{
    if (seriesData != nullptr)
        return seriesData->getWeldPath(0);
    return weldPath;
}

// With series data the call is ignored and the path stays the caller's. Otherwise the seam owns it
// from here on, as releaseParts destroys it.
void TWeldSeam::setWeldPath(TWeldPath* path)
{
    if (seriesData == nullptr)
        weldPath = path;
}

void TWeldSeam::SetWeldTemplate(int n)
{
    if (n > 0)
        WeldTemplate = n;
}

void TWeldSeam::setSearchParams(double start, double end)
{
    searchStartParam = start;
    searchEndParam = end;
}

void TWeldSeam::setAssistSearchParams(double start, double end)
{
    assistSearchStartParam = start;
    assistSearchEndParam = end;
}

// 0 means weld and search are both valid, 1 only the weld, 2 only the search, 3 neither.
TWeldStatus TWeldSeam::CheckValid() const
{
    if (weldValid)
        return searchValid ? 0 : 1;
    return searchValid ? 2 : 3;
}

// Types 0 to 3 are kept; any other value is stored as -1, so 4 gives -1.
void TWeldSeam::setPoseType(int type)
{
    poseType = type >= 0 && type <= 3 ? type : -1;
}

bool TWeldSeam::getManualFlag(int i) const
{
    if (i < 0 || i >= static_cast<int>(manualFlags.size()))
        throw std::out_of_range("invalid vector subscript");
    return manualFlags[i];
}

void TWeldSeam::setManualFlag(int i, bool value)
{
    if (i < 0 || i >= static_cast<int>(manualFlags.size()))
        throw std::out_of_range("invalid vector subscript");
    manualFlags[i] = value;
}

// ---- Pair link ----

void TWeldSeam::setPairWeld(TWeldSeam* pair)
{
    // Returning early for the same partner keeps this seam from being entered twice in the
    // partner's pairedBy.
    if (pair == pairWeld)
        return;
    if (pairWeld != nullptr)
        pairWeld->removePairedBy(this);
    pairWeld = pair;
    // The link goes one way: after A.setPairWeld(B), B lists A in pairedBy but B's own pairWeld is
    // unchanged. A null pair clears the pointer and leaves pairWeldId with the last partner's
    // identifier.
    if (pair != nullptr) {
        pair->pairedBy.push_back(this);
        pairWeldId = pair->Uuid();
    }
}

void TWeldSeam::removePairedBy(TWeldSeam* seam)
{
    pairedBy.erase(std::remove(pairedBy.begin(), pairedBy.end(), seam), pairedBy.end());
}

// Cuts both directions, the link to the partner and the links of seams that chose this one, so no
// seam is left pointing here.
void TWeldSeam::unlinkPair()
{
    setPairWeld(nullptr);
    // Work on a copy: each seam removes itself from the list as it unlinks.
    for (TWeldSeam* seam : std::vector<TWeldSeam*>(pairedBy))
        seam->setPairWeld(nullptr);
    pairedBy.clear();
}

// ---- Geometry ----

bool TWeldSeam::isLine() const
{
    // For a series weld this is the first section, so the answer covers that section alone.
    TWeldPath* path = getWeldPath();
    if (path == nullptr)
        return false;
    const opencascade::handle<Geom_Curve> curve = path->getOriCurve().getCurve();
    return !curve.IsNull() && gpHandle::IsLine(curve);
}

// The distance from the start point to where the weld line meets the near curve: a start at
// (0,0,0) and a meeting point at (30,40,0) give 50. The result is also 0.0 when a part is missing,
// the weld is not a line or the curves do not meet, so 0.0 alone does not prove that the start
// lies on the curve.
double TWeldSeam::getWeldHoleDis() const
{
    if (nearCurve == nullptr || startPointData == nullptr || !isLine())
        return 0.0;
    const opencascade::handle<Geom_Curve> near = nearCurve->getCurve();
    if (near.IsNull())
        return 0.0;
    gp_Pnt meet;
    // isLine has already shown that the weld path and its curve exist, so both are used here
    // without a test.
    if (!gpHandle::CurveToCurve(getWeldPath()->getOriCurve().getCurve(), near, meet))
        return 0.0;
    return startPointData->location.Distance(meet);
}

void TWeldSeam::reverseWeldDir()
{
    if (seriesData != nullptr) {
        seriesData->getCombinePath()->reverseDir();
        for (TWeldPath* path : seriesData->getWeldPaths())
            path->reverseDir();
    } else if (weldPath != nullptr) {
        weldPath->reverseDir();
    }
    // The end data change places with the direction, so startPointData still describes the end
    // where welding begins.
    std::swap(startPointData, endPointData);
}

// ---- Workpiece and moves ----

void TWeldSeam::InitWorkpiece(TWorkpiece* workpiece)
{
    if (workpiece == nullptr)
        return;
    owner = workpiece;
    workpieceUuid = workpiece->Uuid();
    const opencascade::handle<TViewShape> model = workpiece->GetViewShape();
    for (TWorkPath* path : allPaths())
        path->setModel(model);
    if (multiData != nullptr)
        multiData->setModel(model);
    // Identity stands for "not set yet": a seam that already has an initial placement keeps it,
    // and only a fresh one takes the model's.
    if (isIdentity(init_trsf) && !model.IsNull())
        init_trsf = model->Transformation();
}

void TWeldSeam::transformedBy(gp_Trsf T)
{
    // Moves the display, paths, series and multi data by T as given. The end points, near curve,
    // init_trsf and partner stay put; TransformedByRemap is the call that moves those.
    weldShape->transformBy(T);
    for (TWorkPath* path : seamPaths())
        path->transformedBy(T);
    if (seriesData != nullptr)
        seriesData->transformedBy(T);
    if (multiData != nullptr)
        multiData->transformedBy(T);
    WeldDisplay::moveLabel(label, T);
}

void TWeldSeam::TransformedByRemap(gp_Trsf T)
{
    // A pair that links back would hand the call on without end.
    if (remapping || isIdentity(T))
        return;
    // The destructor resets the flag on every way out, exceptions included; a flag left set would
    // make the seam ignore all later remaps.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(remapping);

    // T is given in the frame of bench_trsf, and this turns it into the same move in the outer
    // frame. If bench_trsf is a quarter turn about Z, a T of (10,0,0) becomes a move of (0,10,0);
    // with an identity bench_trsf, moved equals T.
    const gp_Trsf moved = bench_trsf * T * bench_trsf.Inverted();
    init_trsf = moved * init_trsf;
    for (TWorkPath* path : seamPaths())
        path->TransformedByRemap(moved);
    if (pairWeld != nullptr)
        pairWeld->TransformedByRemap(moved);
    moveParts(moved);
}

// The part of a move that TransformedByRemap and reanchor share. It expects the final move,
// already converted, and leaves the seam's own paths and init_trsf to the caller.
void TWeldSeam::moveParts(const gp_Trsf& moved)
{
    if (seriesData != nullptr)
        seriesData->TransformedByRemap(moved);
    if (multiData != nullptr)
        multiData->TransformedByRemap(moved);
    for (TWeldPointData* end : {startPointData, endPointData}) {
        if (end != nullptr)
            end->TransformedByRemap(moved);
    }
    if (nearCurve != nullptr)
        nearCurve->Transform(moved);
}

void TWeldSeam::reanchor(const gp_Trsf& placement)
{
    // The move that takes the old placement to the new one. From a shift of (100,0,0) to one of
    // (150,0,0) it is (50,0,0), so a point at (120,0,0) goes to (170,0,0) and stays 20 from the
    // workpiece origin. It must be computed before init_trsf is overwritten below. The partner is
    // not moved.
    const gp_Trsf moved = placement * init_trsf.Inverted();
    for (TWorkPath* path : seamPaths())
        path->TransformedByRemap(moved);
    moveParts(moved);
    init_trsf = placement;
}

// ---- Deep copy ----

void TWeldSeam::assign(TWeldSeam* other)
{
    if (other == nullptr || other == this)
        return;
    TShape::assign(other);

    copyOwned(nearCurve, other->nearCurve, [](TGeoCurve& to, TGeoCurve& from) { to = from.copy(); });
    const auto copyPoint = [](TWeldPointData& to, TWeldPointData& from) { to.assign(&from); };
    copyOwned(startPointData, other->startPointData, copyPoint);
    copyOwned(endPointData, other->endPointData, copyPoint);

    benchState = other->benchState;
    beforeBenchList = other->beforeBenchList;
    benchStateList = other->benchStateList;
    armNames = other->armNames;

    // The owner is only pointed to, never copied. The listings are not taken over either: this
    // seam stays in the lists that already hold it and joins none of the other's.
    owner = other->owner;
    workpieceUuid = other->workpieceUuid;
    connectedWeldId = other->connectedWeldId;
    poseType = other->poseType;
    searchType = other->searchType;
    weldValid = other->weldValid;
    searchValid = other->searchValid;
    weldLength = other->weldLength;
    needWork = other->needWork;
    manualFlags = other->manualFlags;
    searchStartParam = other->searchStartParam;
    searchEndParam = other->searchEndParam;
    assistSearchStartParam = other->assistSearchStartParam;
    assistSearchEndParam = other->assistSearchEndParam;
    LinearSearchPush = other->LinearSearchPush;
    LinearSearchBackDist = other->LinearSearchBackDist;
    LinearSearchSelf = other->LinearSearchSelf;
    LinearSearchPitch = other->LinearSearchPitch;
    ScanType = other->ScanType;
    WeldTemplate = other->WeldTemplate;
    // Both seams now point to the same partner, and this one is entered in its pairedBy. The
    // identifier is copied separately because setPairWeld does not touch it for a null partner,
    // and the other seam may carry the identifier of a partner it is not linked to.
    setPairWeld(other->pairWeld);
    pairWeldId = other->pairWeldId;
    init_trsf = other->init_trsf;
    state_trsf = other->state_trsf;
    bench_trsf = other->bench_trsf;
    remapValid = other->remapValid;

    // A search path is copied only from one bound to a model; else this
    // seam's stays as it is. Every copy keeps its class (a camera search
    // stays a camera search).
    for (auto [to, from] : {std::pair(&searchPath1, other->searchPath1), std::pair(&searchPath2, other->searchPath2)}) {
        if (from != nullptr && !from->getModel().IsNull())
            replaceWithCopy(*to, from, copySearchPath);
    }
    // Matters when other is a series weld: this seam then still ends up with a weld path, though
    // an empty one. For a single weld the path made here is replaced just below.
    if (other->weldPath != nullptr && weldPath == nullptr)
        weldPath = new TWeldPath();
    // A series weld hands on its sections; this seam keeps its own weld path.
    // A single weld hands on its weld path, and this seam's sections go.
    if (other->seriesData == nullptr && other->weldPath != nullptr)
        replaceWithCopy(weldPath, other->weldPath, copyWeldPath);
    // With no series data in other, this frees the seam's own, and getWeldPath goes back to
    // returning weldPath.
    copyOwned(seriesData, other->seriesData, [](TSeriesWeldData& to, TSeriesWeldData& from) { to.assign(&from); });
    assignMultiData(other->multiData);
}
