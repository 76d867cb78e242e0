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
// was created as.
class TWorkPath : public TShape {
public:
    TWorkPath();

    // Slots 0-9 of TShape; 2, 4 and 5 overridden here.
    std::vector<opencascade::handle<TViewShape>> Shapes() override;
    void ToJson(Json::Value& json) override;
    bool FromJson(const Json::Value& json) override;
    using TShape::assign;

    // Slots 10-15, in this order.
    virtual std::vector<LocEuler> getWorkPtsOrg();
    virtual void clear();
    virtual void geneWorkPtsOrg();
    virtual void assign(TWorkPath* other);
    virtual void reverseDir();

protected:
    virtual std::vector<LocEuler> getViewPts();

public:
    // Binding and pose generation.
    void init(TGeoCurve curve, opencascade::handle<TViewShape> model);
    void init(TGeoCurve curve, opencascade::handle<TViewShape> model, std::vector<TopoDS_Face> faces, gp_Vec base);
    void setWorkLen(double toStart, double toEnd);
    void geneWorkPtsOrgByFace();

    // Pose-line display.
    void GenePoseLineViewShape();
    void DisplayPoseLineViewShape(bool show);
    void DeletePoseLineViewShape();
    opencascade::handle<TViewShape> GetPoseLineViewShape();

    // Placement.
    void transformedBy(gp_Trsf t);
    void TransformedByRemap(gp_Trsf t);

    // Accessors.
    const std::vector<LocEuler>& getInitPts() const { return initPts; }
    const std::vector<LocEuler>& getWorkPts() const { return workPts; }
    std::vector<LocEuler>& changeWorkPts() { return workPts; }
    void setInitPts(std::vector<LocEuler>& pts) { initPts = pts; }
    void setWorkPts(const std::vector<LocEuler>& pts) { workPts = pts; }

    std::vector<TGrpState> getStateList() const { return PathState; }
    std::vector<TGrpState> getToBeginList() const { return BeginState; }
    std::vector<TGrpState> getToEndList() const { return EndState; }
    std::vector<TGrpState> getMoveList() const { return moveState; }
    std::vector<TGrpState>& ChangeStateList() { return PathState; }
    std::vector<TGrpState>& ChangeToBeginList() { return BeginState; }
    std::vector<TGrpState>& ChangeToEndList() { return EndState; }
    std::vector<TGrpState>& ChangeMoveList() { return moveState; }

    TGeoCurve& getNewCurve() { return newCurve; }
    TGeoCurve& getOriCurve() { return weld_curve; }
    gp_Trsf getInitTrsf() const { return initTrsf; }
    std::vector<TopoDS_Face>& getAdjFaces() { return adjFaces; }
    std::vector<TopoDS_Face> getCrossFaces() const { return crossFaces; }
    gp_Vec getBaseVec() const { return baseVec; }

    double getDistToStart() const { return distToStart; }
    double getDistToEnd() const { return distToEnd; }
    void setDistToStart(double d) { distToStart = d; }
    void setDistToEnd(double d) { distToEnd = d; }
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
