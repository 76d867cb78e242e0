#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "RobotFile.h"
#include "bravix/LocEuler.h"

// The torch poses of one seam (world coordinates, the work paths' pose
// convention: z along the torch into the seam).
struct SeamPoses {
    std::string name;
    std::vector<LocEuler> poses;
};

struct SeamReach {
    std::string name;
    std::size_t poses = 0;
    std::size_t reachable = 0;
};

// For every pose of every seam: the gantry takes the arm's base to where the
// pose lies at `tcpFromBase` from it (each axis held within its travel), and
// the arm's nearest-solution inverse is asked for the pose, nearest to the
// home joints for a seam's first pose and to the previous solution after
// that. A pose is reachable when the inverse gives a solution whose forward
// kinematics gives the pose back (0.01 mm, 1e-6 in the rotation).
std::vector<SeamReach> checkReach(const RobotCell& robot, const std::vector<SeamPoses>& seams);
