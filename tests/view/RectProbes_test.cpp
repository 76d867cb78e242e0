/*
 * Checks which pixels RectProbes samples for a rectangle and how far apart they lie. The two
 * corners may come in either order, and the scale sets the step that spaces the probes along the
 * border and the diagonal.
 */
#include "view/RectProbes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pixel = RectProbes::Pixel;

TEST(RectProbes, SmallRectangleIsOneProbeAtItsSmallerCorner)
{
    EXPECT_EQ(RectProbes::probes(1.0, 10, 10, 15, 17), std::vector<Pixel>({{10, 10}}));
    EXPECT_EQ(RectProbes::probes(1.0, 15, 17, 10, 10), std::vector<Pixel>({{10, 10}}));
}

TEST(RectProbes, BorderAndDiagonalEveryStepPixels)
{
    const std::vector<Pixel> probes = RectProbes::probes(1.0, 100, 100, 200, 150);
    // 33 columns of three probes, then 17 rows of two.
    ASSERT_EQ(probes.size(), 33u * 3u + 17u * 2u);
    // At step 3 the columns run from x = 101 to 197 and the rows from y = 101 to 149. Each column
    // lists diagonal, top, bottom; at x = 101 the diagonal's y of 100.5 becomes 100.
    EXPECT_EQ(probes[0], Pixel(101, 100));
    EXPECT_EQ(probes[1], Pixel(101, 100));
    EXPECT_EQ(probes[2], Pixel(101, 150));
    EXPECT_EQ(probes[3], Pixel(104, 102));
    EXPECT_EQ(probes[98], Pixel(197, 150));
    EXPECT_EQ(probes[96], Pixel(197, 148));
    EXPECT_EQ(probes[99], Pixel(100, 101));
    EXPECT_EQ(probes[100], Pixel(200, 101));
    EXPECT_EQ(probes.back(), Pixel(200, 149));
    EXPECT_EQ(RectProbes::probes(1.0, 200, 150, 100, 100), probes);
}

TEST(RectProbes, StepFollowsTheScaleUpToTen)
{
    struct Case {
        double scale;
        int step;
    };
    for (const Case& c : {Case {1.0, 3}, Case {0.5, 4}, Case {4.0, 6}, Case {0.05, 10}, Case {20.0, 10}, Case {0.0, 10},
             Case {-0.5, 10}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(RectProbes::step(c.scale), c.step);
    }
}

TEST(RectProbes, ZeroWidthSamplesOnlyTheVerticalSides)
{
    const std::vector<Pixel> probes = RectProbes::probes(1.0, 50, 10, 50, 40);
    // Rows 11, 14 up to 38 make 10 x 2 probes, as both sides share x = 50.
    ASSERT_EQ(probes.size(), 20u);
    for (const Pixel& p : probes) {
        EXPECT_EQ(p.first, 50);
    }
    EXPECT_EQ(probes.front(), Pixel(50, 11));
}

} // namespace
