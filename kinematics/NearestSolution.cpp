/*
 * Chooses among inverse solutions by joint distance to a reference, treating angles a whole turn
 * apart as equal, and then unwinds the chosen one towards that reference.
 */
#include "kinematics/NearestSolution.h"

#include <cmath>

#include "kinematics/PoseMath.h"

namespace artiko {

namespace {
// Whole turns between a and b, rounded half away from zero.
double TurnsBetween(double a, double b)
{
    return std::round((a - b) * 0.5 / kPi);
}
} // namespace

uint32_t NearestSolutionIndex(const TSolutionList& solutions, const TPoint6D& ref)
{
    // Each reduced difference is at most pi, so a sum stays below 60 and any finite one beats this
    // start value. A NaN sum never does, leaving index 0.
    double best = 1e10;
    uint32_t chosen = 0;
    for (uint32_t i = 0; i < solutions.Count(); ++i) {
        const TPoint6D s = solutions.GetAt(i);
        double sum = 0;
        for (int k = 0; k < 6; ++k) {
            const double d = (s.v[k] - ref.v[k]) - TurnsBetween(s.v[k], ref.v[k]) * 2 * kPi;
            sum += d * d;
        }
        if (sum < best) {
            best = sum;
            chosen = i;
        }
    }
    return chosen;
}

TPoint6D TurnedTowards(const TPoint6D& solution, const TPoint6D& ref)
{
    TPoint6D out;
    for (int k = 0; k < 6; ++k)
        out.v[k] = solution.v[k] - TurnsBetween(solution.v[k], ref.v[k]) * 2 * kPi;
    return out;
}

} // namespace artiko
