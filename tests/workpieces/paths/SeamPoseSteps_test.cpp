// The turn of a direction with the seam, which the continuity test of pose
// generation allows for.
#include "workpieces/paths/SeamPoseSteps.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SeamPoseSteps, DirectionsTurnWithTheSeamAndStayOnStraightOnes)
{
    const double a = 34.0 * M_PI / 180.0;
    struct Case {
        const char* name;
        gp_Vec d, from, to, expected;
    };
    for (const Case& c : {
             // A circle about Z, 34 degrees on: the inward and downward
             // torch turns by the same 34 degrees about Z.
             Case {"arc", gp_Vec(-1, 0, -1), gp_Vec(0, 5, 0), gp_Vec(-5 * std::sin(a), 5 * std::cos(a), 0),
                 gp_Vec(-std::cos(a), -std::sin(a), -1)},
             Case {"straight", gp_Vec(0.3, -0.2, 0.9), gp_Vec(0, 2, 0), gp_Vec(0, 7, 0), gp_Vec(0.3, -0.2, 0.9)},
             Case {"reversed", gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, -1, 0), gp_Vec(1, 0, 0)},
             // Turning about the direction itself leaves it as it is.
             Case {"about d", gp_Vec(0, 0, 2), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 2)},
         }) {
        const gp_Vec turned = workpieces::SeamPoseSteps::turnedWithSeam(c.d, c.from, c.to);
        EXPECT_LT((turned - c.expected).Magnitude(), 1e-12) << c.name;
    }
}
