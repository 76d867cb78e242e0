/*
 * Holds the end of a seam with its search curves, and carries it to and from records, through a
 * motion and into copies. Reading collects everything in local variables and touches the members
 * only once the whole record has been accepted. Copying gives the curves geometry of their own, so
 * moving one end leaves its copy where it was.
 */
#include "workpieces/paths/TWeldPointData.h"

#include <Standard_Failure.hxx>
#include <Standard_NullObject.hxx>

#include "bravix/DataHandle.h"
#include "bravix/RecordMembers.h"

TWeldPointData::TWeldPointData(gp_Pnt p) : location(p), tangent(0.0, 0.0, 0.0) { }

TWeldPointData::TWeldPointData(const opencascade::handle<Geom_Curve>& c, double u) : tangent(0.0, 0.0, 0.0)
{
    // Checked first because D1 is called through the handle.
    if (c.IsNull())
        throw Standard_NullObject("TWeldPointData: no seam curve");
    c->D1(u, location, tangent);
}

void TWeldPointData::ToJson(Json::Value& json) const
{
    json["location"] = DataHandle::PtToJsonArr(location);
    json["isCrossSearch"] = isCrossSearch;
    json["cornerType"] = cornerType;
    // Without curves this stays a JSON null rather than an empty array; FromJson takes anything
    // but an array as no curves.
    Json::Value list;
    for (const TGeoCurve& curve : curves)
        list.append(curve.ToJson());
    json["curves"] = list;
}

bool TWeldPointData::FromJson(const Json::Value& json)
{
    gp_Pnt readLocation;
    // The object test comes first, since looking up a member by name in a JSON string or number is
    // an error.
    if (!json.isObject() || !DataHandle::readPoint(json["location"], readLocation))
        return false;
    std::vector<TGeoCurve> readCurves;
    const Json::Value& list = json["curves"];
    if (list.isArray()) {
        try {
            for (const Json::Value& record : list) {
                // The curve is read in place in the local list, so a failure drops it together
                // with those read before it.
                readCurves.emplace_back();
                if (!readCurves.back().read(record))
                    return false;
            }
        } catch (const Standard_Failure&) {
            return false; // a truncation face that is no face
        }
    }
    location = readLocation;
    isCrossSearch = bravix::RecordMembers::OrDefault::flag(json["isCrossSearch"]);
    cornerType = bravix::RecordMembers::OrDefault::integer(json["cornerType"]);
    curves.insert(curves.end(), readCurves.begin(), readCurves.end());
    return true;
}

void TWeldPointData::TransformedByRemap(gp_Trsf T)
{
    location.Transform(T);
    for (TGeoCurve& curve : curves)
        curve.Transform(T);
}

void TWeldPointData::assign(TWeldPointData* other)
{
    if (other == nullptr)
        return;
    location = other->location;
    isCrossSearch = other->isCrossSearch;
    cornerType = other->cornerType;
    // The copies are built in a separate list, so other's curves stay intact while they are read,
    // even when other is this object.
    std::vector<TGeoCurve> copies;
    copies.reserve(other->curves.size());
    for (const TGeoCurve& curve : other->curves)
        copies.push_back(curve.copy());
    curves = std::move(copies);
}
