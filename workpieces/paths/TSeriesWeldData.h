#pragma once

#include <gp_Trsf.hxx>
#include <json/value.h>

#include <vector>

#include "workpieces/paths/TMarkPoint.h"
#include "workpieces/paths/TSearchPath.h"
#include "workpieces/paths/TWeldPath.h"

class TObserver;

// Turns a seam into a series weld, welded in several sections. Owns its
// combine path, its search paths and its weld paths, each destroyed as the
// class it was created as; copies are deep.
class TSeriesWeldData {
public:
    TSeriesWeldData();
    TSeriesWeldData(const TSeriesWeldData& other);
    TSeriesWeldData& operator=(const TSeriesWeldData& other);
    ~TSeriesWeldData();

    TWeldPath* getCombinePath() const { return combinePath; }
    double getTurnRadius() const { return turnRadius; }
    void setTurnRadius(double radius) { turnRadius = radius; }
    double getCornerChangeDist() const { return cornerChangeDist; }
    void setCornerChangeDist(double dist) { cornerChangeDist = dist; }

    // Search paths. add takes ownership (null is ignored); get is null
    // outside the list.
    void addSearchPath(TSearchPath* path);
    TSearchPath* getSearchPath(int i) const;
    int getSearchPathCount() const { return static_cast<int>(searchPaths.size()); }
    const std::vector<TSearchPath*>& getSearchPaths() const { return searchPaths; }
    // Deletes every search path from the model (its display goes) and frees it.
    void clearSearchPaths();

    // Weld paths, as the search paths.
    void addWeldPath(TWeldPath* path);
    TWeldPath* getWeldPath(int i) const;
    int getWeldPathCount() const { return static_cast<int>(weldPaths.size()); }
    const std::vector<TWeldPath*>& getWeldPaths() const { return weldPaths; }
    void clearWeldPaths();
    // Removes path from the list, deletes it from the model and frees it. A
    // path that is not in the list is left alone.
    void deleteWeldPath(TWeldPath* path);

    // Mark points, keyed by idx.
    void addMarkPoint(TMarkPoint mark) { markPoints.push_back(mark); }
    // std::out_of_range "invalid vector subscript" outside the list.
    TMarkPoint& getMarkPoint(int i);
    int getMarkPointCount() const { return static_cast<int>(markPoints.size()); }
    // The first mark (in list order) with this idx and its list position;
    // false, with out and pos untouched, when there is none.
    bool getMarkPointByLocEulerPos(int idx, TMarkPoint& out, int& pos) const;
    // Removes the first mark with this idx; the others keep their order.
    void deleteMarkPoint(int idx);
    void clearMarkPoints() { markPoints.clear(); }
    // Ascending idx; marks of equal idx end in no defined order.
    void sortMarkPoints();

    // Shows or hides the pose lines of the combine path and the search paths.
    void setPoseLineVisible(bool visible);
    // Passes the observer to the combine path, the weld paths, the search paths.
    void AddObserver(TObserver* observer);
    // Moves the pose-line displays of all paths; the path data stays.
    void transformedBy(gp_Trsf T);
    // Moves the path data and the mark poses (not the gantry points).
    void TransformedByRemap(gp_Trsf T);

    // Deep copy; every path keeps its class. The paths held before are
    // deleted from the model and freed. assign(this) changes nothing.
    void assign(TSeriesWeldData* other);

    void ToJson(Json::Value& json) const;
    // Overwrites the combine path and appends the paths and marks read; each
    // path is created as the class that wrote its record. False, with nothing
    // read, when json is no record or one of its paths or marks does not read.
    bool FromJson(const Json::Value& json);

private:
    void releasePaths();
    // The first mark with this idx, in list order.
    std::vector<TMarkPoint>::const_iterator findMarkPoint(int idx) const;

    std::vector<TSearchPath*> searchPaths;
    std::vector<TMarkPoint> markPoints;
    std::vector<TWeldPath*> weldPaths;
    TWeldPath* combinePath;
    double turnRadius = 2.0;
    double cornerChangeDist = 30.0;
};
