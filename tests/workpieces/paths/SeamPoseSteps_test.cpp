// The turn of a direction with the seam, which the continuity test of pose
// generation allows for, and the direction into both faces of a seam, which
// its fallback takes.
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

// Into both faces: the reversed sum of the outward normals, with a negative
// dot with each whatever the opening (where a torch into one face alone
// would come from behind the other in an acute corner); none for faces back
// to back.
TEST(SeamPoseSteps, IntoBothFacesNeverComesFromBehindEither)
{
    const double r = std::sqrt(0.5);
    struct Case {
        const char* name;
        gp_Vec nA, nB;
        bool some;
        gp_Vec expected;
    };
    for (const Case& c : {
             Case {"right angle", gp_Vec(0, 0, 1), gp_Vec(1, 0, 0), true, gp_Vec(-r, 0, -r)},
             // A 45-degree inside corner: floor and a face leaning over it.
             Case {"acute", gp_Vec(0, 0, 1), gp_Vec(-r, 0, -r), true, -gp_Vec(-r, 0, 1 - r).Normalized()},
             Case {"obtuse", gp_Vec(0, 0, 1), gp_Vec(r, 0, r), true, -gp_Vec(r, 0, 1 + r).Normalized()},
             Case {"flat", gp_Vec(0, 1, 0), gp_Vec(0, 1, 0), true, gp_Vec(0, -1, 0)},
             Case {"back to back", gp_Vec(1, 0, 0), gp_Vec(-1, 0, 0), false, gp_Vec()},
         }) {
        const std::optional<gp_Vec> d = workpieces::SeamPoseSteps::intoBothFaces(c.nA, c.nB);
        ASSERT_EQ(d.has_value(), c.some) << c.name;
        if (!d)
            continue;
        EXPECT_LT((*d - c.expected).Magnitude(), 1e-12) << c.name;
        EXPECT_LT(d->Dot(c.nA), 0.0) << c.name;
        EXPECT_LT(d->Dot(c.nB), 0.0) << c.name;
    }
}
