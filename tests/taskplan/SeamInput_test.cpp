/*
 * Checks the two ways to fill a SeamSet, from six coordinate lists and from a text file, together
 * with the rotation matrices behind the turn applied to file points. Both fills write a heading
 * and their rows or a refusal to a stream, so the tests compare the exact text as well as the
 * stored vectors. A refused fill must leave the set empty, even when it held seams before. List
 * points are stored as given, while file points are turned after printing; the last rotation test
 * repeats that turn on its own.
 */
#include "taskplan/SeamInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "taskplan/PlannerFixtures.h"
#include "taskplan/Rotation.h"

namespace ordavan {
namespace {

namespace fs = std::filesystem;

const double kPi = std::acos(-1.0);

TEST(SetSeams, NoSeamsPrintsOnlyTheHeading)
{
    // Zero seams with empty lists is a valid fill and returns true, unlike an empty seam file,
    // which is refused.
    SeamSet seams;
    std::ostringstream out;
    EXPECT_TRUE(SetSeamsFromLists(seams, 0, {}, {}, {}, {}, {}, {}, out));
    EXPECT_EQ(out.str(), "Setting Seams From Upper Level:\n");
    EXPECT_EQ(seams.count, 0);
    EXPECT_TRUE(seams.ids.empty());
    EXPECT_TRUE(seams.lengths.empty());
}

TEST(SetSeams, RowsLengthsAndExtraTimes)
{
    SeamSet seams;
    std::ostringstream out;
    // Each seam takes one entry from every list: seam 1 runs from (0, 0, 0) to (3, 4, 0), length
    // 5, and seam 2 differs only in z, length 2. The value 1234567 is printed as 1.23457e+06
    // because streams show six significant digits by default.
    ASSERT_TRUE(SetSeamsFromLists(
        seams, 3, {0, 0.1f, 0}, {0, 1234567, 0}, {0, 0, 0}, {3, 0.1f, 1}, {4, 1234567, 1}, {0, 2, 1}, out));
    EXPECT_EQ(out.str(),
        "Setting Seams From Upper Level:\n"
        "1\t0\t0\t0\t3\t4\t0\n"
        "2\t0.1\t1.23457e+06\t0\t0.1\t1.23457e+06\t2\n"
        "3\t0\t0\t0\t1\t1\t1\n");
    EXPECT_EQ(seams.count, 3);
    EXPECT_EQ(seams.ids, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(seams.extraTimes, (std::vector<float> {30.0f, 30.0f, 30.0f}));
    ASSERT_EQ(seams.lengths.size(), 3u);
    EXPECT_EQ(seams.lengths[0], 5.0);
    EXPECT_EQ(seams.lengths[1], 2.0);
    // Rounded through single precision, not the double root.
    EXPECT_EQ(seams.lengths[2], static_cast<double>(static_cast<float>(seams.lengths[2])));
    // The square root of 3 has no exact float, so it shows the rounding that the lengths 5 and 2
    // cannot.
    EXPECT_NE(seams.lengths[2], std::sqrt(3.0));
    EXPECT_NEAR(seams.lengths[2], std::sqrt(3.0), 1e-6);
    // The host's points are taken as they are, widened from float.
    EXPECT_EQ(seams.startPoints[1].x, static_cast<double>(0.1f));
    EXPECT_EQ(seams.endPoints[0].y, 4.0);
}

TEST(SetSeams, SecondFillReplacesAndNonFiniteIsRefused)
{
    SeamSet seams;
    std::ostringstream out;
    ASSERT_TRUE(SetSeamsFromLists(seams, 2, {0, 0}, {0, 0}, {0, 0}, {1, 2}, {0, 0}, {0, 0}, out));
    // Going from two seams to one would expose a fill that appends or leaves old entries behind.
    ASSERT_TRUE(SetSeamsFromLists(seams, 1, {0}, {0}, {0}, {7}, {0}, {0}, out));
    EXPECT_EQ(seams.count, 1);
    EXPECT_EQ(seams.ids, (std::vector<int> {1}));
    EXPECT_EQ(seams.lengths, (std::vector<double> {7.0}));
    EXPECT_EQ(seams.extraTimes.size(), 1u);

    out.str("");
    EXPECT_FALSE(SetSeamsFromLists(seams, 1, {0}, {NAN}, {0}, {7}, {0}, {0}, out));
    EXPECT_EQ(out.str(),
        "Setting Seams From Upper Level:\n"
        "Cannot set seams: seam 1 has a coordinate that is not a finite number.\n");
    // The seam of length 7 from the earlier fill is gone too: a refusal empties the set and does
    // not keep the last good one.
    EXPECT_EQ(seams.count, 0);
    EXPECT_TRUE(seams.startPoints.empty());
}

class SeamFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together give each test its own directory, so tests may
        // run in parallel.
        dir_ = fs::temp_directory_path()
            / ("ordavan_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& text)
    {
        const fs::path path = dir_ / "seams.txt";
        // Binary mode passes "\r\n" and a missing final line end through unchanged. The temporary
        // stream closes at the end of this statement, so the text is on disk before the reader
        // opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(SeamFile, RecordIsPrintedAsReadThenTurned)
{
    SeamSet seams;
    std::ostringstream out;
    ASSERT_TRUE(ReadSeamFile(write("1 1 2 3 4 5 6\n"), seams, out));
    // The row shows the file's own numbers, while the stored points below are the turned ones: (1,
    // 2, 3) is kept as (-1, 3, 2).
    EXPECT_EQ(out.str(), "Settig Seams From File...\n1\t1\t2\t3\t4\t5\t6\n");
    ASSERT_EQ(seams.count, 1);
    // (x, y, z) -> (-x, z, y).
    EXPECT_NEAR(seams.startPoints[0].x, -1.0, 1e-12);
    EXPECT_NEAR(seams.startPoints[0].y, 3.0, 1e-12);
    EXPECT_NEAR(seams.startPoints[0].z, 2.0, 1e-12);
    EXPECT_NEAR(seams.endPoints[0].x, -4.0, 1e-12);
    EXPECT_NEAR(seams.endPoints[0].y, 6.0, 1e-12);
    EXPECT_NEAR(seams.endPoints[0].z, 5.0, 1e-12);
    // The length is taken before the turn and rounded through float.
    EXPECT_EQ(seams.lengths[0], static_cast<double>(static_cast<float>(std::sqrt(27.0))));
    EXPECT_EQ(seams.extraTimes, (std::vector<float> {30.0f}));
}

TEST_F(SeamFile, LastLineWithoutLineEndAndWindowsLineEnds)
{
    SeamSet seams;
    std::ostringstream out;
    // Tabs and spaces both separate fields, a leading plus sign is accepted, and the carriage
    // return does not count as an extra field.
    ASSERT_TRUE(ReadSeamFile(write("1 0 0 0 3 0 4\r\n2\t+1.5 -2 0.25 1.5 -2 10.25"), seams, out));
    EXPECT_EQ(out.str(), "Settig Seams From File...\n1\t0\t0\t0\t3\t0\t4\n2\t1.5\t-2\t0.25\t1.5\t-2\t10.25\n");
    EXPECT_EQ(seams.ids, (std::vector<int> {1, 2}));
    EXPECT_EQ(seams.lengths, (std::vector<double> {5.0, 10.0}));
    EXPECT_NEAR(seams.startPoints[1].x, -1.5, 1e-12);
    EXPECT_NEAR(seams.startPoints[1].y, 0.25, 1e-12);
    EXPECT_NEAR(seams.startPoints[1].z, -2.0, 1e-12);
}

// One unusable file and the exact text expected after the heading.
struct BadFileCase {
    const char* name;
    const char* text; // null: no file at all
    const char* message;
};

// Every bad file is answered with a message and leaves no seams, also after
// an earlier good fill; the process goes on.
TEST_F(SeamFile, BadFilesLeaveNoSeams)
{
    const BadFileCase cases[] = {
        {"missing", nullptr, "Cannot open file1. "},
        {"empty", "", "Seam file holds no seams.\n"},
        {"too few fields", "1 1 2 3 4 5\n", "Seam file line 1 is not a seam record \"id sx sy sz ex ey ez\".\n"},
        {"extra field", "1 1 2 3 4 5 6 7\n", "Seam file line 1 is not a seam record \"id sx sy sz ex ey ez\".\n"},
        {"text", "1 0 0 0 1 0 0\n2 a 2 3 4 5 6\n", "Seam file line 2 is not a seam record \"id sx sy sz ex ey ez\".\n"},
        {"fractional id", "1.5 2 3 4 5 6 7\n", "Seam file line 1 is not a seam record \"id sx sy sz ex ey ez\".\n"},
        {"out of float range", "1 1e40 0 0 1 0 0\n",
            "Seam file line 1 is not a seam record \"id sx sy sz ex ey ez\".\n"},
        {"ids out of order", "1 0 0 0 1 0 0\n3 0 0 0 1 0 0\n", "Seam file line 2 has id 3, expected 2.\n"},
        {"ids from 0", "0 0 0 0 1 0 0\n", "Seam file line 1 has id 0, expected 1.\n"},
        {"trailing blank lines", "1 0 0 0 1 0 0\n\n\n", "Seam file line 2 is blank.\n"},
        {"blank line between", "1 0 0 0 1 0 0\n  \t\n2 0 0 0 1 0 0\n", "Seam file line 2 is blank.\n"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SeamSet seams;
        std::ostringstream out;
        // Starts from one good seam, so the checks for empty vectors prove that the failed read
        // cleared them.
        ASSERT_TRUE(SetSeamsFromLists(seams, 1, {0}, {0}, {0}, {1}, {0}, {0}, out));
        const std::string path = c.text != nullptr ? write(c.text) : (dir_ / "absent.txt").string();
        // Drops the text of the good fill, leaving only what ReadSeamFile prints.
        out.str("");
        EXPECT_FALSE(ReadSeamFile(path, seams, out));
        EXPECT_EQ(out.str(), std::string("Settig Seams From File...\n") + c.message);
        EXPECT_EQ(seams.count, 0);
        EXPECT_TRUE(seams.ids.empty());
        EXPECT_TRUE(seams.lengths.empty());
        EXPECT_TRUE(seams.startPoints.empty());
        EXPECT_TRUE(seams.endPoints.empty());
        EXPECT_TRUE(seams.extraTimes.empty());
    }
}

// Multiplies the matrix by v as a column vector. The sums need r to start at zero, which the empty
// braces ensure.
Vector3 apply(const Matrix3& m, const Vector3& v)
{
    Vector3 r {};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            r[i] += m[i][j] * v[j];
    return r;
}

void expectNear(const Matrix3& a, const Matrix3& b)
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], 1e-12) << "element " << i << "," << j;
}

TEST(Rotation, AxisAngle)
{
    // A quarter turn about z takes the x axis to the y axis, which fixes the sense of rotation as
    // right-handed.
    const Vector3 y = apply(AxisAngleToMatrix({0, 0, 1}, kPi / 2), {1, 0, 0});
    EXPECT_NEAR(y[0], 0.0, 1e-12);
    EXPECT_NEAR(y[1], 1.0, 1e-12);
    EXPECT_NEAR(y[2], 0.0, 1e-12);
    // The axis is normalised; a zero axis leaves cos(t) I.
    expectNear(AxisAngleToMatrix({0, 0, 5}, 0.3), AxisAngleToMatrix({0, 0, 1}, 0.3));
    const double c = std::cos(0.7);
    expectNear(AxisAngleToMatrix({0, 0, 0}, 0.7), Matrix3 {{{c, 0, 0}, {0, c, 0}, {0, 0, c}}});
}

TEST(Rotation, EulerOrders)
{
    // Turns about one axis add up: 0.1 + 0.2 + 0.4 = 0.7.
    expectNear(EulerToMatrix(0.1, 0.2, 0.4, "XXX"), AxisAngleToMatrix({1, 0, 0}, 0.7));
    // Letters other than X and Y name the z axis.
    expectNear(EulerToMatrix(0.1, 0.2, 0.4, "ZQz"), AxisAngleToMatrix({0, 0, 1}, 0.7));
    // The order needs three letters; a shorter one throws.
    EXPECT_THROW(EulerToMatrix(0.1, 0.2, 0.3, "XY"), std::out_of_range);

    // Each angle belongs to the letter at its position, and the last letter's turn acts first.
    // Here the quarter turn about x takes (1, 2, 3) to (1, -3, 2), then the half turn about z
    // gives (-1, 3, 2).
    const Matrix3 fileTurn = EulerToMatrix(kPi, 0.0, kPi / 2, "ZYX");
    const Vector3 p = apply(fileTurn, {1, 2, 3});
    EXPECT_NEAR(p[0], -1.0, 1e-12);
    EXPECT_NEAR(p[1], 3.0, 1e-12);
    EXPECT_NEAR(p[2], 2.0, 1e-12);

    // The rotation block is compared exactly because it must be copied without arithmetic. The
    // rest is a zero translation column and a last row of 0, 0, 0, 1.
    const Matrix4 t = MatrixToTransform(fileTurn);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_EQ(t[i][j], fileTurn[i][j]);
        EXPECT_EQ(t[i][3], 0.0);
        EXPECT_EQ(t[3][i], 0.0);
    }
    EXPECT_EQ(t[3][3], 1.0);
}

} // namespace
} // namespace ordavan
