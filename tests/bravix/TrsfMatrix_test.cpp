#include "bravix/TrsfMatrix.h"

#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"

namespace {

std::array<double, 12> rowsOf(const gp_Trsf& t)
{
    std::array<double, 12> rows {};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j)
            rows[static_cast<std::size_t>((i - 1) * 4 + j - 1)] = t.Value(i, j);
    }
    return rows;
}

gp_Trsf turned(double angle, const gp_Dir& axis)
{
    gp_Trsf t;
    t.SetRotation(gp_Ax1(gp_Pnt(1, -2, 3), axis), angle);
    return t;
}

gp_Trsf scaled(double factor)
{
    gp_Trsf t;
    t.SetScale(gp_Pnt(0.5, 0.25, -3), factor);
    return t;
}

// Written rows that read back to exactly the same rows, through JSON text
// the way a project file holds them, and settle: a second save writes them
// again.
void expectExactRoundTrip(const std::array<double, 12>& rows, const char* what)
{
    gp_Trsf read;
    ASSERT_TRUE(TrsfMatrix::fromRows(rows, read)) << what;
    EXPECT_EQ(rowsOf(read), rows) << what;
    gp_Trsf again;
    ASSERT_TRUE(gpHandle::jsonArr2Trsf(JsonText::roundTrip(gpHandle::trsf2jsonArr(read)), again)) << what;
    EXPECT_EQ(rowsOf(again), rows) << what;
    EXPECT_EQ(read.ScaleFactor(), again.ScaleFactor()) << what;
}

} // namespace

TEST(TrsfMatrix, UniformScalesReadBackToTheLastBit)
{
    // 3 used to read as 2.9999999999999996, and 1.5 with a rotation drifted.
    struct Case {
        const char* what;
        gp_Trsf trsf;
    };
    const Case cases[] = {
        {"scale 3", scaled(3.0)},
        {"scale 1.5", scaled(1.5)},
        {"scale 0.1", scaled(0.1)},
        {"scale 3, turned", turned(0.7, gp_Dir(1, 2, 3)) * scaled(3.0)},
        {"scale 1.5, turned", scaled(1.5) * turned(-2.1, gp_Dir(0, 1, 1))},
        {"scale -2, turned", turned(1.0, gp_Dir(1, 0, 0)) * scaled(-2.0)},
        {"scale 1/3, turned twice", turned(0.3, gp_Dir(0, 0, 1)) * scaled(1.0 / 3.0) * turned(1.9, gp_Dir(1, 1, 0))},
    };
    for (const Case& c : cases)
        expectExactRoundTrip(rowsOf(c.trsf), c.what);
}

TEST(TrsfMatrix, RandomScaledRotationsReadBackToTheLastBit)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI);
    std::uniform_real_distribution<double> factor(0.01, 100.0);
    for (int i = 0; i < 300; ++i) {
        const gp_Trsf t = turned(angle(random), gp_Dir(angle(random), angle(random), 1.0)) * scaled(factor(random));
        expectExactRoundTrip(rowsOf(t), "random scaled rotation");
    }
}

TEST(TrsfMatrix, NearOrthonormalMatricesDoNotDriftAtEachSave)
{
    // Rotations whose rows are off by up to 1e-7 (what a matrix typed by
    // hand or built by another tool holds) are taken as written.
    std::array<double, 12> rows = rowsOf(turned(0.4, gp_Dir(1, 1, 1)));
    rows[0] += 1e-7;
    rows[5] -= 3e-8;
    expectExactRoundTrip(rows, "rotation off by 1e-7");
    std::array<double, 12> scaledRows = rowsOf(scaled(2.5) * turned(0.4, gp_Dir(1, 1, 1)));
    scaledRows[0] += 2e-7;
    expectExactRoundTrip(scaledRows, "scaled rotation off by 2e-7");
}

TEST(TrsfMatrix, MatricesWithoutAnExactScaleSettleAfterOneSave)
{
    // Found by fuzzing: no scale gives these rows back exactly; the placement
    // read from them writes rows that then read back to themselves.
    const std::array<double, 12> rows = {1.1724587608056376, -0.72439392632131838, 0.59210969726034979,
        -0.49999999999999967, 0.82517584605653749, 1.248045200661952, -0.10708874912681379, -1.0, -0.44093681765787085,
        0.40943450832247147, 1.3740226097589998, -1.5};
    gp_Trsf read;
    ASSERT_TRUE(TrsfMatrix::fromRows(rows, read));
    expectExactRoundTrip(rowsOf(read), "rows written from a fuzzed matrix");
}

TEST(TrsfMatrix, RefusesWhatIsNoScaledRotation)
{
    const gp_Trsf before = turned(0.5, gp_Dir(0, 0, 1));
    std::array<double, 12> sheared = rowsOf(gp_Trsf());
    sheared[1] = 0.5;
    std::array<double, 12> squashed = rowsOf(gp_Trsf());
    squashed[0] = 2.0;
    std::array<double, 12> notFinite = rowsOf(gp_Trsf());
    notFinite[3] = NAN;
    for (const auto& rows : {sheared, squashed, notFinite, std::array<double, 12> {}}) {
        gp_Trsf kept = before;
        EXPECT_FALSE(TrsfMatrix::fromRows(rows, kept));
        EXPECT_EQ(rowsOf(kept), rowsOf(before));
    }
}
