#pragma once

// Small builders shared by the planner tests: seam sets, robots, chromosomes
// and a random source that plays back a script.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

#include "taskplan/Chromosome.h"
#include "taskplan/PlannerTypes.h"
#include "taskplan/RandomSource.h"
#include "taskplan/SeamInput.h"

namespace ordavan::testing {

// Plays back the scripted draws in order; running past the script fails the test.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom(std::initializer_list<float> draws) : draws_(draws) { }
    explicit ScriptedRandom(std::vector<float> draws) : draws_(std::move(draws)) { }

    float RandomUniform() override
    {
        if (next_ >= draws_.size()) {
            ADD_FAILURE() << "more draws than scripted (" << draws_.size() << ")";
            return 0.0f;
        }
        return draws_[next_++];
    }
    std::size_t used() const { return next_; }

private:
    std::vector<float> draws_;
    std::size_t next_ = 0;
};

struct SeamSpec {
    Point3d start;
    Point3d end;
};

// Seams 1 ... n filled the way SetSeams fills them.
inline SeamSet makeSeams(const std::vector<SeamSpec>& specs)
{
    std::vector<float> c[6];
    for (const SeamSpec& s : specs) {
        const double values[6] = {s.start.x, s.start.y, s.start.z, s.end.x, s.end.y, s.end.z};
        for (std::size_t i = 0; i < 6; ++i)
            c[i].push_back(static_cast<float>(values[i]));
    }
    SeamSet seams;
    std::ostringstream discard;
    SetSeamsFromLists(seams, static_cast<int>(specs.size()), c[0], c[1], c[2], c[3], c[4], c[5], discard);
    return seams;
}

// A robot as SetRobots makes it: weld speed 20, move speed 40.
inline RobotInfo makeRobot(int id, Point3d home, Point3d other, float clearance1, float clearance2)
{
    RobotInfo robot;
    robot.id = id;
    robot.weldSpeed = 20.0f;
    robot.moveSpeed = 40.0f;
    robot.P = home;
    robot.Q = other;
    robot.clearance1 = clearance1;
    robot.clearance2 = clearance2;
    return robot;
}

inline Chromosome makeChromosome(std::vector<int> order, std::vector<bool> dirs, std::vector<int> robots)
{
    Chromosome c;
    c.n = static_cast<int>(order.size());
    c.order = std::move(order);
    c.dirs = std::move(dirs);
    c.robots = std::move(robots);
    return c;
}

// Split then evaluate, as the planner does for every member.
inline void evaluate(Chromosome& c, const SeamSet& seams, const RobotInfo& r1, const RobotInfo& r2, float gantrySpeed)
{
    ScriptedRandom noDraws {};
    std::ostringstream out;
    SplitChromosome(c, noDraws, out);
    EvaluateChromosome(c, seams, r1, r2, gantrySpeed);
}

} // namespace ordavan::testing
