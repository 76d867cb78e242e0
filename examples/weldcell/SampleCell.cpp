/*
 * Builds two solids from boxes, one by fusing and one by cutting, and returns them as named parts
 * with their placements. A boolean that does not finish throws StepError, so no half-made part is
 * returned.
 */
#include "SampleCell.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <gp_Vec.hxx>

#include "HostErrors.h"

namespace {

TopoDS_Shape boxAt(double x, double y, double z, double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

// The fused plates as one solid whose faces are whole (no split faces left
// by the fusion along the upright).
TopoDS_Shape tJoint()
{
    BRepAlgoAPI_Fuse fuse(boxAt(0, 0, 0, 200, 100, 10), boxAt(0, 45, 10, 200, 10, 80));
    if (!fuse.IsDone())
        throw StepError("sample cell: the T-joint's plates do not fuse");
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), true, true, false);
    unify.Build();
    return unify.Shape();
}

TopoDS_Shape tray()
{
    // The inner box reaches z = 90, past the rim at 80, so the cut leaves the top open.
    BRepAlgoAPI_Cut cut(boxAt(0, 0, 0, 200, 120, 80), boxAt(10, 10, 10, 180, 100, 80));
    if (!cut.IsDone())
        throw StepError("sample cell: the tray's inside cannot be cut");
    return cut.Shape();
}

gp_Trsf translation(double x, double y, double z)
{
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(x, y, z));
    return trsf;
}

} // namespace

std::vector<CadPart> sampleCellParts()
{
    // The T-joint ends at x = 200, which leaves 100 mm to the tray, so the two stay separate
    // workpieces.
    return {{"t-joint", tJoint(), gp_Trsf()}, {"tray", tray(), translation(300, 0, 0)}};
}
