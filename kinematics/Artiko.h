#pragma once

/*
 * Kinematics of a six-axis welding arm, alone or carried by three linear
 * gantry axes, plus two-axis positioners and torch frames.
 *
 * Units: lengths in the caller's unit (the built-in link parameters are
 * millimetres), angles in radians. Euler angles (rx, ry, rz) mean
 * R = Rx(rx) * Ry(ry) * Rz(rz). Matrices are twelve doubles, row-major 3x4
 * [R | t] (element (r, c) at index 4 * r + c).
 *
 * Failures: degenerate input throws a `const char*` (a fixed text), and an
 * inverse whose target has no solution for joint 1 throws one too; so does
 * every call given null robot parameters ("robot parameters missing"). Nothing
 * here catches them, so the caller must be C++ code built with exceptions;
 * a C host, or a foreign-function layer that cannot unwind C++ frames, ends
 * in std::terminate on such input.
 *
 * Threads: every kinematics6_* and kinematics9_* call rewrites one
 * process-wide arm model (parameters and tool), so these calls must not run
 * at the same time. The Positioner_* and torch-frame functions are pure and
 * may run at any time.
 */

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(__GNUC__)
#define ARTIKO_API __attribute__((visibility("default")))
#else
#define ARTIKO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A pose (x, y, z, rx, ry, rz) plus three external-axis values. For a tool,
 * only the pose is read. */
typedef struct TPoint9D {
    double x, y, z, rx, ry, rz;
    double e1, e2, e3;
} TPoint9D;

/* Link geometry: p0 shoulder offset, p1 lateral offset along axis 2,
 * p2 shoulder height, p3 upper arm, p4 elbow offset, p5 forearm, p6 wrist
 * centre to flange, p7 extra flange length (forward only), p8 coupling of
 * joint 6 to joint 5. */
typedef struct TRobotParams {
    double p0, p1, p2, p3, p4, p5, p6, p7, p8;
} TRobotParams;

/* Largest number of solutions an export writes: 8 for an inverse, 296 for
 * the safe-point search, 104 for the cone search, 968 for the
 * invariant-pitch search. */
#define ARTIKO_MAX_SOLUTIONS 968

/* Solutions of an inverse or a search: `count` rows of joints j1..j6.
 * An inverse gives 0, 4 or 8 solutions: front/elbow 1, front/elbow 2,
 * back/elbow 1, back/elbow 2 (those that reach), then their wrist flips in
 * the same order; a search gives its candidates' solutions one after the
 * other. Joint 1 comes in [-3pi/2, pi/2) and joint 2 in [-pi/2, 3pi/2):
 * wrap them before comparing with joint limits. */
typedef struct TAllMcsResult {
    uint32_t count;
    double solutions[ARTIKO_MAX_SOLUTIONS][6];
} TAllMcsResult;

/* Euler angles (rx, ry, rz) of a corner frame. */
typedef struct TPoint3D {
    double x, y, z;
} TPoint3D;

/* Arm alone. Forward returns 1; inverses and searches return 0 when at
 * least one solution was found and -1 (outputs untouched) when none was. */
ARTIKO_API int kinematics6_Forward_zelRobot(
    const double joints[6], TPoint9D tool, double outPose[6], const TRobotParams* params);
ARTIKO_API int kinematics6_Inverse_zelRobot(
    TPoint9D target, TPoint9D tool, const double refJoints[6], double outJoints[6], const TRobotParams* params);
ARTIKO_API int kinematics6_Inverse_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params);
ARTIKO_API int kinematics6_SafePoint_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params);
ARTIKO_API int kinematics6_ConeSearch_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double coneAngle);
ARTIKO_API int kinematics6_InvariantPitchAngleSearch(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, const double dir[3]);

/* Arm on three linear axes: joints[6..8] are the axes g1..g3; a target's
 * e1..e3 are the axis values to take off its position. */
ARTIKO_API void kinematics9_Forward_zelRobot(
    const double joints[9], TPoint9D tool, double outPose[6], const TRobotParams* params, const double basePose[6]);
ARTIKO_API int kinematics9_Inverse_zelRobot(TPoint9D target, TPoint9D tool, const double refJoints[6],
    double outJoints[6], const TRobotParams* params, const double basePose[6]);
ARTIKO_API int kinematics9_Inverse_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, const double basePose[6]);
ARTIKO_API int kinematics9_SafePoint_AllMcs_zelRobot(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, const double basePose[6]);

/* The same calls with the tool centre point moved by wireLength along the
 * tool's own z axis. */
ARTIKO_API int kinematics6_Forward_zelRobot_wireLength(
    const double joints[6], TPoint9D tool, double outPose[6], const TRobotParams* params, double wireLength);
ARTIKO_API int kinematics6_Inverse_zelRobot_wireLength(TPoint9D target, TPoint9D tool, const double refJoints[6],
    double outJoints[6], const TRobotParams* params, double wireLength);
ARTIKO_API int kinematics6_Inverse_AllMcs_zelRobot_wireLength(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double wireLength);
ARTIKO_API int kinematics6_SafePoint_AllMcs_zelRobot_wireLength(
    TPoint9D target, TPoint9D tool, TAllMcsResult* out, const TRobotParams* params, double wireLength);
ARTIKO_API int kinematics6_ConeSearch_zelRobot_wireLength(TPoint9D target, TPoint9D tool, TAllMcsResult* out,
    const TRobotParams* params, double coneAngle, double wireLength);
ARTIKO_API void kinematics9_Forward_zelRobot_wireLength(const double joints[9], TPoint9D tool, double outPose[6],
    const TRobotParams* params, const double basePose[6], double wireLength);
ARTIKO_API int kinematics9_Inverse_zelRobot_wireLength(TPoint9D target, TPoint9D tool, const double refJoints[6],
    double outJoints[6], const TRobotParams* params, const double basePose[6], double wireLength);
ARTIKO_API int kinematics9_Inverse_AllMcs_zelRobot_wireLength(TPoint9D target, TPoint9D tool, TAllMcsResult* out,
    const TRobotParams* params, const double basePose[6], double wireLength);
ARTIKO_API int kinematics9_SafePoint_AllMcs_zelRobot_wireLength(TPoint9D target, TPoint9D tool, TAllMcsResult* out,
    const TRobotParams* params, const double basePose[6], double wireLength);

/* out = in with joint 6 as the coupling to joint 5 makes it:
 * out[5] = in[5] + in[4] * p8. */
ARTIKO_API void getActualMcs(double out[6], const double in[6], const TRobotParams* params);

/* Link checks for a host. */
ARTIKO_API bool returnTrue(void);
ARTIKO_API int testInArr(int* p);
ARTIKO_API void testArtiko(void);

/* Two-axis positioner. An axis is a point (3) and a direction (3). */
ARTIKO_API void Positioner_Forward(
    const double axis1[6], double angle1, const double axis2[6], double angle2, double out[12]);
ARTIKO_API bool Positioner_Inverse(
    const double m[12], const double axis1Dir[3], const double axis2Dir[3], double out[2]);
ARTIKO_API bool Positioner_Inverse_YZ(const double m[12], double out[2]);
ARTIKO_API bool Positioner_Inverse_ZY(const double m[12], double out[2]);

/* Torch frames. Poses are (x, y, z, rx, ry, rz); a tcp is given on the
 * flange. */
ARTIKO_API void EndTCP_To_FlangeTCP(const double endPose[6], const double tcp[6], double out[6]);
ARTIKO_API void FlangeTCP_To_EndTCP(const double flangePose[6], const double tcp[6], double out[6]);
ARTIKO_API void CalcMatByXZ(const double x[3], const double z[3], const double origin[3], double out[12]);
ARTIKO_API void CalcEuleAngByNormVec(const double n[3], double out[3]);
/* The torch spun by selfAngle about its axis, then tilted by pushAngle
 * about (torch axis x dir); throws for dir parallel to the torch axis. */
ARTIKO_API TPoint9D AdjustPushAndSelfRotate(TPoint9D pose, const double dir[3], double pushAngle, double selfAngle);
/* Torch frame at the corner of seams A and B (Euler angles of each torch,
 * seam directions); tiltA and spinA receive torch A's tilt and spin and may
 * be null. Throws when a seam runs along its torch or both planes coincide. */
ARTIKO_API TPoint3D GetCornerEul(const double eulerA[3], const double eulerB[3], const double dirA[3],
    const double dirB[3], double* tiltA, double* spinA);

#ifdef __cplusplus
} /* extern "C" */

#include <cstddef>

static_assert(sizeof(TPoint9D) == 9 * sizeof(double), "TPoint9D is nine packed doubles");
static_assert(sizeof(TRobotParams) == 9 * sizeof(double), "TRobotParams is nine packed doubles");
static_assert(sizeof(TPoint3D) == 3 * sizeof(double), "TPoint3D is three packed doubles");
static_assert(offsetof(TPoint9D, e1) == 6 * sizeof(double), "external axes follow the pose");
static_assert(offsetof(TRobotParams, p8) == 8 * sizeof(double), "p0..p8 in order");
static_assert(offsetof(TAllMcsResult, count) == 0, "count at byte 0");
static_assert(offsetof(TAllMcsResult, solutions) == 8, "solutions start at byte 8");
static_assert(sizeof(TAllMcsResult) == 8 + ARTIKO_MAX_SOLUTIONS * 6 * sizeof(double), "room for the largest search");
#endif
