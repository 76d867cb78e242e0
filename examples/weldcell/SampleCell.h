#pragma once

#include <vector>

#include "CadParts.h"

// The sample cell the program builds when it is given no CAD file, from
// kernel primitives and booleans (millimetres):
// - "t-joint": a 200 x 100 base plate 10 thick with a 10-thick upright plate
//   80 tall along its middle (y 45..55), fused: two inside corner seams;
// - "tray": an open box 200 x 120 x 80 with floor and walls 10 thick: four
//   floor seams and four corner seams inside,
// side by side along X (the tray placed at x = 300).
std::vector<CadPart> sampleCellParts();
