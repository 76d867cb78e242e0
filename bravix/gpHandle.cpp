/*
 * Converts placements between transforms, JSON rows, Euler angles and frames, and answers small
 * questions about lines and curves. EulerToRotateTrsf sets the one angle convention: the pose,
 * tool-axis and angle-composition functions build on it, and TrsfToEuler has to invert exactly
 * that product. Nothing is kept between calls, so they may come in any order.
 */
#include "bravix/gpHandle.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Mat.hxx>

#include <algorithm>
#include <array>
#include <limits>

#include "bravix/JsonNumber.h"
#include "bravix/TrsfMatrix.h"

namespace {

// Peels wrappers in any nesting: a trim of an offset of a line takes two rounds and yields the
// line. Offsetting a line gives another line, so the straightness IsLine asks about survives. A
// null curve fails both casts and comes back null.
Handle(Geom_Curve) basisOf(Handle(Geom_Curve) curve)
{
    for (;;) {
        if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
            curve = trimmed->BasisCurve();
        else if (auto offset = Handle(Geom_OffsetCurve)::DownCast(curve))
            curve = offset->BasisCurve();
        else
            return curve;
    }
}

bool polesCollinear(const TColgp_Array1OfPnt& poles)
{
    const gp_Pnt& first = poles.First();
    const gp_Pnt& last = poles.Last();
    const gp_Vec span(first, last);
    // Coinciding ends give no direction, and gp_Dir raises on a zero vector, so a closed curve
    // leaves here as not straight.
    if (span.Magnitude() <= Precision::Confusion())
        return false;
    const gp_Lin line(first, gp_Dir(span));
    for (Standard_Integer i = poles.Lower(); i <= poles.Upper(); ++i) {
        if (line.Distance(poles(i)) > Precision::Confusion())
            return false;
    }
    return true;
}

gp_Mat rotationOf(const gp_Pnt& euler)
{
    return gpHandle::EulerToRotateTrsf(euler).HVectorialPart();
}

} // namespace

namespace gpHandle {

bool sameTrsf(const gp_Trsf& a, const gp_Trsf& b, double tol)
{
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j) {
            // Written as a negated <= so that a NaN coefficient counts as a difference.
            if (!(std::abs(a.Value(i, j) - b.Value(i, j)) <= tol))
                return false;
        }
    }
    return true;
}

Json::Value trsf2jsonArr(const gp_Trsf& trsf)
{
    Json::Value json(Json::arrayValue);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j) {
            // The sign of a zero says nothing about a placement, and the
            // kernel's shape texts drop it: one form for both, so that a
            // placement read from a CAD file saves as it saves again.
            const double value = trsf.Value(i, j);
            json.append(JsonNumber::toJson(value == 0.0 ? 0.0 : value));
        }
    }
    return json;
}

bool jsonArr2Trsf(const Json::Value& json, gp_Trsf& trsf)
{
    if (!json.isArray() || json.size() != 12)
        return false;
    // Filled completely before trsf is touched, so a bad element leaves trsf as it was. The
    // translation sits at indices 3, 7 and 11.
    std::array<double, 12> v {};
    for (Json::ArrayIndex i = 0; i < 12; ++i) {
        if (!JsonNumber::read(json[i], v[i]))
            return false;
    }
    return TrsfMatrix::fromRows(v, trsf);
}

gp_Trsf EulerToRotateTrsf(const gp_Pnt& euler)
{
    // The rightmost factor acts first: a point turns about the fixed Z, then Y, then X axis. With
    // euler (0, pi/2, 0) the Z axis lands on X.
    gp_Trsf rx, ry, rz;
    rx.SetRotation(gp::OX(), euler.X());
    ry.SetRotation(gp::OY(), euler.Y());
    rz.SetRotation(gp::OZ(), euler.Z());
    return rx * ry * rz;
}

void TrsfToEuler(const gp_Trsf& trsf, gp_Pnt& pos, gp_Pnt& euler)
{
    const gp_Mat& r = trsf.HVectorialPart();
    // R = Rx(a) Ry(b) Rz(c): r13 = sin b, r11 = cos b cos c, r12 = -cos b sin c,
    // r23 = -sin a cos b, r33 = cos a cos b.
    const double cosB = std::hypot(r(1, 1), r(1, 2));
    // cosB is a length and so not negative, which keeps b within a quarter turn either way. atan2
    // also accepts an r13 that rounding pushed past 1, where asin would give NaN.
    const double b = std::atan2(r(1, 3), cosB);
    double a = 0.0;
    double c = 0.0;
    // Near b = 90 degrees the terms for a and c shrink to rounding noise. With a = 30, b = 90 and
    // c = 20 degrees the other branch returns a = 50 and c = 0, which is the same rotation.
    if (cosB > 1e-12) {
        a = std::atan2(-r(2, 3), r(3, 3));
        c = std::atan2(-r(1, 2), r(1, 1));
    } else {
        // Gimbal lock: only a + c (or a - c) is defined; put it all in a.
        a = std::atan2(r(3, 2), r(2, 2));
    }
    pos = gp_Pnt(trsf.TranslationPart());
    euler = gp_Pnt(a, b, c);
}

gp_Trsf locEulerToTrsf(const LocEuler& pose)
{
    gp_Trsf trsf = EulerToRotateTrsf(pose.euler);
    trsf.SetTranslationPart(gp_Vec(pose.loc.XYZ()));
    return trsf;
}

gp_Vec Euler2Vec(const gp_Pnt& euler, const gp_Pnt& /*point*/)
{
    return gp_Vec(rotationOf(euler).Column(3));
}

gp_Pnt eulerFromPose(const gp_Pnt& delta, const gp_Pnt& euler)
{
    gp_Pnt pos;
    gp_Pnt angles;
    // Angles about different axes do not add, so the rotations are multiplied, with delta on the
    // right to act in the turned axes. About Z alone, 170 plus 20 degrees comes back as -170.
    TrsfToEuler(EulerToRotateTrsf(euler) * EulerToRotateTrsf(delta), pos, angles);
    return angles;
}

gp_Trsf Ax2ToTrsf(const gp_Ax2& frame)
{
    // SetTransformation yields world-to-frame coordinates, hence the inversion: a frame at (10, 0,
    // 0) sends that point to the origin, and the inverse sends the origin to (10, 0, 0).
    gp_Trsf worldToLocal;
    worldToLocal.SetTransformation(gp_Ax3(frame));
    return worldToLocal.Inverted();
}

gp_Trsf CalculateFaceNormalTrsf(const TopoDS_Shape& shape)
{
    if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
        throw Standard_ConstructionError("CalculateFaceNormalTrsf: not a face");
    const TopoDS_Face& face = TopoDS::Face(shape);
    Standard_Real u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    const auto middle = [](double lo, double hi) {
        if (Precision::IsInfinite(lo) && Precision::IsInfinite(hi))
            return 0.0;
        if (Precision::IsInfinite(lo))
            return hi;
        if (Precision::IsInfinite(hi))
            return lo;
        return 0.5 * (lo + hi);
    };
    const BRepAdaptor_Surface surface(face); // placed by the face's location
    BRepLProp_SLProps props(surface, middle(u1, u2), middle(v1, v2), 1, Precision::Confusion());
    if (!props.IsNormalDefined())
        throw Standard_ConstructionError("CalculateFaceNormalTrsf: no normal at the face centre");
    gp_Dir normal = props.Normal();
    // The surface normal ignores the face's orientation flag, so a reversed face needs it turned.
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();

    gp_Ax2 frame(props.Value(), normal);
    const gp_Vec du = props.D1U();
    // X follows the surface's u direction where that is usable. A zero du or one parallel to the
    // normal would make the constructors raise, so in that case the X direction gp_Ax2 chose
    // itself stays.
    if (du.Magnitude() > Precision::Confusion() && !du.IsParallel(gp_Vec(normal), Precision::Angular()))
        frame = gp_Ax2(props.Value(), normal, gp_Dir(du));
    return Ax2ToTrsf(frame);
}

bool IsLine(const Handle(Geom_Curve) & curve)
{
    const Handle(Geom_Curve) basis = basisOf(curve);
    if (basis.IsNull())
        return false;
    if (basis->IsKind(STANDARD_TYPE(Geom_Line)))
        return true;
    if (auto bspline = Handle(Geom_BSplineCurve)::DownCast(basis))
        return polesCollinear(bspline->Poles());
    if (auto bezier = Handle(Geom_BezierCurve)::DownCast(basis))
        return polesCollinear(bezier->Poles());
    return false;
}

bool isLineIntersect(const gp_Lin& a, const gp_Lin& b, gp_Pnt& I, double tol)
{
    const gp_XYZ d1 = a.Direction().XYZ();
    const gp_XYZ d2 = b.Direction().XYZ();
    const gp_XYZ w = a.Location().XYZ() - b.Location().XYZ();
    const double cosAngle = d1.Dot(d2);
    // This is the squared sine of the angle between the lines, so the limit below is about 1e-6
    // rad. For the X axis and a line along Y located at (3, 4, 0), s = 3 and t = -4 both reach (3,
    // 0, 0).
    const double denom = 1.0 - cosAngle * cosAngle;
    if (denom < 1e-12)
        return false; // parallel
    const double s = (cosAngle * d2.Dot(w) - d1.Dot(w)) / denom;
    const double t = (d2.Dot(w) - cosAngle * d1.Dot(w)) / denom;
    const gp_XYZ q1 = a.Location().XYZ() + s * d1;
    const gp_XYZ q2 = b.Location().XYZ() + t * d2;
    if ((q1 - q2).Modulus() > tol)
        return false;
    I = gp_Pnt(0.5 * (q1 + q2));
    return true;
}

bool CurveToCurve(const Handle(Geom_Curve) & a, const Handle(Geom_Curve) & b, gp_Pnt& p, double tol)
{
    if (a.IsNull() || b.IsNull())
        return false;
    const auto lineA = Handle(Geom_Line)::DownCast(a);
    const auto lineB = Handle(Geom_Line)::DownCast(b);
    if (!lineA.IsNull() && !lineB.IsNull())
        return isLineIntersect(lineA->Lin(), lineB->Lin(), p, tol);
    try {
        GeomAPI_ExtremaCurveCurve extrema(a, b);
        gp_Pnt pa, pb;
        if (!extrema.TotalNearestPoints(pa, pb) || pa.Distance(pb) > tol)
            return false;
        p = gp_Pnt(0.5 * (pa.XYZ() + pb.XYZ()));
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

double PntToCurve(const gp_Pnt& point, const Handle(Geom_Curve) & curve)
{
    if (curve.IsNull())
        return std::numeric_limits<double>::infinity();
    // Projection finds only perpendicular feet, so finite ends are measured too: for a segment
    // from x = 0 to 10 and the point (13, 4, 0) there is no foot, and the end at distance 5 wins.
    double best = std::numeric_limits<double>::infinity();
    for (double u : {curve->FirstParameter(), curve->LastParameter()}) {
        if (!Precision::IsInfinite(u))
            best = std::min(best, point.Distance(curve->Value(u)));
    }
    try {
        GeomAPI_ProjectPointOnCurve projection(point, curve);
        if (projection.NbPoints() > 0)
            best = std::min(best, projection.LowerDistance());
    } catch (const Standard_Failure&) {
        // the end points stand
    }
    return best;
}

} // namespace gpHandle
