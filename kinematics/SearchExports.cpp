// Orientation-search exports of the arm alone and their wire-length twins.
#include "kinematics/Artiko.h"
#include "kinematics/ExportSupport.h"
#include "kinematics/OrientationSearch.h"
#include "kinematics/TMoxenRobotModel.h"

using artiko::ConeSearch;
using artiko::CopySolutions;
using artiko::G_RobotModel;
using artiko::PitchSearch;
using artiko::PoseOf;
using artiko::PrepareArmModel;
using artiko::SafePointSearch;
using artiko::WithWireLength;

extern "C" {

int kinematics6_SafePoint_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params)
{
    // The search below receives neither tool nor params, so they have to reach the shared
    // G_RobotModel before it starts.
    PrepareArmModel(tool, params);
    // The temporary list lives until the end of this statement, long enough to be copied. Its size
    // can reach 37 directions times 8 inverse solutions, or 296.
    return CopySolutions(*SafePointSearch(G_RobotModel, PoseOf(target)), out);
}

int kinematics6_ConeSearch_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double coneAngle)
{
    PrepareArmModel(tool, params);
    return CopySolutions(*ConeSearch(G_RobotModel, PoseOf(target), coneAngle), out);
}

int kinematics6_InvariantPitchAngleSearch(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, const double dir[3])
{
    PrepareArmModel(tool, params);
    // With 121 candidates of up to 8 solutions each, this list can reach 968 entries.
    return CopySolutions(*PitchSearch(G_RobotModel, PoseOf(target), dir), out);
}

int kinematics6_SafePoint_AllMcs_zelRobot_wireLength(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double wireLength)
{
    // Only the tool differs from the plain export; model setup and search are left to it.
    return kinematics6_SafePoint_AllMcs_zelRobot(target, WithWireLength(tool, wireLength), out, params);
}

int kinematics6_ConeSearch_zelRobot_wireLength(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double coneAngle, double wireLength)
{
    // coneAngle precedes wireLength in this signature, and both are doubles, so swapped arguments
    // would still compile.
    return kinematics6_ConeSearch_zelRobot(target, WithWireLength(tool, wireLength), out, params, coneAngle);
}

} // extern "C"
