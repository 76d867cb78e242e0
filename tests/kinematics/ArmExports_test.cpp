/*
 * Checks the exported arm kinematics functions against fixed numbers, against a matrix chain from
 * the test support, and against each other. Many cases run joints forward to get a reachable pose
 * and expect the inverse to give the joints back. Failure cases fill the output buffers with known
 * values first, to show that a refused call writes nothing. The exports share the global model
 * G_RobotModel, in which a call leaves its tool and parameters. Return codes differ by direction:
 * the forward calls checked here give 1 on success, the inverse calls 0, or -1 for a target out of
 * reach.
 */
#include <dlfcn.h>

#include <chrono>
#include <cstring>

#include "kinematics/Artiko.h"
#include "kinematics/KinematicsTestSupport.h"
#include "kinematics/NearestSolution.h"
#include "kinematics/PoseMath.h"
#include "kinematics/TMoxenRobotModel.h"

namespace artiko {
namespace {

using kt::kPi;

const TRobotParams kParams = kt::DefaultParams();
// Six different non-zero joints, so a swapped joint or a wrong sign changes the pose. Several
// tests also pass it as the reference of an inverse, which makes this very solution the nearest
// one.
const double kMix[6] = {0.1, 0.2, -0.3, 0.4, 0.5, 0.6};

// Turns joints into a target that is reachable by construction. The last three values of the point
// keep Point9's defaults.
TPoint9D ForwardPose(const double joints[6], const TPoint9D& tool = kt::ZeroTool())
{
    double pose[6];
    kinematics6_Forward_zelRobot(joints, tool, pose, &kParams);
    return kt::Point9(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
}

// A result buffer filled with a marker byte, to see what a call writes.
struct MarkedResult {
    MarkedResult() { std::memset(&result, 0xAB, sizeof result); }
    bool Untouched() const
    {
        // Looks at every byte, so padding and solution slots that are not in use count as well.
        // Reading through unsigned char is allowed for an object of any type.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&result);
        for (size_t i = 0; i < sizeof result; ++i)
            if (bytes[i] != 0xAB)
                return false;
        return true;
    }
    TAllMcsResult result;
};

TEST(ArmExports, ForwardOfTheDefaultArm)
{
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    double pose[6];
    EXPECT_EQ(kinematics6_Forward_zelRobot(zero, kt::ZeroTool(), pose, &kParams), 1);
    kt::ExpectArrayNear(pose, {604.4492, 0.0464, 869.6777, 0, 0, 0}, 1e-9);
    // The wire moves the tool centre along the tool's z axis, world z here.
    EXPECT_EQ(kinematics6_Forward_zelRobot_wireLength(zero, kt::ZeroTool(), pose, &kParams, 15), 1);
    // 869.6777 + 15 = 884.6777; the other five values stay as they were without wire.
    kt::ExpectArrayNear(pose, {604.4492, 0.0464, 884.6777, 0, 0, 0}, 1e-9);

    const TPoint9D tool = kt::Point9(10, 20, 100, 0.1, 0.2, 0.3, 7, 8, 9); // e1..e3 of a tool are ignored
    kinematics6_Forward_zelRobot(kMix, tool, pose, &kParams);
    // The expected numbers are given to six decimals, hence the wider tolerance. The next check is
    // the sharper one: it compares matrices, which avoids the question of which angles describe
    // the same rotation.
    kt::ExpectArrayNear(pose, {724.470257, 23.799405, 929.499763, 1.160957, 0.620305, 0.081838}, 1e-6);
    EXPECT_LT(kt::MaxDiff(kt::PoseMat(pose), kt::DhForward(kParams, kMix, tool)), 1e-9);

    kinematics6_Forward_zelRobot_wireLength(kMix, tool, pose, &kParams, 25);
    const double wired[6] = {10, 20, 100, 0.1, 0.2, 0.3};
    // The wire is checked in two ways: folded into the tool before the chain is computed, and
    // appended as a shift of 25 along z after it. Both must give the pose of the wire length call.
    const TPoint6D wiredTool = OffsetAlongToolZ(TPoint6D::FromArray(wired), 25);
    const TPoint9D wiredTool9 = kt::Point9(wiredTool.v[0], wiredTool.v[1], wiredTool.v[2], 0.1, 0.2, 0.3);
    EXPECT_LT(kt::MaxDiff(kt::PoseMat(pose), kt::DhForward(kParams, kMix, wiredTool9)), 1e-9);
    EXPECT_LT(kt::MaxDiff(kt::PoseMat(pose), kt::Mul(kt::DhForward(kParams, kMix, tool), kt::Trans(0, 0, 25))), 1e-9);
}

// Each call leaves its tool and parameters in the model; a tool set there
// by other means is never mistaken for the caller's.
TEST(ArmExports, CallsLeaveTheirToolInTheModel)
{
    const TPoint9D tool = kt::Point9(10, 20, 100, 0.1, 0.2, 0.3);
    double first[6], again[6];
    kinematics6_Forward_zelRobot(kMix, tool, first, &kParams);
    // The same conversion on the same numbers must give the same bits, so the twelve entries are
    // compared exactly.
    const TMatrix3x4 expected = G_RobotModel.ToolMatrix(TPoint6D {{10, 20, 100, 0.1, 0.2, 0.3}});
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(G_RobotModel.Tool().v[i], expected.v[i]);
    EXPECT_EQ(G_RobotModel.Params().p5, kParams.p5);

    // Replaces the tool without going through an export. A call that skipped setting its tool
    // because the argument had not changed since last time would now compute with this one, and
    // the second pose would differ from the first.
    G_RobotModel.SetTool(TMatrix3x4());
    kinematics6_Forward_zelRobot(kMix, tool, again, &kParams);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(again[k], first[k]);
}

// Reads the result as raw bytes, the way a host with its own declaration sees it: the count in
// bytes 0 to 3, four bytes of padding that bring the doubles to a multiple of 8, then 48 bytes per
// solution. The padding must keep its marker, so the call may not overwrite the struct as a whole.
TEST(ArmExports, AllSolutionsInTheHostsLayout)
{
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    MarkedResult out;
    EXPECT_EQ(kinematics6_Inverse_AllMcs_zelRobot(ForwardPose(zero), kt::ZeroTool(), &out.result, &kParams), 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&out.result);
    uint32_t count;
    std::memcpy(&count, bytes, 4);
    EXPECT_EQ(count, 8u);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0xAB) << "byte " << i << " is padding";
    double fifth[6];
    // Solution index 4 starts at byte 8 + 4 * 48 = 200. Copying the bytes out avoids reading
    // doubles through a byte pointer.
    std::memcpy(fifth, bytes + 8 + 4 * 48, 48);
    kt::ExpectArrayNear(fifth, {0, 0, 0, -kPi, 0, -kPi}, 1e-9);
    // Eight solutions end at byte 8 + 8 * 48 = 392, so this is the first byte after them.
    EXPECT_EQ(bytes[8 + 8 * 48], 0xAB); // nothing past the last solution
}

// A target out of reach is reported by the return code -1, without an exception. The tolerance of
// 0 means the joints must be exactly the values they were preset to.
TEST(ArmExports, UnreachableTargetsLeaveTheOutputs)
{
    const TPoint9D farAway = kt::Point9(2000, 0, 0);
    MarkedResult out;
    EXPECT_EQ(kinematics6_Inverse_AllMcs_zelRobot(farAway, kt::ZeroTool(), &out.result, &kParams), -1);
    EXPECT_TRUE(out.Untouched());

    double joints[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(kinematics6_Inverse_zelRobot(farAway, kt::ZeroTool(), kMix, joints, &kParams), -1);
    kt::ExpectArrayNear(joints, {1, 2, 3, 4, 5, 6}, 0);
}

// Unlike a target that is merely too far away, this one makes both inverses throw, and the outputs
// must still be left alone.
TEST(ArmExports, NoJointOneSolutionThrowsTheGbkText)
{
    const TPoint9D onAxis = kt::Point9(98.0679, 0, 1000);
    MarkedResult out;
    EXPECT_THROWS_TEXT(
        kinematics6_Inverse_AllMcs_zelRobot(onAxis, kt::ZeroTool(), &out.result, &kParams), kt::NoJoint1SolutionText());
    EXPECT_TRUE(out.Untouched());
    double joints[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_THROWS_TEXT(
        kinematics6_Inverse_zelRobot(onAxis, kt::ZeroTool(), kMix, joints, &kParams), kt::NoJoint1SolutionText());
    kt::ExpectArrayNear(joints, {1, 2, 3, 4, 5, 6}, 0);
    // strlen counts bytes, not characters, so this pins the length of the encoded text.
    EXPECT_EQ(std::strlen(kt::NoJoint1SolutionText()), 38u);
}

TEST(ArmExports, MissingParametersThrowInsteadOfCrashing)
{
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    double pose[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_THROWS_TEXT(kinematics6_Forward_zelRobot(zero, kt::ZeroTool(), pose, nullptr), "robot parameters missing");
    kt::ExpectArrayNear(pose, {1, 2, 3, 4, 5, 6}, 0);

    // The same for the inverses, the searches, the gantry and the coupling.
    const TPoint9D target = ForwardPose(kMix);
    const double base[6] = {0, 0, 0, 0, 0, 0};
    const double joints9[9] = {0, 0, 0, 0, 0, 0, 1, 2, 3};
    double joints[6] = {1, 2, 3, 4, 5, 6};
    // The target was computed with valid parameters, so the null pointer is the only thing wrong
    // in the calls below. They share these output buffers, and one check at the end covers them
    // all.
    MarkedResult out;
    EXPECT_THROWS_TEXT(
        kinematics6_Inverse_zelRobot(target, kt::ZeroTool(), kMix, joints, nullptr), "robot parameters missing");
    EXPECT_THROWS_TEXT(
        kinematics6_Inverse_AllMcs_zelRobot(target, kt::ZeroTool(), &out.result, nullptr), "robot parameters missing");
    EXPECT_THROWS_TEXT(kinematics6_SafePoint_AllMcs_zelRobot(target, kt::ZeroTool(), &out.result, nullptr),
        "robot parameters missing");
    EXPECT_THROWS_TEXT(
        kinematics9_Forward_zelRobot(joints9, kt::ZeroTool(), pose, nullptr, base), "robot parameters missing");
    EXPECT_THROWS_TEXT(getActualMcs(joints, kMix, nullptr), "robot parameters missing");
    kt::ExpectArrayNear(pose, {1, 2, 3, 4, 5, 6}, 0);
    kt::ExpectArrayNear(joints, {1, 2, 3, 4, 5, 6}, 0);
    EXPECT_TRUE(out.Untouched());
}

// Each solution, passed back as the reference, is at distance zero from itself and must be
// returned bit for bit, with no turn added.
TEST(ArmExports, NearestSolution)
{
    const TPoint9D target = ForwardPose(kMix);
    TAllMcsResult all;
    ASSERT_EQ(kinematics6_Inverse_AllMcs_zelRobot(target, kt::ZeroTool(), &all, &kParams), 0);
    double out[6];
    for (uint32_t i = 0; i < all.count; ++i) {
        ASSERT_EQ(kinematics6_Inverse_zelRobot(target, kt::ZeroTool(), all.solutions[i], out, &kParams), 0);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(out[k], all.solutions[i][k]) << i;
    }
    // The same pose with the wrist flipped: joint 5 changes sign and joints 4 and 6 go back half a
    // turn, 0.4 - 3.141593 = -2.741593 and 0.6 - 3.141593 = -2.541593.
    kt::ExpectArrayNear(all.solutions[4], {0.1, 0.2, -0.3, -2.741593, -0.5, -2.541593}, 1e-6);

    // Whole turns towards the reference.
    const double turned[6] = {0.1 + 2 * kPi, 0.2, -0.3, 0.4, 0.5, 0.6};
    // Joint 1 is 0.1 in the solution list, but the reference is one turn up, so 0.1 + 6.283185 =
    // 6.383185 is expected.
    kinematics6_Inverse_zelRobot(target, kt::ZeroTool(), turned, out, &kParams);
    kt::ExpectArrayNear(out, {6.383185307, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);

    // Joint 6 at -0.05 is 6.25 away from the reference 6.2. One turn up, at 6.233185, it is only
    // 0.033 away, so that value must come back.
    const double start[6] = {0, 0, 0, 0, 0.5, -0.05};
    const double ref[6] = {0, 0, 0, 0, 0, 6.2};
    kinematics6_Inverse_zelRobot(ForwardPose(start), kt::ZeroTool(), ref, out, &kParams);
    kt::ExpectArrayNear(out, {0, 0, 0, 0, 0.5, -0.05 + 2 * kPi}, 1e-9);
}

// With whole turns dropped, the four entries lie 3, 0.5, 0.5 and 1 away from the zero reference.
// Indices 1 and 2 tie, and the order in the list decides.
TEST(ArmExports, NearestSolutionTieGoesToTheEarlier)
{
    TSolutionList list(8);
    list.PushBack(TPoint6D {{0, 0, 0, 0, 0, 3}});
    list.PushBack(TPoint6D {{0, 0, 0, 0, 0, 0.5}});
    list.PushBack(TPoint6D {{0, 0, 0, 0, 0, -0.5}});
    list.PushBack(TPoint6D {{0, 0, 0, 0, 0, 2 * kPi + 1}});
    EXPECT_EQ(NearestSolutionIndex(list, TPoint6D {{0, 0, 0, 0, 0, 0}}), 1u); // 0.5 and -0.5 tie
    EXPECT_EQ(NearestSolutionIndex(list, TPoint6D {{0, 0, 0, 0, 0, -0.5}}), 2u);
    // Distances are taken modulo whole turns.
    EXPECT_EQ(NearestSolutionIndex(list, TPoint6D {{0, 0, 0, 0, 0, 1}}), 3u);
    // Picking an index leaves the stored value at 2 pi + 1; TurnedTowards then takes off the turn
    // and gives 1, the value nearest the reference.
    kt::ExpectArrayNear(TurnedTowards(list.GetAt(3), TPoint6D {{0, 0, 0, 0, 0, 0}}).v, {0, 0, 0, 0, 0, 1}, 1e-12);
}

TEST(ArmExports, ArmOnThreeLinearAxes)
{
    const double zeroBase[6] = {0, 0, 0, 0, 0, 0};
    const double joints0[9] = {0, 0, 0, 0, 0, 0, 100, 200, 300};
    double pose[6];
    kinematics9_Forward_zelRobot(joints0, kt::ZeroTool(), pose, &kParams, zeroBase);
    // With a zero base the linear axes simply add to the arm's own position: 604.4492 + 100,
    // 0.0464 + 200 and 869.6777 + 300.
    kt::ExpectArrayNear(pose, {704.4492, 200.0464, 1169.6777, 0, 0, 0}, 1e-9);

    const double base[6] = {1000, 500, 200, 0, 0, kPi / 2};
    const double joints[9] = {0.1, 0.2, -0.3, 0.4, 0.5, 0.6, 100, 200, 300};
    kinematics9_Forward_zelRobot(joints, kt::ZeroTool(), pose, &kParams, base);
    kt::ExpectArrayNear(pose, {1014.317403, 1370.107775, 1368.547396, -0.722847, 0.868361, 2.014477}, 1e-6);

    // The last three values hand the linear axis positions to the inverse. It solves only for the
    // six arm joints, which is why out has six entries and no axis values come back.
    const TPoint9D target = kt::Point9(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5], 100, 200, 300);
    double out[6];
    EXPECT_EQ(kinematics9_Inverse_zelRobot(target, kt::ZeroTool(), kMix, out, &kParams, base), 0);
    kt::ExpectArrayNear(out, {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
    TAllMcsResult all;
    EXPECT_EQ(kinematics9_Inverse_AllMcs_zelRobot(target, kt::ZeroTool(), &all, &kParams, base), 0);
    EXPECT_EQ(all.count, 8u);
    kt::ExpectArrayNear(all.solutions[0], {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
}

// Each twin is its base call with the tool moved along its own z axis.
TEST(ArmExports, WireLengthTwins)
{
    // The tool has both an offset and a rotation, so its z axis is not the world's, and a wire
    // added along the wrong axis would show.
    const TPoint9D tool = kt::Point9(10, 20, 100, 0.1, 0.2, 0.3);
    const double wire = 12.5;
    const TPoint6D moved = OffsetAlongToolZ(TPoint6D {{10, 20, 100, 0.1, 0.2, 0.3}}, wire);
    const TPoint9D wiredTool = kt::Point9(moved.v[0], moved.v[1], moved.v[2], moved.v[3], moved.v[4], moved.v[5]);
    const double base[6] = {1000, 500, 200, 0.1, -0.2, kPi / 2};
    const double joints9[9] = {0.1, 0.2, -0.3, 0.4, 0.5, 0.6, 100, 200, 300};

    double pose[6], expected[6];
    kinematics6_Forward_zelRobot_wireLength(kMix, tool, pose, &kParams, wire);
    kinematics6_Forward_zelRobot(kMix, wiredTool, expected, &kParams);
    // Both sides run the same arithmetic on the same tool, so exact equality is asked for here and
    // for the nine-axis pair.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(pose[k], expected[k]);
    kinematics9_Forward_zelRobot_wireLength(joints9, tool, pose, &kParams, base, wire);
    kinematics9_Forward_zelRobot(joints9, wiredTool, expected, &kParams, base);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(pose[k], expected[k]);

    // Inverses of the twins' own forward poses give back the joints.
    double out[6];
    // The nine-axis calls have overwritten pose, so the six-axis pose is computed again.
    kinematics6_Forward_zelRobot_wireLength(kMix, tool, pose, &kParams, wire);
    const TPoint9D target6 = kt::Point9(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
    EXPECT_EQ(kinematics6_Inverse_zelRobot_wireLength(target6, tool, kMix, out, &kParams, wire), 0);
    kt::ExpectArrayNear(out, {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
    TAllMcsResult all;
    EXPECT_EQ(kinematics6_Inverse_AllMcs_zelRobot_wireLength(target6, tool, &all, &kParams, wire), 0);
    kt::ExpectArrayNear(all.solutions[0], {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);

    kinematics9_Forward_zelRobot_wireLength(joints9, tool, pose, &kParams, base, wire);
    const TPoint9D target9 = kt::Point9(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5], 100, 200, 300);
    EXPECT_EQ(kinematics9_Inverse_zelRobot_wireLength(target9, tool, kMix, out, &kParams, base, wire), 0);
    kt::ExpectArrayNear(out, {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
    EXPECT_EQ(kinematics9_Inverse_AllMcs_zelRobot_wireLength(target9, tool, &all, &kParams, base, wire), 0);
    kt::ExpectArrayNear(all.solutions[0], {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
    // For this target the safe point search must give the same first solution as the full inverse.
    EXPECT_EQ(kinematics9_SafePoint_AllMcs_zelRobot_wireLength(target9, tool, &all, &kParams, base, wire), 0);
    kt::ExpectArrayNear(all.solutions[0], {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
}

// Joint 6 takes up p8 times joint 5: 0.1 + 0.5 * 0.2 = 0.2. The first five joints pass through.
// The parameters are changed in a copy, because kParams serves the other tests.
TEST(ArmExports, JointCoupling)
{
    TRobotParams p = kParams;
    p.p8 = 0.5;
    const double in[6] = {0, 0, 0, 0, 0.2, 0.1};
    double out[6];
    getActualMcs(out, in, &p);
    kt::ExpectArrayNear(out, {0, 0, 0, 0, 0.2, 0.2}, 1e-15);
    double inPlace[6] = {0, 0, 0, 0, 0.2, 0.1};
    // Input and output may be the same array, and the result must match that of separate arrays.
    getActualMcs(inPlace, inPlace, &p);
    kt::ExpectArrayNear(inPlace, {0, 0, 0, 0, 0.2, 0.2}, 1e-15);
}

TEST(ArmExports, LinkChecks)
{
    EXPECT_TRUE(returnTrue());
    int value = 7;
    // The function both returns ten times the value and writes it back through the pointer, so 7
    // becomes 70 in both places.
    EXPECT_EQ(testInArr(&value), 70);
    EXPECT_EQ(value, 70);
    // The call must take at least 1 ms. A steady clock is used because it cannot be set back
    // during the measurement.
    const auto start = std::chrono::steady_clock::now();
    testArtiko();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1));
}

// A host finds every export by its plain C name.
TEST(ArmExports, ExportsHaveCNames)
{
    const char* names[] = {"kinematics6_Forward_zelRobot", "kinematics6_Inverse_zelRobot",
        "kinematics6_Inverse_AllMcs_zelRobot", "kinematics6_SafePoint_AllMcs_zelRobot",
        "kinematics6_ConeSearch_zelRobot", "kinematics6_InvariantPitchAngleSearch", "kinematics9_Forward_zelRobot",
        "kinematics9_Inverse_zelRobot", "kinematics9_Inverse_AllMcs_zelRobot", "kinematics9_SafePoint_AllMcs_zelRobot",
        "kinematics6_Forward_zelRobot_wireLength", "kinematics6_Inverse_zelRobot_wireLength",
        "kinematics6_Inverse_AllMcs_zelRobot_wireLength", "kinematics6_SafePoint_AllMcs_zelRobot_wireLength",
        "kinematics6_ConeSearch_zelRobot_wireLength", "kinematics9_Forward_zelRobot_wireLength",
        "kinematics9_Inverse_zelRobot_wireLength", "kinematics9_Inverse_AllMcs_zelRobot_wireLength",
        "kinematics9_SafePoint_AllMcs_zelRobot_wireLength", "getActualMcs", "returnTrue", "testInArr", "testArtiko",
        "Positioner_Forward", "Positioner_Inverse", "Positioner_Inverse_YZ", "Positioner_Inverse_ZY",
        "EndTCP_To_FlangeTCP", "FlangeTCP_To_EndTCP", "CalcMatByXZ", "CalcEuleAngByNormVec", "AdjustPushAndSelfRotate",
        "GetCornerEul"};
    // Ties the list to its length, so adding or dropping a name means changing this number too.
    EXPECT_EQ(sizeof names / sizeof names[0], 33u);
    for (const char* name : names)
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

} // namespace
} // namespace artiko
