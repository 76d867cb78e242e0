#pragma once

#include <string>
#include <vector>

#include "workpieces/paths/TWorkPath.h"

// The work path of a seam search with a sensor: adds the search height, the
// kind of search and a scan mode to the work path.
class TSearchPath : public TWorkPath {
public:
    TSearchPath();

    using TWorkPath::assign;

    // Slots 4, 5 and 12 of the work path.
    void ToJson(Json::Value& json) override;
    bool FromJson(const Json::Value& json) override;
    void geneWorkPtsOrg() override;

    // Slots 16-18, in this order.
    virtual void setSearchHeight(double height);
    virtual double getSearchHeight() const;
    // Work-path deep copy, then search height and type; the scan type stays.
    virtual void assign(TSearchPath* other);

    void setSearchType(std::string type) { searchType = std::move(type); }
    std::string getSearchType() const { return searchType; }
    void SetScanType(int type) { scanType = type; }
    int GetScanType() const { return scanType; }

    // A new search path holding a deep copy of this one; the caller owns it.
    TSearchPath* clone();

protected:
    void readRecord(const Json::Value& json);
    // Slot 15: the stored poses pulled back along the tool axis.
    std::vector<LocEuler> getViewPts() override;

    // Display poses of a search: each pose pulled back along its tool axis,
    // with its angles taken once through the rotation they describe.
    static std::vector<LocEuler> pulledBackViewPts(std::vector<LocEuler> poses);

    double searchHeight = 50.0;
    std::string searchType = "TurningSearch";
    int scanType = 0;
};
