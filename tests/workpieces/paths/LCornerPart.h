#pragma once

#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include "fixtures/kernel/Solids.h"
#include "shapes/TViewShape.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TWorkPath.h"

// The L-shaped solid Solids::lSolid(100) as a display shape, and its inside
// corner: 100 long along +Y at x = z = 50, open side at +X+Z.
class LCornerPart : public ::testing::Test {
protected:
    void SetUp() override
    {
        solid = Solids::lSolid(100.0);
        model = new TViewShape(solid);
    }

    // Puts `path` on the inside corner of the part; no poses are generated.
    void initOnCorner(TWorkPath& path) const
    {
        path.init(TGeoCurve(Solids::findEdge(solid, Solids::lSolidCornerStart(), Solids::lSolidCornerEnd())), model);
    }

    TopoDS_Shape solid;
    opencascade::handle<TViewShape> model;
};
