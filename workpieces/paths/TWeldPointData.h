#pragma once

#include <Geom_Curve.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <json/value.h>

#include <vector>

#include "workpieces/paths/TGeoCurve.h"

// One end of a seam: where it lies, whether it is in a corner and the curves
// of the workpiece along which it can be searched. A record: its fields are
// filled by seam extraction and the search-parameter step.
class TWeldPointData {
public:
    // The seam end point, model coordinates.
    gp_Pnt location;
    // First derivative of the seam curve at the end; not persisted.
    gp_Vec tangent;
    // The end has search curves for a cross search.
    bool isCrossSearch = false;
    // 0 free seam end, -1 corner.
    int cornerType = 0;
    // Search curves of the workpiece that meet the seam at this end.
    std::vector<TGeoCurve> curves;

    explicit TWeldPointData(gp_Pnt p = gp_Pnt(0.0, 0.0, 0.0));
    // The point and first derivative of c at u; Standard_NullObject for a
    // null curve.
    TWeldPointData(const opencascade::handle<Geom_Curve>& c, double u);

    void ToJson(Json::Value& json) const;
    // Appends the curves read to the ones held. False, with nothing read,
    // when json is no record or its location or one of its curves does not
    // read.
    bool FromJson(const Json::Value& json);

    // Moves the location and the working curve of each search curve.
    void TransformedByRemap(gp_Trsf T);
    // Copies location, search flag and corner type, and replaces the curves
    // by copies with geometry of their own. The tangent stays.
    void assign(TWeldPointData* other);
};
