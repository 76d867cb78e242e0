#include "workpieces/model/WeldDisplay.h"

#include <AIS_InteractiveContext.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Graphic3d_ZLayerId.hxx>
#include <Precision.hxx>
#include <Resource_Unicode.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Quaternion.hxx>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bravix/ShapeHandleModel.h"
#include "bravix/gpHandle.h"
#include "shapes/SeamProbe.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/ProbeArc.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

// Below this sine two end directions count as parallel or opposite.
constexpr double kParallelSine = 1e-6;

// End of the edge in travel order and the unit direction of travel there.
void edgeEnd(const TopoDS_Edge& edge, bool start, gp_Pnt& point, gp_Vec& direction)
{
    double f = 0.0, l = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, f, l);
    if (curve.IsNull())
        throw std::out_of_range("invalid vector subscript");
    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
    const bool atFirst = start != reversed;
    point = curve->Value(atFirst ? f : l);
    if (!WeldDisplay::endDirection(curve, f, l, atFirst, direction))
        throw Standard_ConstructionError(ModelTexts::SeamWithoutDirection);
    if (reversed)
        direction.Reverse();
}

// The unit direction of travel at the middle of the edge; null when the
// curve rests there.
gp_Vec middleDirection(const TopoDS_Edge& edge)
{
    double f = 0.0, l = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, f, l);
    gp_Pnt point;
    gp_Vec direction;
    curve->D1(0.5 * (f + l), point, direction);
    if (direction.Magnitude() * (l - f) <= Precision::Confusion())
        return gp_Vec(0.0, 0.0, 0.0);
    direction.Normalize();
    return edge.Orientation() == TopAbs_REVERSED ? direction.Reversed() : direction;
}

// The turn that takes the seam's start direction t0 to its end direction t1.
// Opposite directions leave the axis of the shortest turn open (a half circle
// would turn its end cap into the material): the seam turns through its
// middle direction there.
gp_Quaternion seamTurn(const gp_Vec& t0, const gp_Vec& t1, const gp_Vec& middle)
{
    gp_Quaternion turn;
    const bool opposite = t0.Crossed(t1).Magnitude() < kParallelSine && t0.Dot(t1) < 0.0;
    if (opposite && middle.Crossed(t0).Magnitude() >= kParallelSine) {
        gp_Quaternion toMiddle, fromMiddle;
        toMiddle.SetRotation(t0, middle);
        fromMiddle.SetRotation(middle, t1);
        return fromMiddle * toMiddle;
    }
    turn.SetRotation(t0, t1);
    return turn;
}

TopoDS_Wire wireOf(std::initializer_list<TopoDS_Edge> edges)
{
    BRepBuilderAPI_MakeWire wire;
    for (const TopoDS_Edge& edge : edges)
        wire.Add(edge);
    return wire.Wire();
}

// The cross-section centred on the origin of `axes`: the sector over `arc` of
// the circle of `radius` on those axes, or the whole circle.
TopoDS_Wire profile(const gp_Ax2& axes, double radius, const ProbeArc::Arc* arc)
{
    const gp_Circ circle(axes, radius);
    if (arc == nullptr)
        return wireOf({BRepBuilderAPI_MakeEdge(circle).Edge()});
    const opencascade::handle<Geom_TrimmedCurve> trimmed
        = new Geom_TrimmedCurve(new Geom_Circle(circle), arc->from, arc->to);
    const gp_Pnt centre = axes.Location();
    const gp_Pnt q0 = trimmed->StartPoint(), q1 = trimmed->EndPoint();
    return wireOf({BRepBuilderAPI_MakeEdge(centre, q0).Edge(), BRepBuilderAPI_MakeEdge(trimmed).Edge(),
        BRepBuilderAPI_MakeEdge(q1, centre).Edge()});
}

TopoDS_Shape transformed(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    return BRepBuilderAPI_Transform(shape, trsf, false).Shape();
}

// WeldDisplay::sweep against a kept material.
TopoDS_Compound sweepAgainst(const TopoDS_Edge& seam, const ProbeArc::Material& material, WeldDisplay::Radii radii)
{
    gp_Pnt p0, p1;
    gp_Vec t0, t1;
    edgeEnd(seam, true, p0, t0);
    edgeEnd(seam, false, p1, t1);

    const gp_Ax2 probeAxes(gpHandle::plusPt(p0, t0), gp_Dir(t0));
    const gp_Circ probe(probeAxes, radii.probe);
    const ProbeArc::Arc free = ProbeArc::outside(probe, material);

    const gp_Ax2 beadAxes(p0, probeAxes.Direction(), probeAxes.XDirection());
    const TopoDS_Wire section = profile(beadAxes, radii.bead, free.whole() ? nullptr : &free);
    BRepOffsetAPI_MakePipe pipe(wireOf({seam}), section);
    pipe.Build();
    if (!pipe.IsDone())
        throw Standard_Failure("the bead could not be swept along the seam");

    const TopoDS_Shape startCap = BRepBuilderAPI_MakeFace(section, false).Shape();
    gp_Trsf toOrigin, turn, toEnd;
    toOrigin.SetTranslation(p0, gp::Origin());
    turn.SetRotation(seamTurn(t0, t1, middleDirection(seam)));
    toEnd.SetTranslation(gp::Origin(), p1);
    const TopoDS_Shape endCap = transformed(transformed(transformed(startCap, toOrigin), turn), toEnd);

    BRep_Builder builder;
    TopoDS_Compound bead;
    builder.MakeCompound(bead);
    for (const TopoDS_Shape& part : {startCap, pipe.Shape(), endCap})
        builder.Add(bead, part);
    return bead;
}

// The workpiece brought into the seam's frame, kept from one bead to the next
// while the workpiece's placed leaf shapes and the frame are the same: the
// beads of one extraction all probe one workpiece.
const ProbeArc::Material& materialFor(const opencascade::handle<TViewShape>& workpiece, const gp_Trsf& toWorld)
{
    struct Last {
        std::vector<TopoDS_Shape> leaves;
        gp_Trsf toWorld;
        std::unique_ptr<ProbeArc::Material> material;
    };
    thread_local Last last;
    std::vector<TopoDS_Shape> leaves = ShapeHandle::getShapes(workpiece, true);
    if (!last.material || !korvel::SeamProbe::sameShapes(leaves, last.leaves)
        || !gpHandle::sameTrsf(toWorld, last.toWorld, 0.0)) {
        const TopoDS_Shape material = ShapeHandle::mergeShps(leaves).Moved(TopLoc_Location(toWorld.Inverted()));
        last.material = std::make_unique<ProbeArc::Material>(material);
        last.leaves = std::move(leaves);
        last.toWorld = toWorld;
    }
    return *last.material;
}

} // namespace

namespace WeldDisplay {

bool endDirection(
    const opencascade::handle<Geom_Curve>& curve, double first, double last, bool atStart, gp_Vec& direction)
{
    const double u = atStart ? first : last;
    const double range = std::abs(last - first);
    // Where the curve rests, the first derivative that moves it points along
    // the curve when it leaves its start; towards its end it points back when
    // its order is even.
    double reach = range;
    for (int order = 1; order <= 3; ++order, reach *= range) {
        const gp_Vec derivative = curve->DN(u, order);
        if (derivative.Magnitude() * reach <= Precision::Confusion())
            continue;
        direction = derivative.Normalized();
        if (!atStart && order % 2 == 0)
            direction.Reverse();
        return true;
    }
    return false;
}

gp_Trsf seamToWorld(const TWeldSeam& seam)
{
    const TWorkpiece* workpiece = seam.getOwner();
    if (workpiece == nullptr || workpiece->GetViewShape().IsNull())
        return gp_Trsf();
    return workpiece->getTransformation() * seam.getCurrentTrsf().Inverted();
}

TopoDS_Compound sweep(const TopoDS_Edge& seam, const TopoDS_Shape& material, Radii radii)
{
    return sweepAgainst(seam, ProbeArc::Material(material), radii);
}

opencascade::handle<TViewShape> bead(const TWeldSeam& seam, TWorkPath& path, Radii radii)
{
    const TWorkpiece* workpiece = seam.getOwner();
    if (workpiece == nullptr || workpiece->GetViewShape().IsNull())
        return nullptr;
    // The bead is built in the seam's frame against the workpiece brought
    // there, then placed where the seam stands in the world.
    const gp_Trsf toWorld = seamToWorld(seam);
    const TopoDS_Compound bead
        = sweepAgainst(path.getNewCurve().getTopoEdge(false), materialFor(workpiece->GetViewShape(), toWorld), radii);
    opencascade::handle<TViewShape> shape = new TViewShape(bead, TUuid::createUuid());
    shape->SetLocalTransformation(toWorld);
    return shape;
}

opencascade::handle<AIS_TextLabel> label(const std::string& gbkText, const gp_Pnt& position)
{
    TCollection_ExtendedString text;
    Resource_Unicode::ConvertGBToUnicode(gbkText.c_str(), text);
    opencascade::handle<AIS_TextLabel> label = new AIS_TextLabel();
    label->SetText(text);
    label->SetColor(TWeldSeam::labelColor());
    label->SetFont("SimHei");
    label->SetPosition(position);
    // Set after the colour: a transparency of 1 would leave the text unseen.
    label->SetTransparency(0.0);
    label->SetZoomable(false);
    label->SetZLayer(Graphic3d_ZLayerId_TopOSD);
    // Mode 1 of a text label draws nothing.
    label->SetDisplayMode(0);
    return label;
}

void moveLabel(const opencascade::handle<AIS_TextLabel>& label, const gp_Trsf& T)
{
    if (label.IsNull())
        return;
    label->SetPosition(label->Position().Transformed(T));
    if (label->HasInteractiveContext())
        label->GetContext()->Redisplay(label, false);
}

} // namespace WeldDisplay
