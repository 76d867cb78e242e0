/*
 * Holds two TGrpState values by value; the copy constructor goes through the assignment operator,
 * so a member added later must be copied there to survive either.
 */
#pragma once

#include "common/TGrpState.h"

// Two robot-cell states, offered to the host.
class RobotStatePair {
public:
    TGrpState first;
    TGrpState second;

    RobotStatePair() = default;
    RobotStatePair(TGrpState firstState, TGrpState secondState)
    {
        first = firstState;
        second = secondState;
    }
    RobotStatePair(const RobotStatePair& other) { *this = other; }

    const RobotStatePair& operator=(const RobotStatePair& other)
    {
        first = other.first;
        second = other.second;
        return *this;
    }
};
