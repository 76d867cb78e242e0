#pragma once

// Filling the seam set: from the host's coordinate lists or from the seam
// text file. Each fill replaces the set; a refused fill leaves it empty, so no
// planner runs on a mix of two sources.

#include <ostream>
#include <string>
#include <vector>

#include "taskplan/PlannerTypes.h"

namespace ordavan {

// Fixed time per seam before welding (seconds).
constexpr float kSeamExtraTime = 30.0f;

// The seam text file is a setting of the host's environment, not an argument:
// the variable names its path; unset or empty, the file is kDefaultSeamFile
// in the current directory.
constexpr const char* kSeamFileVariable = "ORDAVAN_SEAM_FILE";
constexpr const char* kDefaultSeamFile = "seams.txt";

// The path ReadSeamsFromFile reads now; the variable is looked up at each
// call, so a host may change it between reads.
std::string SeamFilePath();

// Appends one length per seam 0 ... count - 1, rounded through single
// precision: float(sqrt(float(dx^2 + dy^2 + dz^2))).
void ComputeSeamLengths(SeamSet& seams);

// Turns every start point, then every end point, from the file's frame into
// the planner's: (x, y, z) -> (-x, z, y) up to rounding.
void RotateSeamPoints(SeamSet& seams);

// Seams 1 ... n from the host's lists, printed row by row, not rotated.
// Refused with a message when n is negative, the lists differ in length or
// hold fewer than n values, or a coordinate is not finite.
bool SetSeamsFromLists(SeamSet& seams, int n, const std::vector<float>& sx, const std::vector<float>& sy,
    const std::vector<float>& sz, const std::vector<float>& ex, const std::vector<float>& ey,
    const std::vector<float>& ez, std::ostream& out);

// Seams from the text file at path, one record "id sx sy sz ex ey ez" a line,
// ids 1, 2, 3, ... in order. The rows are printed as read, then the points are
// rotated. A file that cannot be opened, holds no record, or has a blank or
// malformed line or an id out of order is refused with a message.
bool ReadSeamFile(const std::string& path, SeamSet& seams, std::ostream& out);

} // namespace ordavan
