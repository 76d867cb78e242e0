#pragma once

#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>
#include <string>

#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/PathRecords.h"
#include "shapes/TViewShape.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

// Seams filled with every kind of data, on the T-joint of two 10-thick plates.
namespace SeamBuilders {

// "焊接组" as GBK bytes.
inline const std::string kGbkName = "\xBA\xB8\xBD\xD3\xD7\xE9";

inline LocEuler pose(double i)
{
    return LocEuler(gp_Pnt(10.0 + i, 45.0 - i / 4.0, 10.0 + i / 8.0), gp_Pnt(0.05 * i, -M_PI / (i + 5.0), i / 30.0));
}

inline TGrpState state(double v)
{
    TGrpState s;
    s.groupStates["Robot1"]["ARM_J1"] = v / 3.0;
    s.poses["Robot1"] = pose(v);
    return s;
}

inline gp_Trsf placement(double x, double y, double z, double degreesAboutZ)
{
    gp_Trsf rotation;
    rotation.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), degreesAboutZ * M_PI / 180.0);
    gp_Trsf move;
    move.SetTranslation(gp_Vec(x, y, z));
    return move * rotation;
}

// Start and end of the T-joint's inside edge at y = 45.
inline gp_Pnt seamStart()
{
    return gp_Pnt(0, 45, 10);
}
inline gp_Pnt seamEnd()
{
    return gp_Pnt(200, 45, 10);
}

// A path bound to the T-joint's inside edge with poses and planned states.
template <class Path>
Path* pathOn(const opencascade::handle<TViewShape>& model, double seed)
{
    auto* path = new Path();
    const TopoDS_Shape solid = model->Shape();
    path->init(TGeoCurve(Solids::findEdge(solid, seamStart(), seamEnd())), model);
    path->setWorkPts({pose(seed), pose(seed + 1.0), pose(seed + 2.0)});
    path->ChangeStateList().push_back(state(seed));
    return path;
}

inline TWeldPointData* endRecord(const gp_Pnt& at, bool corner)
{
    auto* end = new TWeldPointData(at);
    end->cornerType = corner ? -1 : 0;
    end->isCrossSearch = corner;
    end->curves.push_back(TGeoCurve(at, gp_Pnt(at.X(), at.Y() - 30.0, at.Z())));
    return end;
}

// A seam of the given search type holding a weld path, both end records,
// series data, a near curve, manual flags, a GBK name, non-identity
// placements and the search paths its type uses (a camera path for
// "3dCamSearch"; both search paths for "4ptsSearch" and "ArcSearch"; one
// search path for every other type).
inline std::unique_ptr<TWeldSeam> fullSeam(const std::string& type, const opencascade::handle<TViewShape>& model)
{
    auto seam = std::make_unique<TWeldSeam>();
    seam->setName(kGbkName);
    TWeldPath* own = seam->getWeldPath();
    own->init(TGeoCurve(Solids::findEdge(model->Shape(), seamStart(), seamEnd())), model);
    own->setWorkPts({pose(1), pose(2)});
    own->setChannelPort(3);
    own->ChangeToBeginList().push_back(state(2));
    seam->setSearchType(type);
    if (type == "3dCamSearch") {
        auto* camera = new TCameraPath();
        camera->setWorkPts({pose(4), pose(5)});
        camera->setCameraState(state(6));
        seam->setSearchPath1(camera);
    } else {
        seam->setSearchPath1(pathOn<TSearchPath>(model, 7));
    }
    if (type == "4ptsSearch" || type == "ArcSearch")
        seam->setSearchPath2(pathOn<TSearchPath>(model, 9));
    seam->setSearchParams(0.125, 0.875);
    seam->setAssistSearchParams(0.25, 0.625);
    seam->SetLinearSearchPush(0.1);
    seam->SetLinearSearchBackDist(12.5);
    seam->SetLinearSearchSelf(-0.2);
    seam->SetLinearSearchPitch(0.3);
    seam->SetScanType(2);
    seam->setNearCurve(new TGeoCurve(gp_Pnt(30, 0, 10), gp_Pnt(30, 100, 10)));
    seam->setStartPointData(endRecord(seamStart(), true));
    seam->setEndPointData(endRecord(seamEnd(), false));
    auto* series = new TSeriesWeldData();
    series->addWeldPath(pathOn<TWeldPath>(model, 11));
    series->addSearchPath(pathOn<TSearchPath>(model, 13));
    series->setCornerChangeDist(22.5);
    seam->setSeriesData(series);
    seam->setManualFlag(ManualWeld, true);
    seam->setManualFlag(ManualMarkPoint, true);
    seam->SetWeldTemplate(3);
    seam->setPoseType(2);
    seam->setWeldLength(199.75);
    seam->setNeedWork(false);
    seam->SetRemapValid(false);
    seam->setWorkpieceUuid(TUuid::createUuid());
    seam->setPairWeldId(TUuid::createUuid());
    seam->setConnectedWeldId(TUuid::createUuid());
    seam->ChangeBenchState()["axisY1"] = M_PI / 7.0;
    seam->ChangeBeforeBenchList().push_back(state(15));
    seam->ChangeBenchStateList().push_back(state(16));
    seam->setCurrentTrsf(placement(100, -20, 5, 30));
    seam->SetStateTrsf(placement(1, 2, 3, -45));
    seam->SetBenchTrsf(placement(0, 0, 500, 90));
    return seam;
}

// The record as a project file holds it (written and parsed as text).
inline Json::Value record(TWeldSeam& seam)
{
    return JsonText::roundTrip(PathRecords::recordOf(seam));
}

} // namespace SeamBuilders
