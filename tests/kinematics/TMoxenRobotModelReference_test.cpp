// The arm model against straightforward forms of its two computations: the
// forward as the product of its six link matrices, and the inverse that took
// every sine and cosine from an angle and solved each branch on its own. The
// same poses, and the same solutions in the same order, equal to 1e-12 up to
// whole turns, for random arms, tools and targets (joints 4 and 6 of a wrist
// close to its singularity to 1e-12 / |sin j5|, see Compare).

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kinematics/KinematicsErrors.h"
#include "kinematics/PoseMath.h"
#include "kinematics/TMoxenRobotModel.h"

namespace artiko {
namespace {

// ---- The reference: the inverse as it was first written. ----

double ReferenceNormalizeAngle(double a)
{
    return (a + kPi) - std::floor((a + kPi) / (2 * kPi)) * (2 * kPi) - kPi;
}

void ReferenceArmAndWrist(
    const TRobotParams& p, double theta1, double elbowSign, const TMatrix3x4& w, std::vector<TPoint6D>& out)
{
    const double wx = w.v[3], wy = w.v[7], wz = w.v[11];
    const double r00 = w.v[0], r10 = w.v[4], r20 = w.v[8];
    const double r02 = w.v[2], r12 = w.v[6], r22 = w.v[10];

    const double c1 = std::cos(theta1), s1 = std::sin(theta1);
    const double r = c1 * wx + s1 * wy - p.p0;
    const double h = wz;
    const double k = (r * r + h * h - (p.p3 * p.p3 + p.p4 * p.p4 + p.p5 * p.p5)) / (2 * p.p3);
    const double e = p.p4 * p.p4 + p.p5 * p.p5 - k * k;
    if (!(e > 0))
        return;

    const double theta3 = std::atan2(p.p4, p.p5) - std::atan2(k, elbowSign * std::sqrt(e));
    const double c3 = std::cos(theta3), s3 = std::sin(theta3);
    const double u = -(p.p4 + p.p3 * c3), v = p.p3 * s3 - p.p5;
    const double theta23 = std::atan2(u * h + r * v, h * v - u * r);
    const double theta2 = theta23 - theta3;
    const double c23 = std::cos(theta23), s23 = std::sin(theta23);

    const double sWrist = r12 * c1 - r02 * s1;
    const double zWrist = -c23 * (r02 * c1 + r12 * s1) + s23 * r22;
    const bool singular = std::fabs(sWrist) < 1e-12 && std::fabs(zWrist) < 1e-12;
    const double theta4 = singular ? 0.0 : std::atan2(sWrist, zWrist);
    const double c4 = std::cos(theta4), s4 = std::sin(theta4);

    const double theta5
        = std::atan2(-((c1 * c23 * c4 + s1 * s4) * r02 + (s1 * c23 * c4 - c1 * s4) * r12 - s23 * c4 * r22),
            -c1 * s23 * r02 - s1 * s23 * r12 - c23 * r22);
    const double c5 = std::cos(theta5), s5 = std::sin(theta5);
    const double theta6
        = std::atan2(-(c1 * c23 * s4 - s1 * c4) * r00 - (s1 * c23 * s4 + c1 * c4) * r10 + s23 * s4 * r20,
            ((c1 * c23 * c4 + s1 * s4) * c5 - c1 * s23 * s5) * r00
                + ((s1 * c23 * c4 - c1 * s4) * c5 - s1 * s23 * s5) * r10 - (s23 * c4 * c5 + c23 * s5) * r20);

    out.push_back(
        TPoint6D {{ReferenceNormalizeAngle(theta1), ReferenceNormalizeAngle(theta2), ReferenceNormalizeAngle(theta3),
            ReferenceNormalizeAngle(theta4), ReferenceNormalizeAngle(theta5), ReferenceNormalizeAngle(theta6)}});
}

std::vector<TPoint6D> ReferenceInverse(const TMoxenRobotModel& model, const TPoint6D& pose)
{
    const TRobotParams& p = model.Params();
    const double base[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    const double flange[12] = {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0};
    TMatrix3x4 toolInv = model.Tool();
    toolInv.Invert();

    TMatrix3x4 w(base);
    w.Multiply(PoseToMatrix(pose));
    w.Multiply(TMatrix3x4(flange));
    w.v[11] -= p.p2;
    w.Multiply(toolInv);
    w.Multiply(Translation(0, 0, -p.p6));

    const double wx = w.v[3], wy = w.v[7];
    const double d = wx * wx + wy * wy - p.p1 * p.p1;
    if (d < 0)
        throw KinematicsErrors::NoJoint1Solution;
    const double a = std::atan2(p.p1, std::sqrt(d));
    const double b = std::atan2(wy, wx);

    std::vector<TPoint6D> q;
    ReferenceArmAndWrist(p, b - a, 1, w, q);
    ReferenceArmAndWrist(p, b - a, -1, w, q);
    ReferenceArmAndWrist(p, b + a - kPi, 1, w, q);
    ReferenceArmAndWrist(p, b + a - kPi, -1, w, q);
    const size_t arm = q.size();
    for (size_t i = 0; i < arm; ++i) {
        const TPoint6D s = q[i];
        q.push_back(TPoint6D {{s.v[0], s.v[1], s.v[2], ReferenceNormalizeAngle(s.v[3] + kPi),
            ReferenceNormalizeAngle(-s.v[4]), ReferenceNormalizeAngle(s.v[5] + kPi)}});
    }
    const double offsets[6] = {kPi / 2, -kPi / 2, 0, 0, 0, 0};
    std::vector<TPoint6D> joints;
    for (const TPoint6D& s : q) {
        TPoint6D j;
        for (int k = 0; k < 5; ++k)
            j.v[k] = s.v[k] - offsets[k];
        j.v[5] = s.v[5] - offsets[5] - p.p8 * j.v[4];
        joints.push_back(j);
    }
    return joints;
}

// The pose as the product of the link matrices M1 ... M6, the tool, the
// shoulder height, and the base and flange frames.
TPoint6D ReferenceForward(const TMoxenRobotModel& model, const TPoint6D& joints)
{
    const TRobotParams& p = model.Params();
    const double offsets[6] = {kPi / 2, -kPi / 2, 0, 0, 0, 0};
    double q[6];
    for (int k = 0; k < 5; ++k)
        q[k] = joints.v[k] + offsets[k];
    q[5] = joints.v[5] + offsets[5] + p.p8 * q[4];
    const double down[12] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0}; // Rx(-90 deg)
    const double up[12] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0}; // Rx(+90 deg)
    const TMatrix3x4 rxDown(down), rxUp(up);
    const TMatrix3x4 m[6] = {
        RotationZ(q[0]) * Translation(p.p0, 0, 0),
        Translation(0, p.p1, 0) * rxDown * RotationZ(q[1]),
        Translation(p.p3, 0, 0) * RotationZ(q[2]),
        Translation(p.p4, p.p5, 0) * rxDown * RotationZ(q[3]),
        rxUp * RotationZ(q[4]),
        Translation(0, p.p6 + p.p7, 0) * rxDown * RotationZ(q[5]),
    };
    TMatrix3x4 a;
    for (const TMatrix3x4& link : m)
        a.Multiply(link);
    a.Multiply(model.Tool());
    a.v[11] += p.p2;
    const double baseInv[12] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0};
    const double flange[12] = {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0};
    return MatrixToPose(TMatrix3x4(baseInv) * a * TMatrix3x4(flange));
}

// ---- The comparison. ----

struct Agreement {
    int solutions = 0;
    int bitEqual = 0; // solutions equal in all six values
    double worst = 0; // largest difference of joints 1, 2, 3 and 5
    double worstWrist = 0; // largest difference of joints 4 and 6 times |sin j5|
};

// |a - b| up to whole turns: at exactly +-pi the last bit decides which end
// of [-pi, pi) a value takes.
double AngleGap(double a, double b)
{
    const double d = a - b;
    return std::fabs(d - std::round(d / (2 * kPi)) * 2 * kPi);
}

// Both inverses of one target: the same count, and each solution within
// 1e-12 of the reference's at the same place. Close to the wrist
// singularity joints 4 and 6 are only defined to the rounding of the wrist
// rotation divided by |sin j5| (their sum or difference is what counts),
// and both values are held to that.
void Compare(const TMoxenRobotModel& model, const TPoint6D& target, Agreement& agreement)
{
    std::vector<TPoint6D> expected;
    bool referenceThrew = false;
    try {
        expected = ReferenceInverse(model, target);
    } catch (const char*) {
        referenceThrew = true;
    }
    if (referenceThrew) {
        EXPECT_THROW(model.Inverse(target), const char*);
        return;
    }
    const auto actual = model.Inverse(target);
    ASSERT_EQ(actual->Count(), expected.size());
    for (uint32_t i = 0; i < actual->Count(); ++i) {
        const TPoint6D s = actual->GetAt(i);
        const double sin5 = std::fabs(std::sin(expected[i].v[4]));
        bool equal = true;
        for (int k = 0; k < 6; ++k) {
            const double gap = AngleGap(s.v[k], expected[i].v[k]);
            const bool wristJoint = k == 3 || k == 5;
            const double tolerance = 1e-12 + (wristJoint ? 1e-12 / sin5 : 0.0);
            ASSERT_LE(gap, tolerance) << "solution " << i << " joint " << k << " sin j5 " << sin5;
            if (wristJoint)
                agreement.worstWrist = std::max(agreement.worstWrist, gap * sin5);
            else
                agreement.worst = std::max(agreement.worst, gap);
            equal = equal && s.v[k] == expected[i].v[k];
        }
        ++agreement.solutions;
        agreement.bitEqual += equal;
    }
}

// The largest gaps of position (mm) and angles between the two forwards.
struct ForwardGaps {
    double position = 0;
    double angle = 0;
};

void CompareForward(const TMoxenRobotModel& model, const TPoint6D& joints, ForwardGaps& gaps)
{
    const TPoint6D expected = ReferenceForward(model, joints);
    const TPoint6D actual = model.Forward(joints);
    for (int k = 0; k < 6; ++k) {
        if (k < 3) {
            gaps.position = std::max(gaps.position, std::fabs(actual.v[k] - expected.v[k]));
            ASSERT_LE(std::fabs(actual.v[k] - expected.v[k]), 1e-9) << k;
        } else {
            gaps.angle = std::max(gaps.angle, AngleGap(actual.v[k], expected.v[k]));
            ASSERT_LE(AngleGap(actual.v[k], expected.v[k]), 1e-12) << k;
        }
    }
}

std::string Text(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

void Report(const Agreement& a)
{
    if (a.solutions == 0)
        return;
    ::testing::Test::RecordProperty("solutions", std::to_string(a.solutions));
    ::testing::Test::RecordProperty("bit_equal", std::to_string(a.bitEqual));
    ::testing::Test::RecordProperty("worst_difference", Text(a.worst));
    ::testing::Test::RecordProperty("worst_wrist_difference_times_sin_j5", Text(a.worstWrist));
}

class ModelAgainstReference : public ::testing::Test {
protected:
    void TearDown() override
    {
        model_.Init();
        Report(agreement_);
    }

    void UseRandomArm(std::mt19937& rng)
    {
        std::uniform_real_distribution<double> u(-1, 1);
        model_.SetParams(TRobotParams {100 + 80 * u(rng), 20 * u(rng), 400 + 100 * u(rng), 500 + 200 * u(rng),
            100 * u(rng), 500 + 200 * u(rng), 100 + 50 * u(rng), 20 * u(rng), 0.5 * u(rng)});
        model_.SetToolPose(TPoint6D {{100 * u(rng), 100 * u(rng), 200 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng)}});
    }

    TMoxenRobotModel model_;
    Agreement agreement_;
};

TEST_F(ModelAgainstReference, ForwardOfRandomArmsAndJoints)
{
    std::mt19937 rng(20270102);
    std::uniform_real_distribution<double> u(-1, 1);
    ForwardGaps gaps;
    for (int i = 0; i < 20000; ++i) {
        UseRandomArm(rng);
        const TPoint6D joints {{4 * u(rng), 4 * u(rng), 4 * u(rng), 4 * u(rng), 4 * u(rng), 4 * u(rng)}};
        CompareForward(model_, joints, gaps);
        if (HasFatalFailure())
            return;
    }
    model_.Init();
    for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
            CompareForward(model_, TPoint6D {{a * kPi / 2, b * kPi / 2, a * kPi / 2, b * kPi / 2, a * kPi, 0}}, gaps);
    RecordProperty("worst_position_gap", Text(gaps.position));
    RecordProperty("worst_angle_gap", Text(gaps.angle));
}

// Targets the arm reaches (from random joints) and poses anywhere around it,
// some out of reach of every branch or of the back branches.
TEST_F(ModelAgainstReference, RandomArmsToolsAndTargets)
{
    std::mt19937 rng(20270101);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        UseRandomArm(rng);
        const TPoint6D joints {{3 * u(rng), 2 * u(rng), 2 * u(rng), 3 * u(rng), 3 * u(rng), 3 * u(rng)}};
        Compare(model_, model_.Forward(joints), agreement_);
        const TPoint6D anywhere {{1500 * u(rng), 1500 * u(rng), 1500 * u(rng), 4 * u(rng), 4 * u(rng), 4 * u(rng)}};
        Compare(model_, anywhere, agreement_);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(agreement_.solutions, 150000);
}

// Where the wrist is singular or nearly so, joints at quarter turns (exact
// zeros in the chain), the default arm at its zero pose, and joint 1 at the
// edge of its solution.
TEST_F(ModelAgainstReference, SpecialTargets)
{
    std::vector<TPoint6D> joints = {{{0, 0, 0, 0, 0, 0}}, {{0.1, 0.2, -0.3, 0.4, 0.5, 0.6}}};
    for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
            joints.push_back(TPoint6D {{a * kPi / 2, b * kPi / 4, -b * kPi / 4, a * kPi / 2, b * kPi / 2, a * kPi}});
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1), exponent(-16, -2);
    for (int i = 0; i < 2000; ++i) {
        const double offset = std::copysign(std::pow(10.0, exponent(rng)), u(rng));
        joints.push_back(
            TPoint6D {{3 * u(rng), 2 * u(rng), 2 * u(rng), 3 * u(rng), (i % 2 ? 0.0 : kPi) + offset, 3 * u(rng)}});
    }
    for (bool defaultArm : {true, false}) {
        if (!defaultArm)
            UseRandomArm(rng);
        for (const TPoint6D& j : joints)
            Compare(model_, model_.Forward(j), agreement_);
    }
    // The wrist centre at distance p1 of the axis of joint 1, and inside it.
    model_.Init();
    for (double x : {98.0679 + 0.0464, 98.0679 + 0.04, 98.0679})
        Compare(model_, TPoint6D {{x, 0, 1000, 0, 0, 0}}, agreement_);
}

} // namespace
} // namespace artiko
