#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <vector>

#include "fixtures/kernel/Solids.h"
#include "fixtures/kernel/WeldParts.h"
#include "shapes/TViewShape.h"
#include "workpieces/model/TMultiWeld.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TMultiPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"

// Workpieces and welds of small projects: the T-joint and the open tray,
// placed in the world, with welds on their inside corners.
namespace ProjectFixtures {

// A new workpiece of the shape standing at the placement (recorded as its
// initial one), with its edge-face map; the caller hands it to a manager.
inline TWorkpiece* workpiece(const TopoDS_Shape& shape, const gp_Trsf& placement = gp_Trsf())
{
    auto* part = new TWorkpiece();
    opencascade::handle<TViewShape> view = new TViewShape(shape);
    view->SetLocalTransformation(placement);
    view->updateInitState();
    part->SetViewShape(view);
    part->setEdgeFaceMap();
    return part;
}

// Ends of an inside corner of the two parts, in the part's own coordinates.
struct Corner {
    gp_Pnt a;
    gp_Pnt b;
};
inline Corner tJointCorner(double yInset = 0.0)
{
    return {gp_Pnt(0, 45 - yInset, 10), gp_Pnt(200, 45 - yInset, 10)};
}
inline Corner trayCorner()
{
    return {WeldParts::trayFloorCornerStart(), WeldParts::trayFloorCornerEnd()};
}

// A path along the corner where the workpiece stands now.
template <class Path>
Path* pathAlong(TWorkpiece* part, const Corner& corner)
{
    auto* path = new Path();
    const gp_Trsf at = part->getTransformation();
    path->init(TGeoCurve(corner.a.Transformed(at), corner.b.Transformed(at)), part->GetViewShape());
    return path;
}

// A weld on the corner, bound to the workpiece (its initial placement is the
// workpiece's placement now) and listed by it.
inline TWeldSeam* seam(TWorkpiece* part, const Corner& corner)
{
    auto* weld = new TWeldSeam();
    const gp_Trsf at = part->getTransformation();
    weld->getWeldPath()->init(TGeoCurve(corner.a.Transformed(at), corner.b.Transformed(at)), part->GetViewShape());
    weld->InitWorkpiece(part);
    part->addWeld(weld);
    return weld;
}

// The same weld in series: one weld section along the corner.
inline TWeldSeam* seriesSeam(TWorkpiece* part, const Corner& corner)
{
    TWeldSeam* weld = seam(part, corner);
    auto* series = new TSeriesWeldData();
    series->addWeldPath(pathAlong<TWeldPath>(part, corner));
    weld->setSeriesData(series);
    return weld;
}

// The same weld in two passes.
inline TWeldSeam* multiPassSeam(TWorkpiece* part, const Corner& corner)
{
    TWeldSeam* weld = seam(part, corner);
    weld->setMultiData(
        new TMultiWeld(weld, {pathAlong<TMultiPath>(part, corner), pathAlong<TMultiPath>(part, corner)}));
    return weld;
}

// The same weld found by a camera first.
inline TWeldSeam* cameraSearchSeam(TWorkpiece* part, const Corner& corner)
{
    TWeldSeam* weld = seam(part, corner);
    auto* camera = new TCameraPath();
    camera->setWorkPts({LocEuler(corner.a, gp_Pnt(0.1, 0.2, 0.3)), LocEuler(corner.b, gp_Pnt(0.3, 0.2, 0.1))});
    weld->setSearchPath1(camera);
    weld->setSearchType("3dCamSearch");
    return weld;
}

} // namespace ProjectFixtures
