#pragma once

// The records that every planner of the library reads: the seams and the two
// robots that share one gantry.

#include <vector>

namespace ordavan {

struct Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One robot. R1 (id 1) welds on the low-y side of the gantry line, R2 (id 2)
// on the high-y side, each inside the band [clearance1, clearance2] measured
// in y from the line.
struct RobotInfo {
    int id = 0;
    float weldSpeed = 0.0f; // seam length per second while welding
    float moveSpeed = 0.0f; // distance per second of a free move
    Point3d P; // home point
    Point3d Q; // with P, spans the home y-range
    float clearance1 = 0.0f;
    float clearance2 = 0.0f;
};

// The seams as parallel lists; the seam with id k stands at index k - 1.
struct SeamSet {
    int count = 0;
    std::vector<int> ids;
    std::vector<double> lengths;
    std::vector<Point3d> startPoints;
    std::vector<Point3d> endPoints;
    std::vector<float> extraTimes; // fixed time per seam before welding
};

} // namespace ordavan
