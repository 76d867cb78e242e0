/*
 * Turns the genes of one plan into a score. The genes are three parallel lists (order, direction,
 * robot); a split deals them out into one sequence per robot, a step-by-step simulation fills the
 * timelines from those sequences, and the later finish gives the fitness. Sequences and timelines
 * are derived data: after a change to the genes they are stale until SplitChromosome and then
 * EvaluateChromosome have run again.
 */
#include "taskplan/Chromosome.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "taskplan/SeamGeometry.h"

namespace ordavan {

void InitChromosome(Chromosome& c, const SeamSet& seams, RandomSource& random)
{
    c.n = seams.count;
    const std::size_t n = static_cast<std::size_t>(c.n);
    c.order.clear();
    c.dirs.clear();
    c.robots.clear();
    for (int k = 1; k <= c.n; ++k) {
        c.order.push_back(k);
        c.robots.push_back(random.RandomUniform() > 0.5 ? 2 : 1);
        c.dirs.push_back(!(random.RandomUniform() > 0.5));
    }
    c.seqR1.clear();
    c.dirsR1.clear();
    c.seqR2.clear();
    c.dirsR2.clear();
    // Assigning, unlike the resize in BuildTimelines, also wipes the entries of an earlier plan
    // when a chromosome is reused.
    c.timelineR1.assign(n, TimelineEntry {});
    c.timelineR2.assign(n, TimelineEntry {});
    c.gantryPos.assign(n, 0.0f);
    c.makespan = c.finishR1 = c.finishR2 = c.fitness = 0.0;
}

// Keeps the relative gene order within each robot: order 3 1 2 with robots 1 2 1 gives R1 the
// seams 3 2 and R2 the seam 1.
void SplitChromosome(Chromosome& c, RandomSource& random, std::ostream& out)
{
    c.seqR1.clear();
    c.dirsR1.clear();
    c.seqR2.clear();
    c.dirsR2.clear();
    for (std::size_t i = 0; i < c.order.size(); ++i) {
        bool toR1 = c.robots[i] == 1;
        // The side drawn here is not written back to the gene, so each split draws it anew and the
        // same genes can score differently.
        if (c.robots[i] != 1 && c.robots[i] != 2) {
            out << "Allocating Share Zone" << '\n';
            toR1 = random.RandomUniform() > 0.5;
        }
        (toR1 ? c.seqR1 : c.seqR2).push_back(c.order[i]);
        (toR1 ? c.dirsR1 : c.dirsR2).push_back(c.dirs[i]);
    }
}

namespace {

// One robot's view of the simulation.
struct RobotTrack {
    const RobotInfo& robot;
    const std::vector<int>& seq;
    const std::vector<bool>& dirs;
    std::vector<TimelineEntry>& timeline;
    // Also the index of the next seam in seq and of the timeline entry to fill.
    std::size_t done = 0; // seams welded so far
    float clock = 0.0f; // finish of the last seam

    bool hasNext() const { return done < seq.size(); }
    double lastFinish() const { return done == 0 ? 0.0 : timeline[done - 1][5]; }

    // The side of this robot at seam index i: its home range before its first seam.
    YExtent side(const SeamSet& seams, std::ptrdiff_t i) const
    {
        return i < 0 ? homeRange(robot) : seamYExtent(seams, seq[static_cast<std::size_t>(i)]);
    }
};

// True when no wait is needed. An index outside its sequence means that robot has no seam there to
// conflict with, as on the first step, where the other robot's index is -1.
bool CanWeldTogether(
    std::ptrdiff_t a, std::ptrdiff_t b, const RobotTrack& t1, const RobotTrack& t2, YExtent A, YExtent B, float g)
{
    const auto outside
        = [](std::ptrdiff_t i, std::size_t length) { return i < 0 || static_cast<std::size_t>(i) >= length; };
    if (outside(a, t1.seq.size()) || outside(b, t2.seq.size()))
        return true;
    return fitsBands(A, B, g, t1.robot, t2.robot);
}

float MoveTime(const RobotInfo& robot, const Point3d& from, const Point3d& to)
{
    return floatDistance(from, to) / robot.moveSpeed;
}

} // namespace

// Each pass schedules one seam of one robot, so n passes place the whole plan. The sequences must
// come from a split of the current genes.
void BuildTimelines(
    Chromosome& c, const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2, float gantrySpeed)
{
    const std::size_t n = static_cast<std::size_t>(c.n);
    c.timelineR1.resize(n);
    c.timelineR2.resize(n);
    c.gantryPos.resize(n);
    RobotTrack track1 {robot1, c.seqR1, c.dirsR1, c.timelineR1};
    RobotTrack track2 {robot2, c.seqR2, c.dirsR2, c.timelineR2};
    float previousGantry = 0.0f;
    for (std::size_t k = 0; k < n; ++k) {
        bool r1Steps = false;
        if (c.seqR2.empty())
            r1Steps = true;
        else if (track1.hasNext())
            r1Steps = !track2.hasNext() || track2.clock >= track1.clock;
        RobotTrack& x = r1Steps ? track1 : track2;
        const RobotTrack& y = r1Steps ? track2 : track1;
        if (!x.hasNext())
            break; // the split gave fewer seams than genes

        // The stepping robot's next seam against the other robot's last one.
        const std::ptrdiff_t a = static_cast<std::ptrdiff_t>(track1.done) - (r1Steps ? 0 : 1);
        // The stepping robot uses its next seam, the other its last finished one: with 2 seams
        // done by R1 and 1 by R2, a step of R1 compares a = 2 with b = 0.
        const std::ptrdiff_t b = static_cast<std::ptrdiff_t>(track2.done) - (r1Steps ? 1 : 0);
        const YExtent A = track1.side(seams, a);
        const YExtent B = track2.side(seams, b);
        const float g = gantryLine(A, B);
        c.gantryPos[k] = g;

        const double start = x.lastFinish();
        float wait = 0.0f;
        // The robot that steps can be the later one once the other has run out of seams; the
        // difference is then negative and the wait stays 0.
        if (!CanWeldTogether(a, b, track1, track2, A, B, g))
            wait = std::max(0.0f, static_cast<float>(y.lastFinish() - start));
        // The gantry is shared, so its travel counts from the line of the previous step, whichever
        // robot made it, and from 0 on the first step.
        const float travel = std::fabs(g - previousGantry) / gantrySpeed;

        const int seam = x.seq[x.done];
        const bool forward = x.dirs[x.done];
        const Point3d& from = x.done == 0 ? x.robot.P : exitPoint(seams, x.seq[x.done - 1], x.dirs[x.done - 1]);
        const float move = MoveTime(x.robot, from, entryPoint(seams, seam, forward));
        const std::size_t s = static_cast<std::size_t>(seam - 1);
        const float extra = seams.extraTimes[s];
        const float weld = static_cast<float>(seams.lengths[s] / x.robot.weldSpeed);

        // The phases accumulate: start 10, wait 4, travel 1, move 2, extra 0 and weld 3 give 10,
        // 14, 15, 17, 17, 20.
        TimelineEntry& entry = x.timeline[x.done];
        entry[0] = start;
        entry[1] = entry[0] + wait;
        entry[2] = entry[1] + travel;
        entry[3] = entry[2] + move;
        entry[4] = entry[3] + extra;
        entry[5] = entry[4] + weld;
        // This clock decides who steps next; it must follow each entry, or one robot would keep
        // its turn wrongly.
        x.clock = static_cast<float>(entry[5]);
        ++x.done;
        previousGantry = g;
    }
}

void EvaluateChromosome(
    Chromosome& c, const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2, float gantrySpeed)
{
    BuildTimelines(c, seams, robot1, robot2, gantrySpeed);
    const auto finish = [](const std::vector<int>& seq, const std::vector<TimelineEntry>& timeline) {
        // The timeline has n entries whatever the robot's share, so the last seam is found by the
        // sequence length, not by the end of the vector.
        return seq.empty() ? kIdleRobotFinish : timeline[seq.size() - 1][5];
    };
    c.finishR1 = finish(c.seqR1, c.timelineR1);
    c.finishR2 = finish(c.seqR2, c.timelineR2);
    // A plan that leaves one robot idle has a makespan of at least kIdleRobotFinish, hence a
    // fitness of at most 0.00001, and loses to a plan that employs both and ends sooner.
    c.makespan = std::max(c.finishR1, c.finishR2);
    c.fitness = 1.0 / c.makespan;
}

} // namespace ordavan
