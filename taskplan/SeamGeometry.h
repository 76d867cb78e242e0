#pragma once

// The geometry that the planners share: seam end points, y-extents (in
// single precision), the two-robot band test and point distances.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "taskplan/PlannerTypes.h"

namespace ordavan {

struct YExtent {
    float min = 0.0f;
    float max = 0.0f;
};

inline YExtent makeYExtent(double y1, double y2)
{
    const float a = static_cast<float>(y1);
    const float b = static_cast<float>(y2);
    return {std::min(a, b), std::max(a, b)};
}

// Seam ids are 1-based.
inline const Point3d& seamStart(const SeamSet& seams, int id)
{
    return seams.startPoints[static_cast<std::size_t>(id - 1)];
}

inline const Point3d& seamEnd(const SeamSet& seams, int id)
{
    return seams.endPoints[static_cast<std::size_t>(id - 1)];
}

// A seam welded forward is entered at its start point and left at its end
// point; welded backward, the other way round.
inline const Point3d& entryPoint(const SeamSet& seams, int id, bool forward)
{
    return forward ? seamStart(seams, id) : seamEnd(seams, id);
}

inline const Point3d& exitPoint(const SeamSet& seams, int id, bool forward)
{
    return entryPoint(seams, id, !forward);
}

inline YExtent seamYExtent(const SeamSet& seams, int id)
{
    return makeYExtent(seamStart(seams, id).y, seamEnd(seams, id).y);
}

inline YExtent homeRange(const RobotInfo& robot)
{
    return makeYExtent(robot.P.y, robot.Q.y);
}

// The gantry line that centres R1's side (below) and R2's side (above).
inline float gantryLine(YExtent r1Side, YExtent r2Side)
{
    return (r2Side.max + r1Side.min) * 0.5f;
}

// True when, with the gantry standing at g, R1's side lies strictly inside its
// band below the line and R2's side strictly inside its band above it: the two
// robots can then weld at the same time.
inline bool fitsBands(YExtent r1Side, YExtent r2Side, float g, const RobotInfo& r1, const RobotInfo& r2)
{
    return g - r1.clearance1 > r1Side.max && r1Side.min > g - r1.clearance2 && r2Side.min > g + r2.clearance1
        && g + r2.clearance2 > r2Side.max;
}

// Distance rounded through single precision: the squares are summed in double,
// rounded to float, and the root is rounded to float again.
inline float floatDistance(const Point3d& a, const Point3d& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    const float squared = static_cast<float>(dx * dx + dy * dy + dz * dz);
    return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}

} // namespace ordavan
