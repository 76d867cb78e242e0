#pragma once

// The robot-state value types of the model: TMapState, TGrpState and LocEuler.
// Their JSON forms and the pose transformation come with Bravix.
#include "bravix/GrpState.h"
#include "bravix/LocEuler.h"
