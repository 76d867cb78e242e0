#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <json/json.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "bravix/GrpState.h"
#include "bravix/LocEuler.h"
#include "shapes/TShape.h"
#include "shapes/TViewShape.h"
#include "workpieces/paths/TGeoCurve.h"

// A path of tool poses generated along a seam curve on a workpiece. The class
// family has no virtual destructor: an owner destroys a path as the class it
// was created as (workpieces/paths/PathOwnership.h).
//
// Poses (LocEuler) are in model units and radians. The position lies on the
// seam; the orientation is R = Rx(rx) * Ry(ry) * Rz(rz), whose columns are the
// tool axes: Z, the torch axis, points from the open side into the seam; X is
// the direction of travel (the seam tangent made normal to Z); Y = Z x X.
// This is the pose convention of the kinematics library (kinematics/Artiko.h),
// so a pose becomes an arm target once it is expressed in the arm's base
// frame (see LocEuler.h).
//
// Life cycle: init binds the path to a seam and a workpiece; geneWorkPtsOrg
// then generates the poses once (initPts, copied to workPts). Later calls
// reuse them and change nothing, whatever has changed since: call clear()
// (or init again) before generating again.
class TWorkPath : public TShape {
public:
    TWorkPath();

    // Slots 0-9 of TShape; 2, 4 and 5 overridden here.
    std::vector<opencascade::handle<TViewShape>> Shapes() override;
    void ToJson(Json::Value& json) override;
    // False, with the path as it was, for a record that is no object or
    // holds a pose, robot state or seam curve that does not read.
    bool FromJson(const Json::Value& json) override;
    using TShape::assign;

    // Slots 10-15, in this order.
    // A new list: the generated poses cut or extended by the end lengths
    // (setWorkLen) and moved into the model's current placement, so it
    // follows the workpiece after it moved. Generates first if needed; the
    // path's own lists are not changed.
    virtual std::vector<LocEuler> getWorkPtsOrg();
    // Empties PathState, workPts and initPts, so that the next
    // geneWorkPtsOrg generates again; the other state lists stay.
    virtual void clear();
    // Generates initPts along the uncut seam curve from the faces of the
    // model that meet there, and copies them to workPts. Does nothing while
    // initPts holds poses, or without a curve; ends without poses (and
    // without a message) when the seam gives no weld direction.
    virtual void geneWorkPtsOrg();
    // Deep copy; initTrsf becomes the other model's current placement.
    virtual void assign(TWorkPath* other);
    // Reverses both pose lists and the uncut curve, turning each pose half a
    // turn about its Z axis (X and Y flip, the torch axis stays).
    virtual void reverseDir();

protected:
    virtual std::vector<LocEuler> getViewPts();

public:
    // Binding and pose generation.
    // Binds the path to a deep copy of the seam curve and to the workpiece
    // display shape `model` (shared, not null), records the model's current
    // placement (getInitTrsf) and empties initPts. The curve and the model
    // are in world coordinates; ask with the whole workpiece (every part the
    // seam lies between), since only its faces are sectioned.
    void init(TGeoCurve curve, opencascade::handle<TViewShape> model);
    // The same; the poses then come from the bisectors of `faces`, the one
    // nearest `base` (geneWorkPtsOrgByFace).
    void init(TGeoCurve curve, opencascade::handle<TViewShape> model, std::vector<TopoDS_Face> faces, gp_Vec base);
    // Lengths cut off the seam at the start and the end; negative lengths
    // extend the poses beyond the ends instead. Trims getNewCurve; the poses
    // are cut or extended by getWorkPtsOrg.
    void setWorkLen(double toStart, double toEnd);
    void geneWorkPtsOrgByFace();

    // Pose-line display.
    void GenePoseLineViewShape();
    void DisplayPoseLineViewShape(bool show);
    void DeletePoseLineViewShape();
    opencascade::handle<TViewShape> GetPoseLineViewShape();

    // Placement.
    // Moves only the pose-line display by t (world coordinates).
    void transformedBy(gp_Trsf t);
    // Moves the path's geometry by t: both pose lists, both working curves,
    // the faces and the base vector, and initTrsf; not the pose line.
    void TransformedByRemap(gp_Trsf t);

    // Accessors. The pose lists are the path's own: references, in world
    // coordinates as the model was placed at init (getInitTrsf), not cut by
    // the end lengths. initPts is the generated list; workPts starts as its copy and
    // is the host's to change. getWorkPtsOrg gives a copy in the current
    // placement instead.
    const std::vector<LocEuler>& getInitPts() const { return initPts; }
    const std::vector<LocEuler>& getWorkPts() const { return workPts; }
    std::vector<LocEuler>& changeWorkPts() { return workPts; }
    // The setters store copies.
    void setInitPts(std::vector<LocEuler>& pts) { initPts = pts; }
    void setWorkPts(const std::vector<LocEuler>& pts) { workPts = pts; }

    // Robot states the host plans for the path: get* return copies,
    // Change* references to fill. PathState along the path, ToBegin the
    // approach, ToEnd the retreat, Move the moves before the path.
    std::vector<TGrpState> getStateList() const { return PathState; }
    std::vector<TGrpState> getToBeginList() const { return BeginState; }
    std::vector<TGrpState> getToEndList() const { return EndState; }
    std::vector<TGrpState> getMoveList() const { return moveState; }
    std::vector<TGrpState>& ChangeStateList() { return PathState; }
    std::vector<TGrpState>& ChangeToBeginList() { return BeginState; }
    std::vector<TGrpState>& ChangeToEndList() { return EndState; }
    std::vector<TGrpState>& ChangeMoveList() { return moveState; }

    // References: the seam curve trimmed by the end lengths, and the uncut
    // seam curve the poses are generated along.
    TGeoCurve& getNewCurve() { return newCurve; }
    TGeoCurve& getOriCurve() { return weld_curve; }
    // The model's local placement when the path was bound (a copy).
    gp_Trsf getInitTrsf() const { return initTrsf; }
    // A reference to the faces generation found at the seam (world
    // coordinates); copies of the faces and base vector given to init.
    std::vector<TopoDS_Face>& getAdjFaces() { return adjFaces; }
    std::vector<TopoDS_Face> getCrossFaces() const { return crossFaces; }
    gp_Vec getBaseVec() const { return baseVec; }

    // The end lengths; the setters only store them (setWorkLen trims again).
    double getDistToStart() const { return distToStart; }
    double getDistToEnd() const { return distToEnd; }
    void setDistToStart(double d) { distToStart = d; }
    void setDistToEnd(double d) { distToEnd = d; }
    // Torch angles in radians and safety distances in model units, stored for
    // the host; pose generation does not use them.
    double getSafeHeight() const { return safeHeight; }
    void setSafeHeight(double h) { safeHeight = h; }
    double getSafeBackDist() const { return safeBackDist; }
    void setSafeBackDist(double d) { safeBackDist = d; }
    double getStartPush() const { return startPush; }
    void setStartPush(double a) { startPush = a; }
    double getEndPush() const { return endPush; }
    void setEndPush(double a) { endPush = a; }
    double getPushOpt() const { return pushAngle; }
    void setPushOpt(double a) { pushAngle = a; }
    double getPitchOpt() const { return pitchAngle; }
    void setPitchOpt(double a) { pitchAngle = a; }
    double getSelfRotate() const { return selfRot; }
    void setSelfRotate(double a) { selfRot = a; }

    // Angle (radians) between the two section directions at the last sample
    // generation accepted, about the opening between the seam's faces.
    double getAdjWeldTwoFaceAngle() const { return AdjWeldTwoFaceAngle; }
    int getPoseLineColor() const { return poseLineColor; }
    void setPoseLineColor(int c) { poseLineColor = c; }
    std::vector<std::string>& getArmNames() { return armNames; }
    opencascade::handle<TViewShape> getModel() const { return model; }
    // The workpiece display shape the path's poses are generated on.
    void setModel(opencascade::handle<TViewShape> shape) { model = shape; }
    double getPointStep() const { return pointStep; }
    // A step that is not a positive finite length is ignored: the step
    // divides the end lengths and spaces the samples.
    void setPointStep(double step)
    {
        if (step > 0.0 && std::isfinite(step))
            pointStep = step;
    }

    void copySafePointParam(TWorkPath* other);

protected:
    // Reads the members of a path record into this path; throws at the first
    // member that does not read (FromJson reads into a copy).
    void readRecord(const Json::Value& json);
    // The generated poses cut or extended by the end lengths.
    std::vector<LocEuler> GeneCurOrgPts();

private:
    // Appends the weld directions found for the samples, and for each the
    // index of the sample it was found at.
    void checkWireSection(const std::vector<TopoDS_Shape>& faces, const std::vector<std::pair<gp_Pnt, gp_Vec>>& samples,
        std::vector<gp_Vec>& dirs, std::vector<std::size_t>& dirSamples);
    // The seam curve cut by the end lengths.
    TGeoCurve trimmedCurve(double tol) const;
    void removePoseLineChildren();

protected:
    double AdjWeldTwoFaceAngle = 0.0;
    int poseLineColor = 4;
    std::vector<std::string> armNames;
    opencascade::handle<TViewShape> model;
    double pointStep = 3.0;
    std::vector<LocEuler> workPts;
    std::vector<LocEuler> initPts;
    std::vector<TGrpState> moveState;
    std::vector<TGrpState> PathState;
    std::vector<TGrpState> BeginState;
    std::vector<TGrpState> EndState;
    TGeoCurve weld_curve;
    TGeoCurve newCurve;
    gp_Trsf initTrsf;
    std::vector<TopoDS_Face> adjFaces;
    double distToStart = 0.0;
    double distToEnd = 0.0;
    double safeHeight = 50.0;
    double safeBackDist = 50.0;
    double startPush = 0.0;
    double endPush = 0.0;
    double pushAngle = 0.0;
    double pitchAngle = 0.0;
    double selfRot = 0.0;
    opencascade::handle<TViewShape> poseLineShape;
    std::vector<TopoDS_Face> crossFaces;
    gp_Vec baseVec {0.0, 0.0, 0.0};
};
