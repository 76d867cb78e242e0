// NormalizeAngle's shortcut inside one turn against the full formula, bit for
// bit: at the edges of the turn, where the quotient by 2 pi rounds up to 1,
// and for random angles of every size.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "kinematics/PoseMath.h"

namespace artiko {
namespace {

double FullFormula(double a)
{
    return (a + kPi) - std::floor((a + kPi) / (2 * kPi)) * (2 * kPi) - kPi;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NormalizeAngle, EqualsTheFullFormulaBitForBit)
{
    std::vector<double> angles = {0.0, -0.0, kPi, -kPi, 3 * kPi, -3 * kPi, 1e-300, -1e-300, 1e300, NAN};
    // Both ends of [-pi, pi) and of the shortcut's margin, ulp by ulp.
    for (double edge : {-kPi, kPi, kPi - 1e-9, kPi - 2e-9}) {
        double below = edge, above = edge;
        for (int i = 0; i < 64; ++i) {
            angles.push_back(below = std::nextafter(below, -INFINITY));
            angles.push_back(above = std::nextafter(above, INFINITY));
        }
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1), exponent(-20, 6);
    for (int i = 0; i < 100000; ++i)
        angles.push_back(std::copysign(std::pow(10.0, exponent(rng)), u(rng)));
    for (double a : angles)
        EXPECT_TRUE(SameBits(NormalizeAngle(a), FullFormula(a)) || (std::isnan(a) && std::isnan(NormalizeAngle(a))))
            << a;
}

} // namespace
} // namespace artiko
