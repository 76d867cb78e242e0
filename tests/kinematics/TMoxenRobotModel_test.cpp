/*
 * Exercises one shared arm model, G_RobotModel: Forward turns six joint values into a pose, and
 * Inverse lists the joint sets that reach a pose. UseArm writes the parameters and the tool into
 * that global, so it has to run before the calls it is meant to affect, and the fixture puts the
 * default arm back around every test. Some tests compare with fixed numbers or a separate chain;
 * others feed inverse solutions back through Forward and measure the remaining gap.
 */
#include "kinematics/TMoxenRobotModel.h"

#include <random>
#include <vector>

#include "kinematics/KinematicsTestSupport.h"
#include "kinematics/PoseMath.h"

namespace artiko {
namespace {

using kt::kPi;

void UseArm(const TRobotParams& params, const TPoint6D& tool = TPoint6D {{0, 0, 0, 0, 0, 0}})
{
    G_RobotModel.SetParams(params);
    G_RobotModel.SetTool(G_RobotModel.ToolMatrix(tool));
}

// Copies the list in the order Inverse gives it, because several tests check solutions by index.
// No solution gives an empty vector, while an exception from Inverse passes through to the caller.
std::vector<TPoint6D> Solutions(const TPoint6D& pose)
{
    const auto list = G_RobotModel.Inverse(pose);
    std::vector<TPoint6D> out;
    for (uint32_t i = 0; i < list->Count(); ++i)
        out.push_back(list->GetAt(i));
    return out;
}

// Largest difference between the poses' matrices.
double PoseGap(const TPoint6D& a, const TPoint6D& b)
{
    // Matrices are compared because different angle triples, such as ones a whole turn apart, can
    // stand for the same orientation.
    const TMatrix3x4 ma = PoseToMatrix(a), mb = PoseToMatrix(b);
    double gap = 0;
    for (int i = 0; i < 12; ++i)
        gap = std::max(gap, std::fabs(ma.v[i] - mb.v[i]));
    return gap;
}

class ArmModel : public ::testing::Test {
protected:
    void SetUp() override { UseArm(kt::DefaultParams()); }
    void TearDown() override { UseArm(kt::DefaultParams()); }
};

TEST_F(ArmModel, ForwardOfTheDefaultArm)
{
    // Poses hold x, y, z and three angles. The joint 5 row can be followed by hand: a quarter turn
    // swings the 98.0679 beyond the wrist centre from forward to down, so x falls from 604.4492 to
    // 506.3813 and z from 869.6777 to 771.6098.
    const struct {
        TPoint6D joints;
        std::initializer_list<double> pose;
    } cases[] = {
        {{{0, 0, 0, 0, 0, 0}}, {604.4492, 0.0464, 869.6777, 0, 0, 0}},
        {{{0, 0, 0, 0, 0, 0.3}}, {604.4492, 0.0464, 869.6777, 0.3, 0, 0}},
        {{{kPi / 2, 0, 0, 0, 0, 0}}, {-0.0464, 604.4492, 869.6777, 0, 0, kPi / 2}},
        {{{0, 0, 0, 0, kPi / 2, 0}}, {506.3813, 0.0464, 771.6098, 0, kPi / 2, 0}},
        {{{0, 0.5, 0, 0, 0, 0}}, {793.491334, 0.0464, 552.865292, 0, 0.5, 0}},
        {{{0, 0, 0.5, 0, 0, 0}}, {578.460350, 0.0464, 607.771717, 0, 0.5, 0}},
        {{{0.1, 0.2, -0.3, 0.4, 0.5, 0.6}}, {670.107775, 85.682597, 868.547396, 1.005193, 0.441610, -0.148897}},
    };
    for (const auto& c : cases)
        kt::ExpectArrayNear(G_RobotModel.Forward(c.joints).v, c.pose, 1e-6);

    UseArm(kt::DefaultParams(), TPoint6D {{10, 20, 100, 0.1, 0.2, 0.3}});
    kt::ExpectArrayNear(G_RobotModel.Forward(TPoint6D {{0.1, 0.2, -0.3, 0.4, 0.5, 0.6}}).v,
        {724.470257, 23.799405, 929.499763, 1.160957, 0.620305, 0.081838}, 1e-6);
}

TEST_F(ArmModel, ForwardAgreesWithAStandardDhChain)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 500; ++i) {
        const TRobotParams p {100 + 80 * u(rng), 20 * u(rng), 400 + 100 * u(rng), 500 + 200 * u(rng), 100 * u(rng),
            500 + 200 * u(rng), 100 + 50 * u(rng), 20 * u(rng), 0.5 * u(rng)};
        const TPoint9D tool = kt::Point9(100 * u(rng), 100 * u(rng), 200 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng));
        const double j[6] = {3 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng)};
        UseArm(p, TPoint6D {{tool.x, tool.y, tool.z, tool.rx, tool.ry, tool.rz}});
        const TPoint6D pose = G_RobotModel.Forward(TPoint6D::FromArray(j));
        ASSERT_LT(kt::MaxDiff(kt::PoseMat(pose.v), kt::DhForward(p, j, tool)), 1e-9) << i;
    }
}

TEST_F(ArmModel, InverseOfTheZeroPose)
{
    const auto s = Solutions(G_RobotModel.Forward(TPoint6D {{0, 0, 0, 0, 0, 0}}));
    // Rows 0 to 3 are the arm solutions and rows 4 to 7 their wrist flips. Joint 1 of the back
    // rows misses -pi by about 0.000183, twice the angle 0.0464 / 506.3813 that the sideways
    // offset takes up at this reach. The comparison below does not wrap angles, so -pi and +pi
    // count as different results.
    const double expected[8][6] = {
        {0, 0, 0, 0, 0, 0},
        {0, 1.360771, -2.771556, 0, 1.410785, 0},
        {-3.141409, -1.297145, -0.448244, 3.141407, 1.396204, 0.000032},
        {-3.141409, -0.374865, -2.323313, 3.141165, 0.443415, 0.000386},
        {0, 0, 0, -kPi, 0, -kPi},
        {0, 1.360771, -2.771556, -kPi, -1.410785, -kPi},
        {-3.141409, -1.297145, -0.448244, -0.000186, -1.396204, -3.141560},
        {-3.141409, -0.374865, -2.323313, -0.000427, -0.443415, -3.141207},
    };
    ASSERT_EQ(s.size(), 8u);
    // The wrist is singular at zero: joint 4 is exactly 0, joint 6 carries the turn.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(s[0].v[k], 0.0) << k;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(s[i].v[k], expected[i][k], 2e-6) << i << " " << k;
}

TEST_F(ArmModel, InverseOfAGeneralPoseInItsOrder)
{
    const TPoint6D j {{0.1, 0.2, -0.3, 0.4, 0.5, 0.6}};
    const auto s = Solutions(G_RobotModel.Forward(j));
    ASSERT_EQ(s.size(), 8u);
    kt::ExpectArrayNear(s[0].v, {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
    kt::ExpectArrayNear(s[1].v, {0.1, 1.267604, -2.471556, 0.187799, 1.570151, 0.955168}, 1e-6);
    kt::ExpectArrayNear(s[2].v, {-3.041434, -1.043227, -1.030762, -2.952208, 1.436200, 0.929632}, 1e-6);
    kt::ExpectArrayNear(s[3].v, {-3.041434, -0.693615, -1.740794, -2.928793, 1.082867, 0.854399}, 1e-6);
    // Wrist flip of s[0]: joints 4 and 6 move by half a turn, 0.4 - pi = -2.741593 and 0.6 - pi =
    // -2.541593, and joint 5 changes sign.
    kt::ExpectArrayNear(s[4].v, {0.1, 0.2, -0.3, -2.741593, -0.5, -2.541593}, 1e-6);
    for (const auto& sol : s)
        EXPECT_LT(PoseGap(G_RobotModel.Forward(sol), G_RobotModel.Forward(j)), 1e-9);
}

TEST_F(ArmModel, BackSolutionsOutOfReachLeaveFour)
{
    // Leaning joint 2 forward to 1.2 leaves a target that the arm can't reach backwards. One joint
    // 1 value remains, so the wrist flips start at index 2 instead of 4.
    const TPoint6D pose = G_RobotModel.Forward(TPoint6D {{0, 1.2, -0.3, 0, 0.5, 0}});
    kt::ExpectArrayNear(pose.v, {841.933507, 0.0464, 121.656177, 0, 1.4, 0}, 1e-6);
    const auto s = Solutions(pose);
    ASSERT_EQ(s.size(), 4u);
    kt::ExpectArrayNear(s[0].v, {0, 1.2, -0.3, 0, 0.5, 0}, 1e-9);
    kt::ExpectArrayNear(s[1].v, {0, 2.267604, -2.471556, 0, 1.603953, 0}, 1e-6);
    kt::ExpectArrayNear(s[2].v, {0, 1.2, -0.3, -kPi, -0.5, -kPi}, 1e-9);
}

TEST_F(ArmModel, UnreachableAndDegenerateTargets)
{
    // Out of reach is an ordinary empty result, whereas a wrist centre too near the joint 1 axis
    // throws. In the throwing case the centre is at x = 98.0679 - 98.0679 = 0 and y = 0, inside
    // the 0.0464 offset; y = 0.05 just clears it and brings back all eight.
    EXPECT_EQ(Solutions(TPoint6D {{2000, 0, 0, 0, 0, 0}}).size(), 0u);
    // Wrist centre on the axis of joint 1 (closer than p1).
    EXPECT_THROWS_TEXT(G_RobotModel.Inverse(TPoint6D {{98.0679, 0, 1000, 0, 0, 0}}), kt::NoJoint1SolutionText());
    EXPECT_EQ(Solutions(TPoint6D {{98.0679, 0.05, 1000, 0, 0, 0}}).size(), 8u);
    // Not-a-number targets find nothing rather than eight NaN solutions.
    EXPECT_EQ(Solutions(TPoint6D {{NAN, 0, 500, 0, 0, 0}}).size(), 0u);
}

TEST_F(ArmModel, CouplingOfJointSixToJointFive)
{
    TRobotParams p = kt::DefaultParams();
    p.p8 = 0.5;
    UseArm(p);
    const TPoint6D j {{0.1, 0.2, -0.3, 0.4, 0.5, 0.6}};
    // Both arms share one model, so each Forward needs its own arm set before it. Joint 5 at 0.5
    // with p8 = 0.5 adds 0.25 to joint 6, which the uncoupled arm gets directly.
    UseArm(kt::DefaultParams());
    const TPoint6D uncoupled = G_RobotModel.Forward(TPoint6D {{0.1, 0.2, -0.3, 0.4, 0.5, 0.6 + 0.25}});
    UseArm(p);
    EXPECT_LT(PoseGap(G_RobotModel.Forward(j), uncoupled), 1e-12);
    // The inverse has to take the coupling off again and give 0.6, not the 0.85 the flange turned
    // through.
    const auto s = Solutions(G_RobotModel.Forward(j));
    ASSERT_EQ(s.size(), 8u);
    kt::ExpectArrayNear(s[0].v, {0.1, 0.2, -0.3, 0.4, 0.5, 0.6}, 1e-9);
}

// The extra flange length p7 belongs to the forward chain only, so with it
// the inverse no longer returns the joints the forward started from.
TEST_F(ArmModel, ExtraFlangeLengthIsForwardOnly)
{
    TRobotParams p = kt::DefaultParams();
    p.p7 = 10;
    UseArm(p);
    const TPoint6D j {{0.1, 0.2, -0.3, 0.4, 0.5, 0.6}};
    for (const auto& s : Solutions(G_RobotModel.Forward(j)))
        EXPECT_FALSE(kt::SameJoints(s.v, j.v, 1e-3));
}

struct RandomArm {
    TRobotParams params;
    TPoint6D tool;
};

RandomArm MakeRandomArm(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1, 1);
    // The zero is p7, which Inverse leaves out; another value would make the round trips miss
    // their starting joints.
    return {TRobotParams {100 + 80 * u(rng), 20 * u(rng), 400 + 100 * u(rng), 500 + 200 * u(rng), 100 * u(rng),
                500 + 200 * u(rng), 100 + 50 * u(rng), 0, 0.5 * u(rng)},
        TPoint6D {{100 * u(rng), 100 * u(rng), 200 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng)}}};
}

// Every solution reaches the target: the largest gap between the tool
// matrices, and whether the starting joints are among them.
struct Check {
    // Stays 0 when there are no solutions, so a zero gap proves nothing until count or
    // containsStart is checked too.
    double worstGap = 0;
    bool containsStart = false;
    size_t count = 0;
};

// Equal modulo whole turns in model angles: with the coupling, joint 6 of a
// solution whose joint 5 is a turn away differs by p8 turns.
bool SameArmAngles(const TPoint6D& a, const TPoint6D& b, double tolerance)
{
    // With p8 = 0.5, a solution whose joint 5 is 2 pi lower has joint 6 higher by pi; adding p8
    // times joint 5 makes the two equal again.
    const double p8 = G_RobotModel.Params().p8;
    TPoint6D qa = a, qb = b;
    qa.v[5] += p8 * a.v[4];
    qb.v[5] += p8 * b.v[4];
    return kt::SameJoints(qa.v, qb.v, tolerance);
}

Check CheckRoundTrip(const TPoint6D& j, double jointTolerance)
{
    const TPoint6D target = G_RobotModel.Forward(j);
    const auto s = Solutions(target);
    Check c;
    c.count = s.size();
    for (const auto& sol : s) {
        c.worstGap = std::max(c.worstGap, PoseGap(G_RobotModel.Forward(sol), target));
        c.containsStart = c.containsStart || SameArmAngles(sol, j, jointTolerance);
    }
    return c;
}

// Solutions come as arm solutions (front/back joint 1 pairs) followed by
// their wrist flips in the same order.
void ExpectSolutionOrder(const std::vector<TPoint6D>& s, double p8)
{
    const size_t half = s.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        const TPoint6D& a = s[i];
        const TPoint6D& f = s[i + half];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.v[k], f.v[k]);
        EXPECT_LT(kt::WrapDiff(f.v[3], a.v[3] + kPi), 1e-12);
        EXPECT_LT(kt::WrapDiff(f.v[4], -a.v[4]), 1e-12);
        // Joint 6 in model angles: j6 + p8 * j5.
        EXPECT_LT(kt::WrapDiff(f.v[5] + p8 * f.v[4], a.v[5] + p8 * a.v[4] + kPi), 1e-12);
    }
    // Four solutions can share a single joint 1 value, as when the back ones are out of reach, so
    // the pairs are told apart for eight alone.
    if (s.size() == 8) {
        EXPECT_EQ(s[0].v[0], s[1].v[0]);
        EXPECT_EQ(s[2].v[0], s[3].v[0]);
        EXPECT_GT(kt::WrapDiff(s[0].v[0], s[2].v[0]), 1e-6);
    }
}

TEST_F(ArmModel, InverseReproducesRandomTargets)
{
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> u(-1, 1);
    double worst = 0;
    int fours = 0;
    for (int i = 0; i < 3000; ++i) {
        const RandomArm arm = MakeRandomArm(rng);
        UseArm(arm.params, arm.tool);
        TPoint6D j {{3 * u(rng), 2 * u(rng), 2 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng)}};
        // Where sin j5 is near zero, joints 4 and 6 turn about almost the same axis and the start
        // can't be recovered to 1e-7, so such draws are moved to 0.5.
        if (std::fabs(std::sin(j.v[4])) < 0.01)
            j.v[4] = 0.5;
        const Check c = CheckRoundTrip(j, 1e-7);
        ASSERT_TRUE(c.count == 4 || c.count == 8) << i << " count " << c.count;
        fours += c.count == 4;
        ASSERT_LT(c.worstGap, 1e-9) << i;
        ASSERT_TRUE(c.containsStart) << i;
        ExpectSolutionOrder(Solutions(G_RobotModel.Forward(j)), arm.params.p8);
        worst = std::max(worst, c.worstGap);
    }
    EXPECT_GT(fours, 0);
    RecordProperty("worst_gap", std::to_string(worst));
}

// Close to the wrist singularity (|sin j5| down to 1e-12) every solution
// still reproduces its target, and the starting joints come back as long as
// joint 4 and joint 6 can be told apart.
TEST_F(ArmModel, InverseReproducesTargetsNearTheWristSingularity)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(-1, 1), exponent(-12, -3);
    for (int i = 0; i < 2000; ++i) {
        const RandomArm arm = MakeRandomArm(rng);
        UseArm(arm.params, arm.tool);
        const double offset = std::copysign(std::pow(10.0, exponent(rng)), u(rng));
        const double j5 = (i % 2 ? 0.0 : kPi) + offset;
        const TPoint6D j {{3 * u(rng), 2 * u(rng), 2 * u(rng), 3 * u(rng), j5, 3 * u(rng)}};
        const Check c = CheckRoundTrip(j, 1e-6);
        ASSERT_GE(c.count, 4u) << i;
        ASSERT_LT(c.worstGap, 1e-9) << i << " j5 offset " << offset;
        // Closer in, the split between joints 4 and 6 is poorly determined, so the start is not
        // demanded although the pose still is.
        if (std::fabs(offset) > 1e-4) {
            ASSERT_TRUE(c.containsStart) << i << " j5 offset " << offset;
        }
    }
}

// With no shoulder offset the first link is a pure rotation, close to the
// identity for joint 1 near -pi/2; it must still be applied.
TEST_F(ArmModel, InverseReproducesTargetsWithoutShoulderOffset)
{
    TRobotParams p = kt::DefaultParams();
    p.p0 = 0;
    UseArm(p);
    // Treating such a link as the identity would drop a turn of about 1e-7, which at 500 units of
    // reach moves the tool by 5e-5, far above the 1e-9 allowed.
    for (double tiny : {1e-7, -3e-7, 8e-7}) {
        const Check c = CheckRoundTrip(TPoint6D {{-kPi / 2 + tiny, 0.2, -0.3, 0.4, 0.5, 0.6}}, 1e-9);
        EXPECT_LT(c.worstGap, 1e-9) << tiny;
        EXPECT_TRUE(c.containsStart) << tiny;
    }
}

} // namespace
} // namespace artiko
