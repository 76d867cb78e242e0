/*
 * Plans in two stages: seams are first matched into pairs, one seam for each robot, and the
 * unmatched stay single; then pairs and singles form one work list that is emptied nearest element
 * first. Each step scores the whole remaining list against a reference point, adds one row to the
 * allocation and one to the directions, and moves the reference. The robots' own positions are
 * tracked beside it and decide only which robot takes a single seam. Nothing is drawn at random,
 * so equal input gives equal plans.
 */
#include "taskplan/GreedyPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "taskplan/SeamGeometry.h"

namespace ordavan {

namespace {

double lengthOf(const SeamSet& seams, int id)
{
    return seams.lengths[static_cast<std::size_t>(id - 1)];
}

// Direction 1 welds start -> end, 0 end -> start.
const Point3d& exitOf(const SeamSet& seams, int id, int direction)
{
    return exitPoint(seams, id, direction == 1);
}

const Point3d& entryOf(const SeamSet& seams, int id, int direction)
{
    return entryPoint(seams, id, direction == 1);
}

Point3d midpoint(const Point3d& a, const Point3d& b)
{
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

// Either seam may be the low one, so both orders are tried, each with its own gantry line. With
// y-extents K = 0..100 and F = 300..400 the line stands at 200; clearances of 50 and 250 then give
// R1 the band -50..150 and R2 the band 250..450, and the seams fit. The last test accepts seams of
// nearly equal y-extent without looking at the clearances.
bool canPair(const SeamSet& seams, int f, int k, const RobotInfo& robot1, const RobotInfo& robot2)
{
    const YExtent F = seamYExtent(seams, f);
    const YExtent K = seamYExtent(seams, k);
    const bool kBelow = fitsBands(K, F, gantryLine(K, F), robot1, robot2);
    const bool fBelow = fitsBands(F, K, gantryLine(F, K), robot1, robot2);
    const bool similar = std::fabs(K.min - F.min) < 100.0f && std::fabs(K.max - F.max) < 100.0f;
    return kBelow || fBelow || similar;
}

// The value must be in the list: find would otherwise return end(), which erase must not be given.
void eraseValue(std::vector<int>& values, int value)
{
    values.erase(std::find(values.begin(), values.end(), value));
}

using WorkElement = std::array<int, 2>; // {a, b} or a single {a, 0}

// A pair is measured to the midpoint of its two starts and of its two ends, so both seams share
// one direction.
GreedyCandidate score(const SeamSet& seams, const WorkElement& e, int index, const Point3d& reference)
{
    const bool pair = e[1] != 0;
    const Point3d start = pair ? midpoint(seamStart(seams, e[0]), seamStart(seams, e[1])) : seamStart(seams, e[0]);
    const Point3d end = pair ? midpoint(seamEnd(seams, e[0]), seamEnd(seams, e[1])) : seamEnd(seams, e[0]);
    const float dS = floatDistance(reference, start);
    const float dE = floatDistance(reference, end);
    if (dE < dS)
        return {index, dE, 0};
    return {index, dS, 1};
}

} // namespace

SeamPairing PairSeams(const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2)
{
    SeamPairing pairing;
    std::vector<int> remaining = seams.ids;
    std::vector<std::pair<double, int>> keyed;
    while (!remaining.empty()) {
        const int f = remaining.front();
        keyed.clear();
        // Seam f is itself in this list with difference 0, so the search below has to skip it.
        // Truncation makes differences of 3.2 and 3.9 equal, and the stable sort then keeps the
        // earlier seam in front.
        for (int k : remaining)
            keyed.emplace_back(std::trunc(std::fabs(lengthOf(seams, f) - lengthOf(seams, k))), k);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto partner = std::find_if(keyed.begin(), keyed.end(), [&](const auto& candidate) {
            return candidate.second != f && canPair(seams, f, candidate.second, robot1, robot2);
        });
        if (partner != keyed.end()) {
            pairing.pairs.push_back({f, partner->second});
            eraseValue(remaining, partner->second);
        } else {
            pairing.singles.push_back(f);
        }
        // f leaves the list whether it found a partner or not, so each pass shortens the list and
        // the loop ends.
        eraseValue(remaining, f);
    }
    return pairing;
}

GreedyPlan PlanGreedy(const SeamSet& seams, const RobotInfo& robot1, const RobotInfo& robot2)
{
    const SeamPairing pairing = PairSeams(seams, robot1, robot2);
    std::vector<WorkElement> work(pairing.pairs.begin(), pairing.pairs.end());
    for (int single : pairing.singles)
        work.push_back({single, 0});

    Point3d reference = midpoint(robot1.P, robot2.P);
    Point3d position1 = robot1.P;
    Point3d position2 = robot2.P;
    GreedyPlan plan;
    std::vector<GreedyCandidate> candidates;
    while (!work.empty()) {
        candidates.clear();
        for (std::size_t i = 0; i < work.size(); ++i)
            candidates.push_back(score(seams, work[i], static_cast<int>(i), reference));
        // The first of the nearest: equal distances keep the work-list order.
        const GreedyCandidate step = *std::min_element(candidates.begin(), candidates.end(),
            [](const GreedyCandidate& a, const GreedyCandidate& b) { return a.distance < b.distance; });
        const WorkElement e = work[static_cast<std::size_t>(step.index)];
        const int dir = step.direction;

        if (e[1] != 0) {
            const Point3d& sa = seamStart(seams, e[0]);
            const Point3d& sb = seamStart(seams, e[1]);
            // R1 gets the seam with the lower start y, or the lower start x when the y values are
            // equal. Start points are compared even when dir is 0.
            const bool aFirst = sa.y < sb.y || (sa.y == sb.y && sa.x < sb.x);
            const int seam1 = aFirst ? e[0] : e[1];
            const int seam2 = aFirst ? e[1] : e[0];
            plan.allocation.push_back({seam1, seam2});
            plan.directions.push_back({dir, dir});
            position1 = exitOf(seams, seam1, dir);
            position2 = exitOf(seams, seam2, dir);
        } else {
            const Point3d& entry = entryOf(seams, e[0], dir);
            // A single seam equally far from both robots goes to R1. The idle robot keeps its
            // position for later steps.
            if (floatDistance(entry, position2) < floatDistance(entry, position1)) {
                plan.allocation.push_back({0, e[0]});
                plan.directions.push_back({-1, dir});
                position2 = exitOf(seams, e[0], dir);
            } else {
                plan.allocation.push_back({e[0], 0});
                plan.directions.push_back({dir, -1});
                position1 = exitOf(seams, e[0], dir);
            }
        }
        // The reference follows the end point of the step's first seam, also
        // when that seam was welded from its end.
        reference = seamEnd(seams, e[0]);
        // Erasing keeps the order of the other elements, which the tie rule above relies on.
        work.erase(work.begin() + step.index);
    }
    return plan;
}

void PrintGreedyPlan(std::ostream& out, const GreedyPlan& plan)
{
    const auto column = [&out](const std::vector<std::vector<int>>& rows, std::size_t robot) {
        for (const std::vector<int>& row : rows)
            out << row[robot] << '\t';
    };
    out << "Allocation Result:" << '\n';
    column(plan.allocation, 0);
    out << '\n';
    column(plan.allocation, 1);
    out << '\n' << "Directions:" << '\n';
    column(plan.directions, 0);
    out << '\n';
    column(plan.directions, 1);
}

} // namespace ordavan
