#pragma once

#include <gp_Pnt.hxx>
#include <json/value.h>

#include "bravix/LocEuler.h"

// A marked position along a series-weld path: the torch pose and gantry
// position to use there. idx is the position of the marked pose in the
// path's pose list, the key by which marks are sorted and found.
struct TMarkPoint {
    LocEuler locEuler;
    int idx = 0;
    gp_Pnt gantryPnt;
    double selfRotate = 0.0;
    double push = 0.0;
    double pitch = 0.0;

    // {"locEuler", "idx", "gantryPnt", "selfRotate", "push", "pitch"}.
    Json::Value ToJson() const;
    // Reads that record; missing numbers read as zero. False, with nothing
    // read, when json is no record or its pose or gantry point does not read
    // (a damaged mark never loads at the origin).
    bool FromJson(const Json::Value& json);
};
