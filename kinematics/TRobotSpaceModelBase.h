#pragma once

#include <memory>

#include "kinematics/TLoopList.h"
#include "kinematics/TPoint6D.h"

namespace artiko {

using TSolutionList = TLoopList<TPoint6D>;

// Kinematic model of an arm: tool pose of joint values and back.
class TRobotSpaceModelBase {
public:
    virtual void Init() = 0;
    // Every joint solution reaching the tool pose (world coordinates).
    virtual std::unique_ptr<TSolutionList> Inverse(const TPoint6D& pose) const = 0;
    // Tool pose in world coordinates of user joint values.
    virtual TPoint6D Forward(const TPoint6D& joints) const = 0;

protected:
    // Models are never deleted through the base.
    ~TRobotSpaceModelBase() = default;
};

} // namespace artiko
