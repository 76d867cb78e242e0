/*
 * Holds the paths and marks of a series weld, the paths through raw pointers that it owns, and
 * copies, moves, saves and loads them together. Small templates keep the ownership rules the same
 * for both path lists: appendOwned takes a path in and deleteAll lets them all go. assign and
 * FromJson share a pattern: build everything new under temporary owners, where a failure can still
 * back out, and only then change the members. Path pointers handed out by the getters stay valid
 * only until the path is deleted or replaced.
 */
#include "workpieces/paths/TSeriesWeldData.h"

#include <algorithm>
#include <stdexcept>

#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"
#include "workpieces/paths/PathOwnership.h"

using namespace workpieces;

namespace {

// Appends a path whose ownership the list takes; the path is freed when the
// list cannot take it. Null is not a path and is ignored.
template <class Path>
void appendOwned(std::vector<Path*>& list, Path* path)
{
    if (path == nullptr)
        return;
    // push_back can throw when the list has to grow; until release() the temporary owner then
    // frees the path. The same path must not be added twice, since each entry is freed separately.
    OwnedPath<Path> owned(path);
    list.push_back(path);
    owned.release();
}

// Deletes every path of the list from the model, so that its display goes,
// and frees it; the list ends empty.
template <class Path>
void deleteAll(std::vector<Path*>& list)
{
    // The swap empties the member before the first DoDelete, so code reached from there finds no
    // path in the list that is about to be freed.
    std::vector<Path*> paths;
    paths.swap(list);
    for (Path* path : paths) {
        OwnedPath<Path> owned(path);
        owned->DoDelete();
    }
}

template <class Path>
Path* pathAt(const std::vector<Path*>& list, int i)
{
    if (i < 0 || i >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(i)];
}

// The elements of a record list; none when the member is no list.
const Json::Value& recordsOf(const Json::Value& list)
{
    // Static because the function returns a reference, which must outlive the call.
    static const Json::Value none(Json::arrayValue);
    return list.isArray() ? list : none;
}

template <class Path>
void writeAll(const std::vector<Path*>& list, const char* key, Json::Value& json)
{
    // An empty list writes no member at all, since json[key] comes into being with the first
    // append; recordsOf treats the absent member as an empty list.
    for (Path* path : list) {
        Json::Value record;
        path->ToJson(record);
        json[key].append(record);
    }
}

} // namespace

// combinePath is set from here on and later replaced, not cleared, so the other methods use it
// without a null test.
TSeriesWeldData::TSeriesWeldData() : combinePath(new TWeldPath()) { }

// Delegating first gives assign a combine path to replace, and lets the destructor run if assign
// throws.
TSeriesWeldData::TSeriesWeldData(const TSeriesWeldData& other) : TSeriesWeldData()
{
    // The path interface takes writable pointers; assign only reads other.
    assign(const_cast<TSeriesWeldData*>(&other));
}

TSeriesWeldData& TSeriesWeldData::operator=(const TSeriesWeldData& other)
{
    assign(const_cast<TSeriesWeldData*>(&other));
    return *this;
}

TSeriesWeldData::~TSeriesWeldData()
{
    // Frees the paths without calling DoDelete here, unlike the clear methods.
    for (TSearchPath* path : searchPaths)
        destroyWorkPath(path);
    for (TWeldPath* path : weldPaths)
        destroyWorkPath(path);
    destroyWorkPath(combinePath);
}

void TSeriesWeldData::addSearchPath(TSearchPath* path)
{
    appendOwned(searchPaths, path);
}

TSearchPath* TSeriesWeldData::getSearchPath(int i) const
{
    return pathAt(searchPaths, i);
}

void TSeriesWeldData::clearSearchPaths()
{
    deleteAll(searchPaths);
}

void TSeriesWeldData::addWeldPath(TWeldPath* path)
{
    appendOwned(weldPaths, path);
}

TWeldPath* TSeriesWeldData::getWeldPath(int i) const
{
    return pathAt(weldPaths, i);
}

void TSeriesWeldData::clearWeldPaths()
{
    deleteAll(weldPaths);
}

void TSeriesWeldData::deleteWeldPath(TWeldPath* path)
{
    // Compares addresses only, so path is not dereferenced unless the list holds it.
    const auto found = std::find(weldPaths.begin(), weldPaths.end(), path);
    if (found == weldPaths.end())
        return;
    weldPaths.erase(found);
    OwnedPath<TWeldPath> owned(path);
    owned->DoDelete();
}

TMarkPoint& TSeriesWeldData::getMarkPoint(int i)
{
    if (i < 0 || i >= static_cast<int>(markPoints.size()))
        throw std::out_of_range("invalid vector subscript");
    return markPoints[static_cast<std::size_t>(i)];
}

std::vector<TMarkPoint>::const_iterator TSeriesWeldData::findMarkPoint(int idx) const
{
    // A linear scan, because the marks need not be sorted.
    return std::find_if(
        markPoints.begin(), markPoints.end(), [idx](const TMarkPoint& mark) { return mark.idx == idx; });
}

bool TSeriesWeldData::getMarkPointByLocEulerPos(int idx, TMarkPoint& out, int& pos) const
{
    const auto found = findMarkPoint(idx);
    if (found == markPoints.end())
        return false;
    out = *found;
    // A list position, not an idx: with marks of idx 7, 3 and 9, asking for 3 gives 1. Adding,
    // deleting or sorting marks can make it stale.
    pos = static_cast<int>(found - markPoints.begin());
    return true;
}

void TSeriesWeldData::deleteMarkPoint(int idx)
{
    const auto found = findMarkPoint(idx);
    if (found != markPoints.end())
        markPoints.erase(found);
}

void TSeriesWeldData::sortMarkPoints()
{
    std::sort(
        markPoints.begin(), markPoints.end(), [](const TMarkPoint& a, const TMarkPoint& b) { return a.idx < b.idx; });
}

void TSeriesWeldData::setPoseLineVisible(bool visible)
{
    combinePath->DisplayPoseLineViewShape(visible);
    for (TSearchPath* path : searchPaths)
        path->DisplayPoseLineViewShape(visible);
}

void TSeriesWeldData::AddObserver(TObserver* observer)
{
    combinePath->AddObserver(observer);
    for (TWeldPath* path : weldPaths)
        path->AddObserver(observer);
    for (TSearchPath* path : searchPaths)
        path->AddObserver(observer);
}

void TSeriesWeldData::transformedBy(gp_Trsf T)
{
    combinePath->transformedBy(T);
    for (TSearchPath* path : searchPaths)
        path->transformedBy(T);
    for (TWeldPath* path : weldPaths)
        path->transformedBy(T);
}

void TSeriesWeldData::TransformedByRemap(gp_Trsf T)
{
    for (TSearchPath* path : searchPaths)
        path->TransformedByRemap(T);
    for (TMarkPoint& mark : markPoints)
        mark.locEuler.Transform(T);
    for (TWeldPath* path : weldPaths)
        path->TransformedByRemap(T);
    combinePath->TransformedByRemap(T);
}

void TSeriesWeldData::assign(TSeriesWeldData* other)
{
    // Without the self test, the paths would be swapped for copies of themselves and pointers held
    // by callers would dangle.
    if (other == nullptr || other == this)
        return;

    // Copy everything first, so that a failing copy leaves this data as it was.
    std::vector<OwnedPath<TWeldPath>> welds;
    welds.reserve(other->weldPaths.size());
    for (TWeldPath* path : other->weldPaths)
        welds.emplace_back(copyWeldPath(path));
    std::vector<OwnedPath<TSearchPath>> searches;
    searches.reserve(other->searchPaths.size());
    for (TSearchPath* path : other->searchPaths)
        searches.emplace_back(copySearchPath(path));
    OwnedPath<TWeldPath> combine(copyWeldPath(other->combinePath));
    std::vector<TMarkPoint> marks = other->markPoints;

    releasePaths();
    turnRadius = other->turnRadius;
    cornerChangeDist = other->cornerChangeDist;
    for (OwnedPath<TWeldPath>& path : welds)
        appendOwned(weldPaths, path.release());
    markPoints = std::move(marks);
    for (OwnedPath<TSearchPath>& path : searches)
        appendOwned(searchPaths, path.release());
    // The new combine path is in place before the old one is deleted. A pointer taken earlier from
    // getCombinePath dangles after this.
    OwnedPath<TWeldPath> previous(combinePath);
    combinePath = combine.release();
    previous->DoDelete();
}

void TSeriesWeldData::releasePaths()
{
    markPoints.clear();
    deleteAll(weldPaths);
    deleteAll(searchPaths);
}

void TSeriesWeldData::ToJson(Json::Value& json) const
{
    Json::Value combine;
    combinePath->ToJson(combine);
    json["combine_path"] = combine;
    writeAll(searchPaths, "searchPaths", json);
    writeAll(weldPaths, "weldPaths", json);
    for (const TMarkPoint& mark : markPoints)
        json["markPoints"].append(mark.ToJson());
    json["cornerChangeDist"] = JsonNumber::toJson(cornerChangeDist);
}

bool TSeriesWeldData::FromJson(const Json::Value& json)
{
    if (!json.isObject())
        return false;
    // Everything is read into new objects first, so that a damaged record
    // leaves this data as it was. Whether a path record reads does not
    // depend on the path it is read into, so the combine record is tried on
    // a new path before it overwrites the one held.
    const Json::Value& combine = json["combine_path"];
    if (!combine.isNull() && !TWeldPath().FromJson(combine))
        return false;
    std::vector<OwnedPath<TSearchPath>> searches;
    for (const Json::Value& record : recordsOf(json["searchPaths"])) {
        // A null result means the record did not read; returning then frees the paths read so far,
        // with the members still untouched.
        searches.emplace_back(readSearchPath(record));
        if (!searches.back())
            return false;
    }
    std::vector<OwnedPath<TWeldPath>> welds;
    for (const Json::Value& record : recordsOf(json["weldPaths"])) {
        welds.emplace_back(readWeldPath(record));
        if (!welds.back())
            return false;
    }
    std::vector<TMarkPoint> marks(recordsOf(json["markPoints"]).size());
    for (Json::ArrayIndex i = 0; i < marks.size(); ++i) {
        if (!marks[i].FromJson(json["markPoints"][i]))
            return false;
    }

    // The held path is overwritten in place, so pointers to it stay valid, unlike in assign; a
    // record without a combine path leaves it alone.
    if (!combine.isNull())
        combinePath->FromJson(combine);
    for (OwnedPath<TSearchPath>& path : searches)
        appendOwned(searchPaths, path.release());
    // Adds to what is already held: two weld paths and a record of three make five.
    for (OwnedPath<TWeldPath>& path : welds)
        appendOwned(weldPaths, path.release());
    markPoints.insert(markPoints.end(), marks.begin(), marks.end());
    // A missing number reads as zero, so it replaces the held distance rather than keeping it.
    cornerChangeDist = bravix::RecordMembers::OrDefault::number(json["cornerChangeDist"]);
    return true;
}
