#pragma once

#include <array>

#include "workpieces/paths/TWeldPath.h"

// One pass of a multi-pass weld: a weld path with seven pass parameters.
// Element 5 is the pass's wire length and element 6 its channel port when a
// pass is built from the array; the others are stored only.
class TMultiPath : public TWeldPath {
public:
    using Params = std::array<double, 7>;

    TMultiPath();
    explicit TMultiPath(Params p);

    using TWeldPath::assign;

    // Slots 4, 5, 11 and 20.
    void ToJson(Json::Value& json) override;
    bool FromJson(const Json::Value& json) override;
    // Empties both pose lists and the state, begin and end lists; the move
    // list stays.
    void clear() override;
    // Also copies the pass parameters when other is a pass.
    void assign(TWeldPath* other) override;

    std::vector<LocEuler>& changeInitPts() { return initPts; }

    const Params& getMultiParam() const { return multiParam; }
    void setMultiParam(const Params& p) { multiParam = p; }

private:
    void readRecord(const Json::Value& json);
    Params multiParam {};
};
