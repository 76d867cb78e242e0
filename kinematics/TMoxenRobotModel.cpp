#include "kinematics/TMoxenRobotModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "kinematics/KinematicsErrors.h"
#include "kinematics/PoseMath.h"

namespace artiko {

TMoxenRobotModel G_RobotModel;

namespace {

// The links of the chain are products of a translation, a quarter turn
// about x and a turn about z. Applying them to the chain factor by factor
// works on the columns that change only, and keeps the quarter turns exact.
// The chain is kept by columns, so that each step is a few operations on
// whole columns; every element gets the same arithmetic as row by row.
struct Chain {
    using Column = std::array<double, 3>;
    Column x, y, z, t;

    // this = this * T(tx, ty, 0)
    void Translate(double tx, double ty)
    {
        for (int r = 0; r < 3; ++r)
            t[r] += x[r] * tx + y[r] * ty;
    }

    // this = this * Rx(-90 deg): columns (x, y, z) become (x, -z, y).
    void TurnXDown()
    {
        const Column oldY = y;
        for (int r = 0; r < 3; ++r) {
            y[r] = -z[r];
            z[r] = oldY[r];
        }
    }

    // this = this * Rx(+90 deg): columns (x, y, z) become (x, z, -y).
    void TurnXUp()
    {
        const Column oldY = y;
        for (int r = 0; r < 3; ++r) {
            y[r] = z[r];
            z[r] = -oldY[r];
        }
    }

    // this = this * Rz(q) for c = cos q, s = sin q
    void TurnZ(double c, double s)
    {
        for (int r = 0; r < 3; ++r) {
            const double x0 = x[r], y0 = y[r];
            x[r] = c * x0 + s * y0;
            y[r] = c * y0 - s * x0;
        }
    }

    // this * b, summed as TMatrix3x4::Multiply sums.
    TMatrix3x4 Times(const TMatrix3x4& b) const
    {
        TMatrix3x4 out;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c)
                out.v[4 * r + c] = x[r] * b.v[c] + y[r] * b.v[4 + c] + z[r] * b.v[8 + c];
            out.v[4 * r + 3] += t[r];
        }
        return out;
    }
};

TMatrix3x4 Rows(double r00, double r01, double r02, double tx, double r10, double r11, double r12, double ty,
    double r20, double r21, double r22, double tz)
{
    const double values[12] = {r00, r01, r02, tx, r10, r11, r12, ty, r20, r21, r22, tz};
    return TMatrix3x4(values);
}

// The wrist is taken as singular only where it is singular to machine
// precision: forcing joint 4 to 0 at a wrist that still turns (|sin q5| of
// 1e-3, say) would return solutions that miss their target.
constexpr double kWristSingular = 1e-12;

// cos and sin of atan2(y, x), taken from its arguments instead of from the
// angle. Where the squares could over- or underflow, and at atan2(0, 0), they
// come from the angle after all.
struct Turn {
    double c;
    double s;
};

Turn TurnOf(double y, double x)
{
    const double h = std::sqrt(x * x + y * y);
    if (h > 1e-150 && h < 1e150)
        return {x / h, y / h};
    const double angle = std::atan2(y, x);
    return {std::cos(angle), std::sin(angle)};
}

// The turn of angle a - b.
Turn Difference(const Turn& a, const Turn& b)
{
    return {a.c * b.c + a.s * b.s, a.s * b.c - a.c * b.s};
}

// The turn of angle pi - a: atan2(y, -x) for the turn of atan2(y, x).
Turn Supplement(const Turn& a)
{
    return {-a.c, a.s};
}

// Model angles of the solutions found so far, arm solutions first.
struct ModelSolutions {
    TPoint6D q[8];
    int count = 0;
};

// What every branch of one inverse shares: the arm's constants, the wrist
// centre and the first and third columns of the wrist rotation.
struct ArmTarget {
    ArmTarget(const TRobotParams& params, const TMatrix3x4& w, double elbowAngle, const Turn& turn)
        : p(params), wx(w.v[3]), wy(w.v[7]), wz(w.v[11]), r00(w.v[0]), r10(w.v[4]), r20(w.v[8]), r02(w.v[2]),
          r12(w.v[6]), r22(w.v[10]), links(p.p3 * p.p3 + p.p4 * p.p4 + p.p5 * p.p5), forearm(p.p4 * p.p4 + p.p5 * p.p5),
          elbow(elbowAngle), elbowTurn(turn)
    {
    }

    const TRobotParams& p;
    double wx, wy, wz;
    double r00, r10, r20;
    double r02, r12, r22;
    double links; // p3^2 + p4^2 + p5^2
    double forearm; // p4^2 + p5^2
    double elbow; // atan2(p4, p5)
    Turn elbowTurn;
};

// The wrist of one arm solution (theta1, theta3) and the solution.
void SolveWrist(const ArmTarget& t, double theta1, const Turn& turn1, double r, double theta3, const Turn& turn3,
    ModelSolutions& out)
{
    const TRobotParams& p = t.p;
    const double c1 = turn1.c, s1 = turn1.s;
    const double h = t.wz;
    const double u = -(p.p4 + p.p3 * turn3.c), v = p.p3 * turn3.s - p.p5;
    const double y23 = u * h + r * v, x23 = h * v - u * r;
    const double theta23 = std::atan2(y23, x23);
    const double theta2 = theta23 - theta3;
    const Turn turn23 = TurnOf(y23, x23);
    const double c23 = turn23.c, s23 = turn23.s;

    const double sWrist = t.r12 * c1 - t.r02 * s1;
    const double zWrist = -c23 * (t.r02 * c1 + t.r12 * s1) + s23 * t.r22;
    const bool singular = std::fabs(sWrist) < kWristSingular && std::fabs(zWrist) < kWristSingular;
    const double theta4 = singular ? 0.0 : std::atan2(sWrist, zWrist);
    const Turn turn4 = singular ? Turn {1, 0} : TurnOf(sWrist, zWrist);
    const double c4 = turn4.c, s4 = turn4.s;

    const double y5 = -((c1 * c23 * c4 + s1 * s4) * t.r02 + (s1 * c23 * c4 - c1 * s4) * t.r12 - s23 * c4 * t.r22);
    const double x5 = -c1 * s23 * t.r02 - s1 * s23 * t.r12 - c23 * t.r22;
    const double theta5 = std::atan2(y5, x5);
    const Turn turn5 = TurnOf(y5, x5);
    const double c5 = turn5.c, s5 = turn5.s;
    const double theta6
        = std::atan2(-(c1 * c23 * s4 - s1 * c4) * t.r00 - (s1 * c23 * s4 + c1 * c4) * t.r10 + s23 * s4 * t.r20,
            ((c1 * c23 * c4 + s1 * s4) * c5 - c1 * s23 * s5) * t.r00
                + ((s1 * c23 * c4 - c1 * s4) * c5 - s1 * s23 * s5) * t.r10 - (s23 * c4 * c5 + c23 * s5) * t.r20);

    out.q[out.count++] = TPoint6D {{NormalizeAngle(theta1), NormalizeAngle(theta2), NormalizeAngle(theta3),
        NormalizeAngle(theta4), NormalizeAngle(theta5), NormalizeAngle(theta6)}};
}

// Both elbow solutions of one joint-1 angle (elbow 1 first), when the elbow
// can reach the wrist centre; they share everything up to the sign of the
// elbow's square root.
void SolveJoint1(const ArmTarget& t, double theta1, const Turn& turn1, ModelSolutions& out)
{
    const TRobotParams& p = t.p;
    const double r = turn1.c * t.wx + turn1.s * t.wy - p.p0;
    const double h = t.wz;
    const double k = (r * r + h * h - t.links) / (2 * p.p3);
    const double e = t.forearm - k * k;
    if (!(e > 0))
        return;
    const double root = std::sqrt(e);
    // theta3 = elbow - atan2(k, +-root); atan2(k, -root) is the supplement of
    // atan2(k, root), signed as k.
    const double toWrist = std::atan2(k, root);
    const Turn turnToWrist = TurnOf(k, root);
    SolveWrist(t, theta1, turn1, r, t.elbow - toWrist, Difference(t.elbowTurn, turnToWrist), out);
    SolveWrist(t, theta1, turn1, r, t.elbow - (std::copysign(kPi, k) - toWrist),
        Difference(t.elbowTurn, Supplement(turnToWrist)), out);
}

} // namespace

void TMoxenRobotModel::Init()
{
    params = TRobotParams {78.6013, 0.0464, 341.097, 448.518, 80.0627, 427.78, 98.0679, 0, 0};
    DeriveFromParams();
    const double offsets[6] = {kPi / 2, -kPi / 2, 0, 0, 0, 0};
    std::copy(offsets, offsets + 6, jointOffset);
    baseFrame = Rows(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0);
    baseFrameInv = Rows(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0);
    flangeFrame = Rows(0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0);
    toolMatrix = TMatrix3x4();
    toolMatrixInv = TMatrix3x4();
    toolThenFlange = flangeFrame;
    flangeThenToolInv = flangeFrame;
    toolFromPose = false;
}

void TMoxenRobotModel::SetParams(const TRobotParams& p)
{
    // Bitwise, as the tool pose.
    if (std::memcmp(&p, &params, sizeof p) == 0)
        return;
    params = p;
    DeriveFromParams();
}

void TMoxenRobotModel::DeriveFromParams()
{
    elbowAngle = std::atan2(params.p4, params.p5);
    const Turn elbow = TurnOf(params.p4, params.p5);
    elbowCos = elbow.c;
    elbowSin = elbow.s;
}

void TMoxenRobotModel::SetTool(const TMatrix3x4& m)
{
    TMatrix3x4 inverse = m;
    inverse.Invert();
    toolMatrix = m;
    toolMatrixInv = inverse;
    toolThenFlange = m * flangeFrame;
    flangeThenToolInv = flangeFrame * inverse;
    toolFromPose = false;
}

void TMoxenRobotModel::SetToolPose(const TPoint6D& tool)
{
    // Bitwise: -0.0 and 0.0 may end in angles of -pi and pi.
    if (toolFromPose && std::memcmp(tool.v, toolPose.v, sizeof tool.v) == 0)
        return;
    SetTool(ToolMatrix(tool));
    toolPose = tool;
    toolFromPose = true;
}

TMatrix3x4 TMoxenRobotModel::ToolMatrix(const TPoint6D& tool) const
{
    return flangeFrame * PoseToMatrix(tool) * flangeFrame;
}

TPoint6D TMoxenRobotModel::Forward(const TPoint6D& joints) const
{
    double q[6];
    for (int k = 0; k < 5; ++k)
        q[k] = joints.v[k] + jointOffset[k];
    q[5] = joints.v[5] + jointOffset[5] + params.p8 * q[4];
    return ForwardChain(q);
}

TPoint6D TMoxenRobotModel::ForwardChain(const double q[6]) const
{
    const TRobotParams& p = params;
    // All sines and cosines first, so that the products of the chain stay in
    // registers rather than being saved around each call.
    double c[6], s[6];
    for (int k = 0; k < 6; ++k) {
        c[k] = std::cos(q[k]);
        s[k] = std::sin(q[k]);
    }
    // baseFrameInv * M1, M1 = Rz(q1) T(p0): the chain's factors act on each
    // row alone, so the base rotation (a signed exchange of rows 0 and 1) is
    // applied to the first factor instead of to the whole chain.
    Chain a {{s[0], -c[0], 0}, {c[0], s[0], 0}, {0, 0, 1}, {0, 0, 0}};
    a.Translate(p.p0, 0);
    // M2 = T(0, p1) Rx(-90) Rz(q2)
    a.Translate(0, p.p1);
    a.TurnXDown();
    a.TurnZ(c[1], s[1]);
    // M3 = T(p3, 0) Rz(q3)
    a.Translate(p.p3, 0);
    a.TurnZ(c[2], s[2]);
    // M4 = T(p4, p5) Rx(-90) Rz(q4)
    a.Translate(p.p4, p.p5);
    a.TurnXDown();
    a.TurnZ(c[3], s[3]);
    // M5 = Rx(+90) Rz(q5)
    a.TurnXUp();
    a.TurnZ(c[4], s[4]);
    // M6 = T(0, p6 + p7) Rx(-90) Rz(q6)
    a.Translate(0, p.p6 + p.p7);
    a.TurnXDown();
    a.TurnZ(c[5], s[5]);
    TMatrix3x4 pose = a.Times(toolThenFlange);
    pose.v[11] += p.p2; // Tz(p2) on the left: neither rotation moves z
    return MatrixToPose(pose);
}

std::unique_ptr<TSolutionList> TMoxenRobotModel::Inverse(const TPoint6D& pose) const
{
    // W = baseFrame * P * F * toolInv * T(0, 0, -p6), less p2 in z (p7
    // belongs to the forward chain only). baseFrame * P is P with its rows
    // exchanged and signed; the factors after it are one matrix.
    const TMatrix3x4 goal = PoseToMatrix(pose);
    const double* p = goal.v;
    const double rowsTurned[12] = {-p[4], -p[5], -p[6], -p[7], p[0], p[1], p[2], p[3], p[8], p[9], p[10], p[11]};
    TMatrix3x4 toWrist = flangeThenToolInv;
    for (int r = 0; r < 3; ++r)
        toWrist.v[4 * r + 3] -= toWrist.v[4 * r + 2] * params.p6;
    TMatrix3x4 w(rowsTurned);
    w.Multiply(toWrist);
    w.v[11] -= params.p2;

    const double wx = w.v[3], wy = w.v[7], p1 = params.p1;
    const double d = wx * wx + wy * wy - p1 * p1;
    if (d < 0)
        throw KinematicsErrors::NoJoint1Solution;
    const double root = std::sqrt(d);
    const double a = std::atan2(p1, root);
    const double b = std::atan2(wy, wx);
    const Turn turnA = TurnOf(p1, root), turnB = TurnOf(wy, wx);

    const ArmTarget target(params, w, elbowAngle, Turn {elbowCos, elbowSin});
    ModelSolutions model;
    SolveJoint1(target, b - a, Difference(turnB, turnA), model); // front
    SolveJoint1(target, b + a - kPi, Difference(turnB, Supplement(turnA)), model); // back
    const int armSolutions = model.count;
    for (int i = 0; i < armSolutions; ++i) {
        const TPoint6D& s = model.q[i];
        model.q[model.count++] = TPoint6D {{s.v[0], s.v[1], s.v[2], NormalizeAngle(s.v[3] + kPi),
            NormalizeAngle(-s.v[4]), NormalizeAngle(s.v[5] + kPi)}};
    }

    auto solutions = std::make_unique<TSolutionList>(8);
    for (int i = 0; i < model.count; ++i) {
        const TPoint6D& q = model.q[i];
        TPoint6D j;
        for (int k = 0; k < 5; ++k)
            j.v[k] = q.v[k] - jointOffset[k];
        j.v[5] = q.v[5] - jointOffset[5] - params.p8 * j.v[4];
        solutions->PushBack(j);
    }
    return solutions;
}

} // namespace artiko
