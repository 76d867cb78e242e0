// Display of a weld seam: the bead, the name label, the seam line and the
// assist line, and the visibility of its paths' pose lines.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <Precision.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>

#include "bravix/DataHandle.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/WeldDisplay.h"
#include "workpieces/paths/ChannelPortColor.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TSearchPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"

namespace {

// Colour number of the seam line, 0xRRGGBB.
constexpr int kWeldLineColor = 39372;
constexpr double kLineTubeRadius = 4.0;
constexpr double kLineStartBall = 5.0;
constexpr double kLineEndBall = 3.0;

double unitComponent(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// A tube of radius kLineTubeRadius swept along `spine`, its disk normal to
// `direction` at `start`.
TopoDS_Shape tube(const TopoDS_Edge& spine, const gp_Pnt& start, const gp_Dir& direction)
{
    const TopoDS_Edge rim = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(start, direction), kLineTubeRadius)).Edge();
    const TopoDS_Face disk = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(rim).Wire()).Face();
    BRepOffsetAPI_MakePipe pipe(BRepBuilderAPI_MakeWire(spine).Wire(), disk);
    pipe.Build();
    if (!pipe.IsDone())
        throw Standard_Failure("the tube could not be swept along the curve");
    return pipe.Shape();
}

// The port colour of the path, or white for a seam that is not to be welded.
Quantity_Color beadColor(const TWeldSeam& seam, const TWeldPath* path)
{
    if (!seam.getNeedWork() || path == nullptr)
        return TWeldSeam::idleWeldColor();
    return ChannelPortColor(path->getChannelPort());
}

// The weld paths that get a bead: the series sections, or the seam's own path.
std::vector<TWeldPath*> beadPaths(const TWeldSeam& seam)
{
    if (seam.getSeriesData() != nullptr)
        return seam.getSeriesData()->getWeldPaths();
    if (seam.getOwnWeldPath() != nullptr)
        return {seam.getOwnWeldPath()};
    return {};
}

// Adds the bead of one weld path to the seam's bead root, coloured and with
// its highlight; nothing for a seam without workpiece.
void BuildWeldBeadShape(TWeldSeam& seam, TWeldPath* path)
{
    const opencascade::handle<TViewShape> bead = WeldDisplay::bead(seam, *path, WeldDisplay::kWeldRadii);
    if (bead.IsNull())
        return;
    bead->SetHighLightColor(TWeldSeam::beadHighlightColor(), TWeldSeam::beadHighlightColor());
    bead->setFaceColor(beadColor(seam, path));
    seam.getWeldShape()->AddChildWithCurrentTransformation(bead);
}

// The seam line along the whole of `curve`, placed where the seam stands.
opencascade::handle<TViewShape> weldLine(const TWeldSeam& seam, const opencascade::handle<Geom_Curve>& curve)
{
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    const gp_Pnt start = curve->Value(first);
    const gp_Pnt end = curve->Value(last);
    gp_Vec direction;
    if (!WeldDisplay::endDirection(curve, first, last, true, direction))
        throw Standard_ConstructionError(ModelTexts::SeamWithoutDirection);

    const TopoDS_Shape line = tube(BRepBuilderAPI_MakeEdge(curve, first, last).Edge(), start, gp_Dir(direction));
    const TopoDS_Shape startBall = BRepPrimAPI_MakeSphere(start, kLineStartBall).Shape();
    const TopoDS_Shape endBall = BRepPrimAPI_MakeSphere(end, kLineEndBall).Shape();
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& part : {line, startBall, endBall})
        builder.Add(compound, part);

    opencascade::handle<TViewShape> shape = new TViewShape(compound, TUuid::createUuid());
    shape->SetColor(TWeldSeam::weldLineColor());
    shape->SetCustomColor(startBall, TWeldSeam::weldLineStartColor());
    shape->SetLocalTransformation(WeldDisplay::seamToWorld(seam));
    return shape;
}

} // namespace

Quantity_Color TWeldSeam::idleWeldColor()
{
    return Quantity_Color(Quantity_NOC_WHITE);
}

Quantity_Color TWeldSeam::beadHighlightColor()
{
    return Quantity_Color(Quantity_NOC_RED);
}

Quantity_Color TWeldSeam::labelColor()
{
    return Quantity_Color(Quantity_NOC_GREENYELLOW);
}

Quantity_Color TWeldSeam::assistLineColor()
{
    return Quantity_Color(Quantity_NOC_YELLOW);
}

Quantity_Color TWeldSeam::weldLineStartColor()
{
    return Quantity_Color(Quantity_NOC_RED);
}

Quantity_Color TWeldSeam::weldLineColor()
{
    int r = 0, g = 0, b = 0;
    DataHandle::HexToDecimal(kWeldLineColor, r, g, b);
    return Quantity_Color(
        unitComponent(r / 255.0), unitComponent((g + 100) / 255.0), unitComponent(b / 255.0), Quantity_TOC_RGB);
}

bool TWeldSeam::geneWeldBead()
{
    weldShape->SetNeedClear(true);
    Update();
    setLabelName();
    for (TWeldPath* path : beadPaths(*this)) {
        // A bead that cannot be built is left out: the weld works without it.
        try {
            BuildWeldBeadShape(*this, path);
        } catch (const Standard_Failure& failure) {
            std::cout << ModelTexts::WeldBeadNotBuilt << name << ": " << failure.GetMessageString() << std::endl;
        } catch (const std::exception& failure) {
            std::cout << ModelTexts::WeldBeadNotBuilt << name << ": " << failure.what() << std::endl;
        }
    }
    weldShape->SetNeedClear(false);
    weldShape->SetVisible(true);
    weldShape->SetSelectionMode(0);
    Update();
    return true;
}

void TWeldSeam::ChangeWeldColor()
{
    int i = 0;
    weldShape->forEachChild([&](TViewShape& child) {
        // A series weld colours each section's bead by its own path; beads
        // beyond the sections keep their colour.
        if (seriesData == nullptr)
            child.setFaceColor(beadColor(*this, weldPath));
        else if (i < seriesData->getWeldPathCount())
            child.setFaceColor(beadColor(*this, seriesData->getWeldPath(i)));
        ++i;
    });
    Update();
}

void TWeldSeam::hideWeldBead()
{
    weldShape->SetVisible(false);
    Update();
}

void TWeldSeam::setLabelName()
{
    label = WeldDisplay::label(name, getCentralPnt().Transformed(WeldDisplay::seamToWorld(*this)));
}

gp_Pnt TWeldSeam::getCentralPnt()
{
    TWeldPath* path = getWeldPath();
    if (path == nullptr)
        return gp_Pnt(0.0, 0.0, 0.0);
    const opencascade::handle<Geom_Curve> curve = path->getNewCurve().getCurve();
    if (curve.IsNull())
        return gp_Pnt(0.0, 0.0, 0.0);
    return curve->Value((curve->FirstParameter() + curve->LastParameter()) / 2.0);
}

void TWeldSeam::setMoreMdlVisible(bool visible)
{
    if (weldPath == nullptr)
        return;
    for (TWorkPath* path : seamPaths())
        path->DisplayPoseLineViewShape(visible);
    if (seriesData != nullptr)
        seriesData->setPoseLineVisible(visible);
}

void TWeldSeam::ClearShapes()
{
    weldShape->SetNeedClear(true);
    for (TWorkPath* path : seamPaths())
        path->DeletePoseLineViewShape();
    if (seriesData != nullptr) {
        for (TWorkPath* path : seriesData->getSearchPaths())
            path->DeletePoseLineViewShape();
        for (TWorkPath* path : seriesData->getWeldPaths())
            path->DeletePoseLineViewShape();
        seriesData->getCombinePath()->DeletePoseLineViewShape();
    }
    Update();
}

void TWeldSeam::GetWeldLineViewShape(opencascade::handle<TViewShape>& out)
{
    TWeldPath* path = getWeldPath();
    if (path == nullptr)
        return;
    const opencascade::handle<Geom_Curve> curve = path->getOriCurve().copy().getCurve();
    if (curve.IsNull())
        return;
    // A line that cannot be built leaves out as it was: the weld works
    // without it.
    try {
        out = weldLine(*this, curve);
    } catch (const Standard_Failure& failure) {
        std::cout << ModelTexts::WeldLineNotBuilt << name << ": " << failure.GetMessageString() << std::endl;
    } catch (const std::exception& failure) {
        std::cout << ModelTexts::WeldLineNotBuilt << name << ": " << failure.what() << std::endl;
    }
}

void TWeldSeam::GetAssistLineViewShape(opencascade::handle<TViewShape>& out)
{
    if (nearCurve == nullptr)
        return;
    const gp_Pnt a = nearCurve->getStartPt(), b = nearCurve->getEndPt();
    // Ends that meet within the kernel's confusion give no chord, only noise.
    if (a.Distance(b) <= Precision::Confusion())
        throw Standard_ConstructionError("gp_Dir() - input vector has zero norm");
    const TopoDS_Shape line = tube(nearCurve->getTopoEdge(false), a, gp_Dir(gp_Vec(a, b)));
    opencascade::handle<TViewShape> shape = new TViewShape(line, TUuid::createUuid());
    shape->SetColor(assistLineColor());
    shape->SetLocalTransformation(WeldDisplay::seamToWorld(*this));
    out = shape;
}
