#pragma once

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "fixtures/kernel/Solids.h"
#include "shapes/TViewShape.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TWeldPath.h"

// The L-shaped solid of the fixtures as a workpiece, with seams bound to it.
namespace BeadFixtures {

// Areas of the bead caps: a quarter disk (the L's inside corner) and a full
// disk, for the weld bead (radius 3) and the pass bead (radius 2).
inline double quarter(double radius)
{
    return M_PI * radius * radius / 4.0;
}
inline double disk(double radius)
{
    return M_PI * radius * radius;
}

// Rotation about the L's inside corner line (x = 50, z = 50, along +Y).
inline gp_Trsf aboutCorner(double degrees)
{
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(Solids::lSolidCornerStart(), gp_Dir(0, 1, 0)), degrees * M_PI / 180.0);
    return turn;
}

// A seam line 50 away from every face of the L.
inline gp_Pnt freeStart()
{
    return gp_Pnt(100, 0, 100);
}
inline gp_Pnt freeEnd()
{
    return gp_Pnt(100, 100, 100);
}

// The L (turned about its corner by `degrees`) as a workpiece at identity.
struct LWorkpiece {
    TWorkpiece workpiece;

    explicit LWorkpiece(double degrees = 0.0)
    {
        const TopoDS_Shape solid = BRepBuilderAPI_Transform(Solids::lSolid(), aboutCorner(degrees), true).Shape();
        workpiece.SetViewShape(new TViewShape(solid));
    }

    // A seam bound to the workpiece whose weld path runs from a to b.
    std::unique_ptr<TWeldSeam> seam(const gp_Pnt& a, const gp_Pnt& b)
    {
        auto seam = std::make_unique<TWeldSeam>();
        seam->getWeldPath()->init(TGeoCurve(a, b), workpiece.GetViewShape());
        seam->InitWorkpiece(&workpiece);
        return seam;
    }
    std::unique_ptr<TWeldSeam> cornerSeam() { return seam(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()); }
};

// The parts of a bead compound: start cap, pipe, end cap.
inline std::vector<TopoDS_Shape> parts(const TopoDS_Shape& bead)
{
    std::vector<TopoDS_Shape> list;
    for (TopoDS_Iterator it(bead); it.More(); it.Next())
        list.push_back(it.Value());
    return list;
}

inline double area(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

inline double startCapArea(const opencascade::handle<TViewShape>& bead)
{
    return area(parts(bead->Shape()).at(0));
}

inline std::vector<opencascade::handle<TViewShape>> children(const opencascade::handle<TViewShape>& shape)
{
    std::vector<opencascade::handle<TViewShape>> list;
    shape->forEachChild([&](TViewShape& child) { list.push_back(&child); });
    return list;
}

} // namespace BeadFixtures
