/*
 * Checks the exported pose searches by the number and order of the solutions they write to a
 * caller's buffer. A search tries a set of candidate poses around the target and writes the
 * inverse solutions of the reachable ones one after another, so an expected count is the number of
 * candidates times eight, less what is out of reach. The small helpers supply the shared arm
 * parameters and zero tool. Results are compared with the plain inverse of the target, with other
 * searches or with candidates built by hand.
 */
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "kinematics/Artiko.h"
#include "kinematics/KinematicsTestSupport.h"
#include "kinematics/OrientationSearch.h"
#include "kinematics/TMoxenRobotModel.h"

namespace artiko {
namespace {

using kt::kPi;

// Must stay defined above kMixPose: ForwardPose reads it during static initialization, which
// follows the order of definition within a file.
const TRobotParams kParams = kt::DefaultParams();

// Needs exactly six joint values: fewer would leave the end of j unset, more would write past it.
TPoint9D ForwardPose(std::initializer_list<double> joints)
{
    double j[6], pose[6];
    std::copy(joints.begin(), joints.end(), j);
    kinematics6_Forward_zelRobot(j, kt::ZeroTool(), pose, &kParams);
    return kt::Point9(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
}

const TPoint9D kZeroPose = kt::Point9(604.4492, 0.0464, 869.6777);
const TPoint9D kMixPose = ForwardPose({0.1, 0.2, -0.3, 0.4, 0.5, 0.6});

// Room for the largest search, marked to see what a call writes.
struct Result {
    // The member initializer of buffer has run before this body, so there is memory to mark. The
    // mark covers count as well as the solutions.
    Result() { std::memset(buffer.get(), 0xAB, sizeof(TAllMcsResult)); }
    bool Untouched() const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
        for (size_t i = 0; i < sizeof(TAllMcsResult); ++i)
            if (bytes[i] != 0xAB)
                return false;
        return true;
    }
    TAllMcsResult* operator->() { return buffer.get(); }
    TAllMcsResult* get() { return buffer.get(); }
    std::unique_ptr<TAllMcsResult> buffer = std::make_unique<TAllMcsResult>();
};

int SafePoint(const TPoint9D& target, Result& out)
{
    return kinematics6_SafePoint_AllMcs_zelRobot(target, kt::ZeroTool(), out.get(), &kParams);
}

int Cone(const TPoint9D& target, double angle, Result& out)
{
    return kinematics6_ConeSearch_zelRobot(target, kt::ZeroTool(), out.get(), &kParams, angle);
}

int Pitch(const TPoint9D& target, std::initializer_list<double> dir, Result& out)
{
    double d[3];
    std::copy(dir.begin(), dir.end(), d);
    return kinematics6_InvariantPitchAngleSearch(target, kt::ZeroTool(), out.get(), &kParams, d);
}

// Solutions per candidate: what the inverse finds for each candidate axis.
std::vector<uint32_t> SolutionsPerDirection(const TPoint6D& pose, const TSolutionList& directions)
{
    // Inverse gets only the pose, so the arm and tool are whatever G_RobotModel holds at the time
    // of the call.
    std::vector<uint32_t> counts;
    for (uint32_t i = 0; i < directions.Count(); ++i) {
        const TPoint6D d = directions.GetAt(i);
        try {
            counts.push_back(G_RobotModel.Inverse(AxisToCandidate({d.v[0], d.v[1], d.v[2]}, pose))->Count());
        } catch (const char*) {
            // A candidate that throws still gets an entry, so that counts[i] always belongs to
            // direction i.
            counts.push_back(0);
        }
    }
    return counts;
}

// Compares row by row without allowing for order or whole turns. Both arrays must hold n rows, so
// callers check the counts first. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void ExpectSameSolutions(const double (*a)[6], const double (*b)[6], uint32_t n, double tol)
{
    for (uint32_t i = 0; i < n; ++i)
        for (int k = 0; k < 6; ++k)
            ASSERT_NEAR(a[i][k], b[i][k], tol) << i << " " << k;
}

TEST(Searches, SafePointCounts)
{
    Result out;
    EXPECT_EQ(SafePoint(kZeroPose, out), 0);
    // All 37 candidates reach with 8 solutions each: 37 * 8 = 296.
    EXPECT_EQ(out->count, 296u);

    EXPECT_EQ(SafePoint(kMixPose, out), 0);
    // Nine candidates lose 4 of their 8 solutions: 296 - 9 * 4 = 260. The loop below finds which
    // nine.
    EXPECT_EQ(out->count, 260u);
    TAllMcsResult own;
    ASSERT_EQ(kinematics6_Inverse_AllMcs_zelRobot(kMixPose, kt::ZeroTool(), &own, &kParams), 0);
    // Candidate 0 is the target itself, so its solutions fill the first 8 rows.
    ExpectSameSolutions(out->solutions, own.solutions, 8, 1e-12);

    // Per candidate: at azimuths 0 to 60 degrees of every ring only the
    // front joint-1 solutions reach.
    const TPoint6D mix {{kMixPose.x, kMixPose.y, kMixPose.z, kMixPose.rx, kMixPose.ry, kMixPose.rz}};
    const auto counts = SolutionsPerDirection(mix, *SafePointDirections(PoseToMatrix(mix)));
    // One untilted direction and three rings of twelve, 30 degrees apart: 1 + 3 * 12 = 37. Ring 1
    // at 60 degrees, for example, is index 1 + 12 + 2 = 15.
    ASSERT_EQ(counts.size(), 37u);
    EXPECT_EQ(counts[0], 8u);
    for (int ring = 0; ring < 3; ++ring)
        for (int az = 0; az < 12; ++az)
            EXPECT_EQ(counts[1 + 12 * ring + az], az < 3 ? 4u : 8u) << ring << " " << az;
}

// Some tilted candidates put the wrist on the axis of joint 1: they are
// skipped, while the plain inverse of the target throws.
TEST(Searches, SafePointSkipsCandidatesWithoutJointOne)
{
    const TPoint9D nearAxis = kt::Point9(98.0679, 0.03, 1000);
    Result out;
    EXPECT_THROWS_TEXT(
        kinematics6_Inverse_AllMcs_zelRobot(nearAxis, kt::ZeroTool(), out.get(), &kParams), kt::NoJoint1SolutionText());
    EXPECT_EQ(SafePoint(nearAxis, out), 0);
    EXPECT_EQ(out->count, 240u);
}

TEST(Searches, EverythingOutOfReachLeavesTheBuffer)
{
    // The three searches share one buffer, so the single check at the end shows that none of them
    // wrote even a count of 0.
    const TPoint9D farAway = kt::Point9(5000, 0, 0);
    Result out;
    EXPECT_EQ(SafePoint(farAway, out), -1);
    EXPECT_EQ(Cone(farAway, 0.2, out), -1);
    EXPECT_EQ(Pitch(farAway, {1, 0, 0}, out), -1);
    EXPECT_TRUE(out.Untouched());
}

TEST(Searches, ConeCounts)
{
    Result out;
    EXPECT_EQ(Cone(kMixPose, 0.1, out), 0);
    // Thirteen candidates with 8 solutions each: 13 * 8 = 104.
    EXPECT_EQ(out->count, 104u);
    EXPECT_EQ(Cone(kZeroPose, 0.2, out), 0);
    EXPECT_EQ(out->count, 104u);

    // A zero cone is the target's own solutions thirteen times over.
    EXPECT_EQ(Cone(kMixPose, 0, out), 0);
    ASSERT_EQ(out->count, 104u);
    TAllMcsResult own;
    kinematics6_Inverse_AllMcs_zelRobot(kMixPose, kt::ZeroTool(), &own, &kParams);
    for (int block = 0; block < 13; ++block)
        ExpectSameSolutions(out->solutions + 8 * block, own.solutions, 8, 1e-12);
}

TEST(Searches, InvariantPitchCounts)
{
    Result out;
    EXPECT_EQ(Pitch(kMixPose, {1, 0, 0}, out), 0);
    // The full grid gives 121 * 8 = 968 solutions, as for the zero pose below; here 44 of them are
    // out of reach.
    EXPECT_EQ(out->count, 924u);
    EXPECT_EQ(Pitch(kZeroPose, {1, 0, 0}, out), 0);
    EXPECT_EQ(out->count, 968u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.get());
    // An 8-byte header and 968 rows of six doubles, 48 bytes each: the struct has room for exactly
    // the full grid.
    EXPECT_EQ(sizeof(TAllMcsResult), 8u + 968u * 48u);
    // The first byte of the last row, at offset 46424, has lost its mark, so the search filled the
    // buffer to its last row.
    EXPECT_NE(bytes[8 + 967 * 48], 0xAB);
}

// The order is a grid of 11 tilts by 11 spins in 2 degree steps, with the spin changing fastest:
// index = 11 * tilt step + spin step. Steps run 0, -2, +2 and end at +10 degrees, so index 12 is
// tilt -2 with spin -2, and index 120 is +10 with +10.
TEST(Searches, InvariantPitchCandidateOrder)
{
    const TPoint6D pose {{kMixPose.x, kMixPose.y, kMixPose.z, kMixPose.rx, kMixPose.ry, kMixPose.rz}};
    const double dir[3] = {1, 0, 0};
    const auto candidates = PitchCandidates(pose, dir);
    ASSERT_EQ(candidates->Count(), 121u);
    const TMatrix3x4 rotation = PoseToMatrix(TPoint6D {{0, 0, 0, pose.v[3], pose.v[4], pose.v[5]}});
    const auto zt = rotation.Column(2);
    // The tilt turns about the axis perpendicular to both the tool's z axis and the given
    // direction.
    const Vec3 axis = Cross(zt, {1, 0, 0});
    const double deg = kPi / 180;
    const struct {
        int index;
        double tilt, spin;
    } cases[] = {{0, 0, 0}, {1, 0, -2 * deg}, {2, 0, 2 * deg}, {10, 0, 10 * deg}, {11, -2 * deg, 0},
        {12, -2 * deg, -2 * deg}, {22, 2 * deg, 0}, {120, 10 * deg, 10 * deg}};
    for (const auto& c : cases) {
        // The tilt multiplies from the left, about an axis in the frame of the pose; the spin
        // multiplies from the right, about the tool's own z axis. Swapping the sides would give
        // other poses.
        TMatrix3x4 expected = AxisAngleMatrix(axis, c.tilt) * rotation * RotationZ(c.spin);
        // Candidates change only the rotation, so the target's position goes back into the last
        // column.
        expected.v[3] = pose.v[0];
        expected.v[7] = pose.v[1];
        expected.v[11] = pose.v[2];
        const TMatrix3x4 actual = PoseToMatrix(candidates->GetAt(c.index));
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(actual.v[i], expected.v[i], 1e-9) << c.index << " " << i;
    }
    // The first candidate is the target itself.
    Result out;
    Pitch(kMixPose, {1, 0, 0}, out);
    TAllMcsResult own;
    kinematics6_Inverse_AllMcs_zelRobot(kMixPose, kt::ZeroTool(), &own, &kParams);
    ExpectSameSolutions(out->solutions, own.solutions, 8, 1e-9);
}

TEST(Searches, InvariantPitchAlongTheTorchAxisThrows)
{
    Result out;
    const TPoint9D identityRotation = kt::Point9(600, 0, 800);
    // The cross product of parallel vectors is zero and cannot be normalized. A zero direction
    // ends the same way, and both throw before anything is written.
    EXPECT_THROWS_TEXT(Pitch(identityRotation, {0, 0, 1}, out), "vector normalize failed!");
    EXPECT_THROWS_TEXT(Pitch(identityRotation, {0, 0, 0}, out), "vector normalize failed!");
    EXPECT_TRUE(out.Untouched());
}

TEST(Searches, AxisToCandidateKeepsTheAxis)
{
    const TPoint6D p {{1, 2, 3, 0.4, 0.5, 0.6}};
    kt::ExpectArrayNear(AxisToCandidate({1, 0, 0}, p).v, {1, 2, 3, 0, kPi / 2, 0.6}, 1e-15);
    // Rounding just past 1 gives no NaN.
    kt::ExpectArrayNear(AxisToCandidate({1 + 2e-16, 1e-9, 0}, p).v, {1, 2, 3, 0, kPi / 2, 0.6}, 1e-15);

    std::mt19937 rng(5);
    std::normal_distribution<double> n;
    for (int i = 0; i < 500; ++i) {
        // Three independent normal values, once normalized, spread evenly over the sphere, so no
        // part of it is favoured.
        const Vec3 d = NormalizedOrSame({n(rng), n(rng), n(rng)});
        const auto z = PoseToMatrix(AxisToCandidate(d, p)).Column(2);
        kt::ExpectArrayNear(z.data(), {d[0], d[1], d[2]}, 1e-12);
    }
}

// The gantry version runs the search in the arm's base frame.
TEST(Searches, SafePointOnThreeLinearAxes)
{
    const double base[6] = {1000, 500, 200, 0, 0, kPi / 2};
    // The first six values are the joints behind kMixPose and the last three the linear axes,
    // which return as the last three values of the target. With base and axes taken out, the arm
    // must see kMixPose again.
    const double joints[9] = {0.1, 0.2, -0.3, 0.4, 0.5, 0.6, 100, 200, 300};
    double pose[6];
    kinematics9_Forward_zelRobot(joints, kt::ZeroTool(), pose, &kParams, base);
    const TPoint9D target = kt::Point9(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5], 100, 200, 300);
    Result out, armOnly;
    EXPECT_EQ(kinematics9_SafePoint_AllMcs_zelRobot(target, kt::ZeroTool(), out.get(), &kParams, base), 0);
    EXPECT_EQ(SafePoint(kMixPose, armOnly), 0);
    ASSERT_EQ(out->count, armOnly->count);
    ExpectSameSolutions(out->solutions, armOnly->solutions, out->count, 1e-9);
}

TEST(Searches, WireLengthTwins)
{
    const TPoint9D tool = kt::Point9(0, 0, 0, 0, 0, 0);
    // A wire length of 20 has to act like a tool moved 20 along its z axis. The tolerance of 0
    // below demands identical values.
    const TPoint9D wired = kt::Point9(0, 0, 20);
    Result twin, base;
    EXPECT_EQ(kinematics6_SafePoint_AllMcs_zelRobot_wireLength(kMixPose, tool, twin.get(), &kParams, 20), 0);
    EXPECT_EQ(kinematics6_SafePoint_AllMcs_zelRobot(kMixPose, wired, base.get(), &kParams), 0);
    ASSERT_EQ(twin->count, base->count);
    ExpectSameSolutions(twin->solutions, base->solutions, twin->count, 0);

    EXPECT_EQ(kinematics6_ConeSearch_zelRobot_wireLength(kMixPose, tool, twin.get(), &kParams, 0.1, 20), 0);
    EXPECT_EQ(kinematics6_ConeSearch_zelRobot(kMixPose, wired, base.get(), &kParams, 0.1), 0);
    ASSERT_EQ(twin->count, base->count);
    ExpectSameSolutions(twin->solutions, base->solutions, twin->count, 0);
}

} // namespace
} // namespace artiko
