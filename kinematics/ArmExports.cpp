// Arm exports: the arm alone (kinematics6_*) and on three linear axes
// (kinematics9_*), their wire-length twins, the joint coupling and the link
// checks.
#include <chrono>
#include <thread>

#include "kinematics/Artiko.h"
#include "kinematics/ExportSupport.h"
#include "kinematics/NearestSolution.h"
#include "kinematics/PoseMath.h"
#include "kinematics/TMoxenRobotModel.h"

using artiko::CopySolutions;
using artiko::G_RobotModel;
using artiko::MatrixToPose;
using artiko::NearestSolutionIndex;
using artiko::PoseOf;
using artiko::PoseToMatrix;
using artiko::PrepareArmModel;
using artiko::RequireParams;
using artiko::TPoint6D;
using artiko::TurnedTowards;
using artiko::WithWireLength;
using artiko::WorldToBase;

extern "C" {

// Returns 1 on success, whereas the inverses return 0, so a host cannot test both the same way.
// Null params throw before outPose is written.
int kinematics6_Forward_zelRobot(const double joints[6], TPoint9D tool, double outPose[6], const TRobotParams* params)
{
    // The shared model keeps the tool and parameters of the last call, so they are set again
    // before every solve; without this the result would belong to another call's tool.
    PrepareArmModel(tool, params);
    G_RobotModel.Forward(TPoint6D::FromArray(joints)).CopyTo(outPose);
    return 1;
}

int kinematics6_Inverse_zelRobot(
    TPoint9D target, TPoint9D tool, const double refJoints[6], double outJoints[6], const TRobotParams* params)
{
    // Copied before outJoints is written, so both arguments may be the same array.
    const TPoint6D ref = TPoint6D::FromArray(refJoints);
    PrepareArmModel(tool, params);
    const auto solutions = G_RobotModel.Inverse(PoseOf(target));
    // NearestSolutionIndex gives 0 even for an empty list, so this test must come before GetAt.
    if (solutions->Count() == 0)
        return -1;
    TurnedTowards(solutions->GetAt(NearestSolutionIndex(*solutions, ref)), ref).CopyTo(outJoints);
    return 0;
}

int kinematics6_Inverse_AllMcs_zelRobot(TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params)
{
    PrepareArmModel(tool, params);
    // The list from Inverse is a temporary that lives to the end of this statement, long enough to
    // be copied. On -1, out->count still holds its old value, so callers must check the return
    // value first.
    return CopySolutions(*G_RobotModel.Inverse(PoseOf(target)), out);
}

void kinematics9_Forward_zelRobot(
    const double joints[9], TPoint9D tool, double outPose[6], const TRobotParams* params, const double basePose[6])
{
    double armPose[6];
    // Only the first six of the nine joints belong to the arm; joints[6..8] are added below.
    kinematics6_Forward_zelRobot(joints, tool, armPose, params);
    TPoint6D pose
        = MatrixToPose(PoseToMatrix(TPoint6D::FromArray(basePose)) * PoseToMatrix(TPoint6D::FromArray(armPose)));
    // Added after the base pose is applied, so the axes shift the result along world x, y and z
    // however the base is turned. With an unturned base at x = 1000, an arm x of 500 and joints[6]
    // = 200, the result is x = 1700. WorldToBase undoes these steps in reverse order.
    for (int k = 0; k < 3; ++k)
        pose.v[k] += joints[6 + k];
    pose.CopyTo(outPose);
}

// The three axis positions are inputs, taken from target.e1..e3, and are not solved for; outJoints
// receives the six arm joints only.
int kinematics9_Inverse_zelRobot(TPoint9D target, TPoint9D tool, const double refJoints[6], double outJoints[6],
    const TRobotParams* params, const double basePose[6])
{
    return kinematics6_Inverse_zelRobot(WorldToBase(target, basePose), tool, refJoints, outJoints, params);
}

int kinematics9_Inverse_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, const double basePose[6])
{
    return kinematics6_Inverse_AllMcs_zelRobot(WorldToBase(target, basePose), tool, out, params);
}

int kinematics9_SafePoint_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, const double basePose[6])
{
    return kinematics6_SafePoint_AllMcs_zelRobot(WorldToBase(target, basePose), tool, out, params);
}

// The wire-length twins change nothing but the tool they pass on, so return values and exceptions
// are those of the plain call. In the inverses the target is then the point the wire tip must
// reach.
int kinematics6_Forward_zelRobot_wireLength(
    const double joints[6], TPoint9D tool, double outPose[6], const TRobotParams* params, double wireLength)
{
    return kinematics6_Forward_zelRobot(joints, WithWireLength(tool, wireLength), outPose, params);
}

int kinematics6_Inverse_zelRobot_wireLength(TPoint9D target, TPoint9D tool, const double refJoints[6],
    double outJoints[6], const TRobotParams* params, double wireLength)
{
    return kinematics6_Inverse_zelRobot(target, WithWireLength(tool, wireLength), refJoints, outJoints, params);
}

int kinematics6_Inverse_AllMcs_zelRobot_wireLength(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double wireLength)
{
    return kinematics6_Inverse_AllMcs_zelRobot(target, WithWireLength(tool, wireLength), out, params);
}

void kinematics9_Forward_zelRobot_wireLength(const double joints[9], TPoint9D tool, double outPose[6],
    const TRobotParams* params, const double basePose[6], double wireLength)
{
    kinematics9_Forward_zelRobot(joints, WithWireLength(tool, wireLength), outPose, params, basePose);
}

int kinematics9_Inverse_zelRobot_wireLength(TPoint9D target, TPoint9D tool, const double refJoints[6],
    double outJoints[6], const TRobotParams* params, const double basePose[6], double wireLength)
{
    return kinematics9_Inverse_zelRobot(
        target, WithWireLength(tool, wireLength), refJoints, outJoints, params, basePose);
}

int kinematics9_Inverse_AllMcs_zelRobot_wireLength(TPoint9D target, TPoint9D tool, TAllMcsResult* out,
    const TRobotParams* params, const double basePose[6], double wireLength)
{
    return kinematics9_Inverse_AllMcs_zelRobot(target, WithWireLength(tool, wireLength), out, params, basePose);
}

int kinematics9_SafePoint_AllMcs_zelRobot_wireLength(TPoint9D target, TPoint9D tool, TAllMcsResult* out,
    const TRobotParams* params, const double basePose[6], double wireLength)
{
    return kinematics9_SafePoint_AllMcs_zelRobot(target, WithWireLength(tool, wireLength), out, params, basePose);
}

void getActualMcs(double out[6], const double in[6], const TRobotParams* params)
{
    // With in[4] = 0.5, p8 = -0.02 and in[5] = 1.0 this gives 0.99. Null params throw here, before
    // out is touched.
    const double coupled = in[5] + in[4] * RequireParams(params).p8;
    for (int k = 0; k < 5; ++k)
        out[k] = in[k];
    out[5] = coupled;
}

bool returnTrue(void)
{
    return true;
}

// Changes the caller's value in place and returns it too, so a host can check both ways of passing
// data. 429496730 becomes 4, as ten times it is 2^32 + 4. p must not be null.
int testInArr(int* p)
{
    // Wraps like the host's 32-bit arithmetic instead of overflowing.
    *p = static_cast<int>(static_cast<unsigned>(*p) * 10u);
    return *p;
}

// Blocks the calling thread for at least a millisecond.
void testArtiko(void)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // extern "C"
