#include "bravix/BVH_Ray.h"

#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>
#include <gtest/gtest.h>

#include <string>

#include "fixtures/kernel/Solids.h"

namespace {

struct RayCase {
    std::string name;
    gp_Pnt from;
    gp_Dir along;
    double reach;
    bool blocked;
};

class BoxRays : public testing::TestWithParam<RayCase> { };

// A box 10 on a side at the origin: rays that meet it within their reach or
// start inside it are blocked; a ray that grazes one of its edges from
// outside, beyond its reach, is not (it meets the box's top from behind and
// its side from the front at once).
TEST_P(BoxRays, AreBlockedByTheBoxOrTheMaterialTheyStartIn)
{
    const RayCase& c = GetParam();
    const BVH_Ray ray(Solids::cube10());
    EXPECT_EQ(ray.IsInterative(0, c.reach, gp_Lin(c.from, c.along)), c.blocked);
}

INSTANTIATE_TEST_SUITE_P(BVH_Ray, BoxRays,
    testing::Values(RayCase {"MeetsItWithinReach", gp_Pnt(5, 5, 20), gp_Dir(0, 0, -1), 20.0, true},
        RayCase {"StopsShortOfIt", gp_Pnt(5, 5, 20), gp_Dir(0, 0, -1), 5.0, false},
        RayCase {"PassesBeside", gp_Pnt(15, 5, 20), gp_Dir(0, 0, -1), 50.0, false},
        RayCase {"StartsInside", gp_Pnt(5, 5, 5), gp_Dir(0, 0, 1), 1.0, true},
        RayCase {"LeavesThroughAnEdgeFromInside", gp_Pnt(5, 5, 5), gp_Dir(1, 0, 1), 1.0, true},
        RayCase {"GrazesAnEdgeBeyondReach", gp_Pnt(20, 5, 0), gp_Dir(-1, 0, 1), 5.0, false}),
    [](const testing::TestParamInfo<RayCase>& info) { return info.param.name; });

} // namespace
