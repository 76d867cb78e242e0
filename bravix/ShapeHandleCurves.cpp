/*
 * Builds edges on curves and circles and measures existing edges. getTrimedCurve prepares a
 * private copy of the curve and edgeOn wraps it in an edge; getDihedralAngle compares the results
 * of outwardNormal for two faces at one edge parameter. The functions share no state and signal
 * trouble either by NaN or by a kernel exception.
 */
#include "bravix/ShapeHandleCurves.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The answer for an angle that cannot be evaluated. It compares unequal even to itself, so callers
// need std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The edge of `curve` over [first, last], built directly so that the edge
// keeps `curve` itself (the edge builder would strip a trimmed curve down to
// its basis). Ends at infinity get no vertex.
TopoDS_Edge edgeOn(const opencascade::handle<Geom_Curve>& curve, double first, double last, double tol)
{
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, tol);
    // An untrimmed line, for instance, is infinite at both ends and has no point to put a vertex
    // on.
    if (!Precision::IsInfinite(first)) {
        TopoDS_Vertex start;
        builder.MakeVertex(start, curve->Value(first), tol);
        builder.Add(edge, start.Oriented(TopAbs_FORWARD));
    }
    if (!Precision::IsInfinite(last)) {
        TopoDS_Vertex end;
        builder.MakeVertex(end, curve->Value(last), tol);
        builder.Add(edge, end.Oriented(TopAbs_REVERSED));
    }
    builder.Range(edge, first, last);
    return edge;
}

// Outward unit normal of `face` at the point of `edge` with parameter t;
// false when the edge has no curve on the face or the surface is singular.
bool outwardNormal(const TopoDS_Face& face, const TopoDS_Edge& edge, double t, gp_Dir& normal)
{
    double first = 0.0, last = 0.0;
    const opencascade::handle<Geom2d_Curve> pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (pcurve.IsNull())
        return false;
    // The parameter t comes from the 3D curve, so this relies on the edge's 2D and 3D curves
    // running in step.
    const gp_Pnt2d uv = pcurve->Value(t);
    // False skips computing the face's parameter bounds, which a single point evaluation does not
    // need.
    BRepAdaptor_Surface surface(face, false);
    BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, Precision::Confusion());
    if (!props.IsNormalDefined())
        return false;
    normal = props.Normal();
    // The properties come from the surface alone and ignore the face's orientation, so a reversed
    // face needs its normal turned.
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

} // namespace

namespace ShapeHandle {

TopoDS_Edge getTrimedCurve(const opencascade::handle<Geom_Curve>& curve, double u1, double u2, double tol)
{
    Standard_NullObject_Raise_if(curve.IsNull(), "ShapeHandle::getTrimedCurve: null curve");
    const double edgeTol = std::max(tol, Precision::Confusion());
    double first = std::min(u1, u2);
    double last = std::max(u1, u2);
    // A periodic curve is not clamped, so a range may run past its start: 6 to 7 on a circle
    // passes 2 pi. Since the ends are sorted, u1 = 6 and u2 = 1 select the arc from 1 to 6.
    if (!curve->IsPeriodic()) {
        first = std::max(first, curve->FirstParameter());
        last = std::min(last, curve->LastParameter());
    }
    const opencascade::handle<Geom_Curve> copy = opencascade::handle<Geom_Curve>::DownCast(curve->Copy());
    // Also taken when clamping leaves nothing: on a curve over [0, 1], the parameters 2 and 3
    // become first = 2 and last = 1, and the edge spans the whole copy.
    if (last - first <= Precision::PConfusion())
        return edgeOn(copy, copy->FirstParameter(), copy->LastParameter(), edgeTol);
    // The trimmed curve copies its basis again; the caller's object stays apart.
    const opencascade::handle<Geom_TrimmedCurve> trimmed = new Geom_TrimmedCurve(copy, first, last);
    // The range is read back from the trimmed curve, which may have shifted the ends of a periodic
    // curve by a period.
    return edgeOn(trimmed, trimmed->FirstParameter(), trimmed->LastParameter(), edgeTol);
}

double getLength(const TopoDS_Shape& shape)
{
    const TopoDS_Edge& edge = TopoDS::Edge(shape);
    // A degenerated edge has no 3D curve to measure.
    if (BRep_Tool::Degenerated(edge))
        return 0.0;
    BRepAdaptor_Curve curve(edge);
    return GCPnts_AbscissaPoint::Length(curve);
}

double getDihedralAngle(
    const TopoDS_Edge& edge, const NCollection_List<TopoDS_Shape>& faces, const TopoDS_Shape& /*shape*/)
{
    if (faces.Size() < 2 || BRep_Tool::Degenerated(edge))
        return kNaN;
    double first = 0.0, last = 0.0;
    // An infinite end would leave no usable middle parameter.
    if (BRep_Tool::Curve(edge, first, last).IsNull() || Precision::IsInfinite(first) || Precision::IsInfinite(last))
        return kNaN;
    const double middle = 0.5 * (first + last);
    NCollection_List<TopoDS_Shape>::Iterator it(faces);
    const TopoDS_Face faceA = TopoDS::Face(it.Value());
    it.Next();
    const TopoDS_Face faceB = TopoDS::Face(it.Value());
    gp_Dir normalA, normalB;
    if (!outwardNormal(faceA, edge, middle, normalA) || !outwardNormal(faceB, edge, middle, normalB))
        return kNaN;
    // Outward normals 30 degrees apart give 150 degrees between the faces.
    return M_PI - normalA.Angle(normalB);
}

TopoDS_Edge makeProbeCircle(const opencascade::handle<Geom_Curve>& curve, double u, double radius)
{
    gp_Pnt centre;
    gp_Vec tangent;
    curve->D1(u, centre, tangent);
    return makeProbeCircle(centre, tangent, radius);
}

TopoDS_Edge makeProbeCircle(const gp_Pnt& centre, const gp_Vec& tangent, double radius)
{
    // Only the tangent's direction counts. gp_Ax2 chooses the X axis itself, so the point where
    // the circle starts is not under the caller's control.
    const gp_Circ circle(gp_Ax2(centre, gp_Dir(tangent)), radius);
    return BRepBuilderAPI_MakeEdge(circle).Edge();
}

} // namespace ShapeHandle
