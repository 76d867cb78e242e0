#pragma once

#include <gp_Trsf.hxx>

#include "workpieces/paths/TSearchPath.h"

// The search path of a 3D camera: keeps the robot-cell state of the camera
// tool and a shoot transformation, and has a record of its own that stores
// the poses as number arrays and leaves out the seam curve.
class TCameraPath : public TSearchPath {
public:
    TCameraPath();

    using TSearchPath::assign;

    // Slots 4 and 5: the camera record in place of the work-path record.
    void ToJson(Json::Value& json) override;
    bool FromJson(const Json::Value& json) override;

    // Slot 18: the search-path copy, and the camera state when other is a
    // camera path too.
    void assign(TSearchPath* other) override;
    // Work-path deep copy, search height and camera state; the search type
    // and the shoot transformation stay as they are.
    void assign(TCameraPath* other);
    // A new camera path holding a deep copy of this one (as assign does, so
    // with the default search type and shoot transformation); the caller
    // owns it.
    TCameraPath* clone();

    void setShootTrsf(gp_Trsf trsf) { shootTrsf = trsf; }
    gp_Trsf getShootTrsf() const { return shootTrsf; }
    void setCameraState(TGrpState state) { cameraState = state; }
    TGrpState getCameraState() const { return cameraState; }
    TGrpState& changeCameraState() { return cameraState; }

    // Whether json is a record written by a camera path.
    static bool isCameraRecord(const Json::Value& json);

protected:
    // Slot 15: the generated poses in the workpiece's current placement,
    // pulled back along the tool axis.
    std::vector<LocEuler> getViewPts() override;

private:
    void readRecord(const Json::Value& json);

    TGrpState cameraState;
    gp_Trsf shootTrsf;
};
