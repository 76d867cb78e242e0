/*
 * Writes a pose as six numbers, reads it back, and moves it by turning it into a gp_Trsf and back.
 */
#include "bravix/LocEuler.h"

#include <array>

#include "bravix/JsonNumber.h"
#include "bravix/gpHandle.h"

Json::Value LocEuler::ToJson() const
{
    Json::Value json(Json::arrayValue);
    for (double v : {loc.X(), loc.Y(), loc.Z(), euler.X(), euler.Y(), euler.Z()})
        json.append(JsonNumber::toJson(v));
    return json;
}

bool LocEuler::FromJson(const Json::Value& json)
{
    if (!json.isArray() || json.size() != 6)
        return false;
    // All six numbers are read before either member is set, so a bad last element cannot leave the
    // pose half changed.
    std::array<double, 6> v {};
    for (Json::ArrayIndex i = 0; i < 6; ++i) {
        if (!JsonNumber::read(json[i], v[i]))
            return false;
    }
    loc.SetCoord(v[0], v[1], v[2]);
    euler.SetCoord(v[3], v[4], v[5]);
    return true;
}

void LocEuler::Transform(const gp_Trsf& t)
{
    gpHandle::TrsfToEuler(t * gpHandle::locEulerToTrsf(*this), loc, euler);
}
