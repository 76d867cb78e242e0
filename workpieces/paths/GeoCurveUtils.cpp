/*
 * Turns a picked edge into a seam curve with a fresh identifier, and joins separate curves into
 * one B-spline edge. A pick goes from owner to placed shape, to edge, to bounded curve, and raises
 * or ends in an empty result where a step has nothing to give. Joining approximates each curve by
 * a B-spline before chaining it, and hands over the edge only at the end.
 */
#include "workpieces/paths/GeoCurveUtils.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <SelectMgr_SelectableObject.hxx>
#include <Standard_TypeMismatch.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopoDS.hxx>

#include "bravix/ShapeHandleCurves.h"

namespace GeoCurveUtils {

TGeoCurve detect_owner_to_curve(opencascade::handle<SelectMgr_EntityOwner> owner)
{
    opencascade::handle<StdSelect_BRepOwner> shapeOwner = opencascade::handle<StdSelect_BRepOwner>::DownCast(owner);
    if (shapeOwner.IsNull() || !shapeOwner->HasShape())
        throw Standard_TypeMismatch("StdSelect_BRepOwner");
    TopoDS_Shape shape = shapeOwner->Shape();
    const opencascade::handle<SelectMgr_SelectableObject> selectable = shapeOwner->Selectable();
    if (!selectable.IsNull()) {
        // The absolute placement, so that a child of a placed group lands
        // where it is shown.
        shape = BRepBuilderAPI_Transform(shape, selectable->Transformation(), Standard_False).Shape();
    }
    const TopoDS_Edge edge = TopoDS::Edge(shape);
    double first = 0.0, last = 0.0;
    opencascade::handle<Geom_Curve> edgeCurve = BRep_Tool::Curve(edge, first, last);
    // An edge without a 3D curve, such as a degenerated one, gives a result with an identifier but
    // a null curve. Test getCurve() before asking for its end points, which raise without one.
    if (edgeCurve.IsNull())
        return TGeoCurve();
    // Bounded to the edge's range: a picked straight edge otherwise carries
    // an infinite line.
    double f = 0.0, l = 0.0;
    opencascade::handle<Geom_Curve> bounded
        = BRep_Tool::Curve(ShapeHandle::getTrimedCurve(edgeCurve, first, last, 1e-6), f, l);
    // This constructor leaves the uncut curve unset, so getStartCutParam and getEndCutParam raise
    // on the result.
    return TGeoCurve(bounded, TUuid::createUuid());
}

bool combineEdge(std::vector<TGeoCurve> curves, TopoDS_Edge& out)
{
    GeomConvert_CompCurveToBSplineCurve chain;
    const double tol = 0.001;
    bool any = false;
    for (const TGeoCurve& c : curves) {
        const opencascade::handle<Geom_Curve> working = c.getCurve();
        if (working.IsNull())
            return false;
        opencascade::handle<GeomAdaptor_Curve> adaptor
            = new GeomAdaptor_Curve(working, working->FirstParameter(), working->LastParameter());
        opencascade::handle<Adaptor3d_Curve> piece
            = adaptor->Trim(working->FirstParameter(), working->LastParameter(), tol);
        GeomConvert_ApproxCurve approx(piece, tol, GeomAbs_C0, 10000, 3);
        if (!approx.HasResult())
            return false;
        // The first piece starts the chain. A later one must have an end within tol of either end
        // of the chain and is reversed if needed, so A-B, C-B, C-D joins, but A-B, C-D, B-C stops
        // at the second.
        if (!chain.Add(approx.Curve(), tol, Standard_False, Standard_True, 0))
            return false;
        any = true;
    }
    opencascade::handle<Geom_BSplineCurve> joined = chain.BSplineCurve();
    if (!any || joined.IsNull())
        return false;
    out = BRepLib_MakeEdge(joined);
    return true;
}

} // namespace GeoCurveUtils
