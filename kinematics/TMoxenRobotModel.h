#pragma once

#include "kinematics/Artiko.h"
#include "kinematics/TMatrix3x4.h"
#include "kinematics/TRobotSpaceModelBase.h"

namespace artiko {

// Six-axis welding arm with a spherical wrist: shoulder offset p0, lateral
// offset p1, shoulder height p2, upper arm p3, elbow offset p4, forearm p5,
// wrist-to-flange p6 (plus p7 in the forward chain only) and the coupling
// p8 of joint 6 to joint 5. The inverse is closed-form with up to eight
// solutions: front/elbow 1, front/elbow 2, back/elbow 1, back/elbow 2 (those
// that exist), then their wrist flips in the same order.
class TMoxenRobotModel final : public TRobotSpaceModelBase {
public:
    TMoxenRobotModel() { Init(); }

    void Init() override;
    // Throws the GBK text "no inverse solution ..." when the wrist centre lies
    // within p1 of the axis of joint 1; an unreachable pose gives an empty list.
    std::unique_ptr<TSolutionList> Inverse(const TPoint6D& pose) const override;
    TPoint6D Forward(const TPoint6D& joints) const override;

    // Also stores the inverse of m.
    void SetTool(const TMatrix3x4& m);
    // SetTool(ToolMatrix(tool)); a host sends the same tool call after call,
    // so an unchanged tool pose is not rebuilt.
    void SetToolPose(const TPoint6D& tool);
    // The tool matrix of a tool pose given on the flange: F * T * F.
    TMatrix3x4 ToolMatrix(const TPoint6D& tool) const;
    // Also derives the elbow angle that every inverse uses; a host sends the
    // same parameters call after call, so unchanged ones are not derived again.
    void SetParams(const TRobotParams& p);

    const TRobotParams& Params() const { return params; }
    const TMatrix3x4& Tool() const { return toolMatrix; }

private:
    // Pose of model angles q1..q6.
    TPoint6D ForwardChain(const double q[6]) const;
    void DeriveFromParams();

    TRobotParams params;
    double elbowAngle; // atan2(p4, p5) of params
    double elbowCos; // cos and sin of elbowAngle
    double elbowSin;
    double jointOffset[6];
    TMatrix3x4 baseFrame;
    TMatrix3x4 baseFrameInv;
    TMatrix3x4 flangeFrame;
    TMatrix3x4 toolMatrix;
    TMatrix3x4 toolMatrixInv;
    TMatrix3x4 toolThenFlange; // toolMatrix * flangeFrame, the end of every forward chain
    TMatrix3x4 flangeThenToolInv; // flangeFrame * toolMatrixInv, on the way back to the wrist
    // The tool pose toolMatrix was built from, when it was set by pose.
    TPoint6D toolPose {};
    bool toolFromPose = false;
};

// The one arm model of the process; every arm export rewrites its tool and
// parameters, so arm calls must not overlap.
extern TMoxenRobotModel G_RobotModel;

} // namespace artiko
