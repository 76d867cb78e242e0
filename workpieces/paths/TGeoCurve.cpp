#include "workpieces/paths/TGeoCurve.h"

#include <BRepLib_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomTools.hxx>
#include <Precision.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_NullObject.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "bravix/DataHandle.h"
#include "bravix/GeomText.h"
#include "bravix/RecordMembers.h"
#include "bravix/SettledText.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/gpHandle.h"

namespace {

const opencascade::handle<Geom_Curve>& required(const opencascade::handle<Geom_Curve>& c)
{
    if (c.IsNull())
        throw Standard_NullObject("TGeoCurve: no curve");
    return c;
}

const std::string kRecord = "seam curve record: ";

opencascade::handle<Geom_Curve> curveFromText(const std::string& text)
{
    return GeomText::readCurve(text);
}

// The kernel's one-curve text form, written with every digit a double holds;
// "" for a null curve.
std::string writtenCurve(const opencascade::handle<Geom_Curve>& c)
{
    if (c.IsNull())
        return std::string();
    std::ostringstream os;
    os.precision(17);
    GeomTools::Write(c, os);
    return os.str();
}

// A curve member: "" (or none) is the null curve; any other text must be a
// curve that passes the checks. The text and the curve's own text are kept
// in read and written.
opencascade::handle<Geom_Curve> curveMember(
    const Json::Value& member, const char* key, std::string& read, std::string& written)
{
    const std::string text = bravix::RecordMembers::OrThrow::text(member, kRecord + key);
    opencascade::handle<Geom_Curve> c = curveFromText(text);
    if (c.IsNull() && !text.empty())
        throw bravix::RecordMembers::RecordError(kRecord + key + " is no curve text");
    read = text;
    written = writtenCurve(c);
    return c;
}

// The text of a curve: the text it was read from while it is unchanged
// (what it writes is still what it wrote when read), else the text of it
// that reads back to itself.
std::string curveToText(const opencascade::handle<Geom_Curve>& c, const std::string& read, const std::string& written)
{
    std::string text = writtenCurve(c);
    if (!read.empty() && text == written)
        return read;
    // Reading a curve costs microseconds: axes that wander long still settle.
    return bravix::settledText(std::move(text), curveFromText, writtenCurve, 64);
}

std::string faceToText(const TopoDS_Face& face, const std::string& read, const TopoDS_Face& faceRead)
{
    if (!read.empty() && face.IsEqual(faceRead))
        return read;
    return DataHandle::TopoDSToSettledChar(face);
}

opencascade::handle<Geom_Curve> deepCopy(const opencascade::handle<Geom_Curve>& c)
{
    return c.IsNull() ? c : opencascade::handle<Geom_Curve>::DownCast(c->Copy());
}

// The parameter at arc length d from the start (or the end) of the curve,
// keeping 0.1 off the far end. The far half is reached by one step of the
// remaining length from the other end: the step's point when measured from
// the first parameter, the last parameter less that step's parameter span
// otherwise (exact for length-parametrised curves). This is the first step
// of a uniform abscissa, which always ends at the last parameter, computed
// without sampling the whole curve at that step.
double paramAtDistance(const opencascade::handle<Geom_Curve>& c, double d, bool fromStart)
{
    const double first = c->FirstParameter();
    const double last = c->LastParameter();
    const double nearEnd = fromStart ? first : last;
    if (!(d >= 0.001) || Precision::IsInfinite(first) || Precision::IsInfinite(last))
        return nearEnd; // no length to go (or none at all: NaN), or no end to measure from
    GeomAdaptor_Curve adaptor(c, first, last);
    const double length = GCPnts_AbscissaPoint::Length(adaptor);
    d = std::min(d, length - 0.1);
    if (d < 0.001)
        return nearEnd; // a curve shorter than the end margin
    const bool farHalf = length < 2.0 * d;
    const bool fromFirst = fromStart != farHalf;
    const GCPnts_AbscissaPoint step(1e-7, adaptor, farHalf ? length - d : d, first);
    if (!step.IsDone())
        return fromFirst ? first : last;
    return fromFirst ? step.Parameter() : last - step.Parameter() + first;
}

} // namespace

TGeoCurve::TGeoCurve() : uuid(TUuid::createUuid()) { }

TGeoCurve::TGeoCurve(const gp_Pnt& a, const gp_Pnt& b) : uuid(TUuid::createUuid())
{
    opencascade::handle<TColgp_HArray1OfPnt> points = new TColgp_HArray1OfPnt(1, 2);
    points->SetValue(1, a);
    points->SetValue(2, b);
    try {
        GeomAPI_Interpolate interpolate(points, Standard_False, 1e-6);
        interpolate.Perform();
        if (interpolate.IsDone())
            curve = interpolate.Curve();
    } catch (const Standard_ConstructionError&) {
        // Coincident points: no curve.
    }
}

TGeoCurve::TGeoCurve(TopoDS_Edge edge) : uuid(TUuid::createUuid())
{
    if (edge.IsNull())
        return;
    double first = 0.0, last = 0.0;
    opencascade::handle<Geom_Curve> edgeCurve = BRep_Tool::Curve(edge, first, last);
    if (edgeCurve.IsNull())
        return;
    TopoDS_Edge trimmed = ShapeHandle::getTrimedCurve(edgeCurve, first, last, 1e-6);
    double f = 0.0, l = 0.0;
    curve = BRep_Tool::Curve(trimmed, f, l);
    oriCurve = curve;
}

TGeoCurve::TGeoCurve(const opencascade::handle<Geom_Curve>& c, const TUuid& id) : curve(c), uuid(id) { }

void TGeoCurve::SetCurve(opencascade::handle<Geom_Curve> c)
{
    curve = c;
}
opencascade::handle<Geom_Curve> TGeoCurve::getCurve() const
{
    return curve;
}
opencascade::handle<Geom_Curve> TGeoCurve::GetOriCurve() const
{
    return oriCurve;
}
TopoDS_Face* TGeoCurve::GetTruncatedPlane()
{
    return truncatedPlanes;
}
TUuid TGeoCurve::GetUuid() const
{
    return uuid;
}

double TGeoCurve::getStartParam() const
{
    return required(curve)->FirstParameter();
}
double TGeoCurve::getEndParam() const
{
    return required(curve)->LastParameter();
}
double TGeoCurve::getCentreParam() const
{
    return (getStartParam() + getEndParam()) / 2.0;
}
gp_Pnt TGeoCurve::getStartPt() const
{
    return required(curve)->Value(curve->FirstParameter());
}
gp_Pnt TGeoCurve::getEndPt() const
{
    return required(curve)->Value(curve->LastParameter());
}

gp_Pnt TGeoCurve::getCentralPt() const
{
    if (curve.IsNull())
        return gp_Pnt(0.0, 0.0, 0.0);
    return curve->Value(getCentreParam());
}

std::pair<gp_Pnt, gp_Vec> TGeoCurve::getValue(double u) const
{
    gp_Pnt p;
    gp_Vec d1;
    required(curve)->D1(u, p, d1);
    return {p, d1};
}

double TGeoCurve::getStartCutParam() const
{
    required(oriCurve);
    GeomAPI_ProjectPointOnCurve projection(getStartPt(), oriCurve);
    return projection.NbPoints() > 0 ? projection.LowerDistanceParameter() : oriCurve->FirstParameter();
}

double TGeoCurve::getEndCutParam() const
{
    required(oriCurve);
    GeomAPI_ProjectPointOnCurve projection(getEndPt(), oriCurve);
    return projection.NbPoints() > 0 ? projection.LowerDistanceParameter() : oriCurve->LastParameter();
}

double TGeoCurve::getArcRadius() const
{
    gp_Pnt p1, p2;
    gp_Vec v1, v2;
    required(curve)->D1(curve->FirstParameter(), p1, v1);
    curve->D1(curve->LastParameter(), p2, v2);
    const double tol = 0.001;
    const double a = v1.Angle(v2);
    if (a <= tol || M_PI - a <= tol)
        return p1.Distance(p2) / 2.0;
    const gp_Ax1 axis(gp::Origin(), gp_Dir(v1.Crossed(v2)));
    const gp_Vec d1 = v1.Rotated(axis, M_PI / 2.0).Normalized();
    const gp_Vec d2 = v2.Rotated(axis, M_PI / 2.0).Normalized();
    const double b = d1.Angle(d2);
    if (b <= tol || b >= M_PI - tol)
        return p1.Distance(p2) / 2.0;
    gp_Pnt centre;
    if (!gpHandle::isLineIntersect(gp_Lin(p1, gp_Dir(d1)), gp_Lin(p2, gp_Dir(d2)), centre, 1e-4))
        return 0.0;
    return centre.Distance(p1);
}

double TGeoCurve::getLength(double step) const
{
    const double first = required(curve)->FirstParameter();
    const double last = curve->LastParameter();
    GeomAdaptor_Curve adaptor(curve, first, last);
    if (adaptor.GetType() == GeomAbs_BSplineCurve)
        return GCPnts_AbscissaPoint::Length(adaptor);
    if (!(step > 0.0))
        return 0.0; // no sampling: a step back would count a negative length
    GCPnts_UniformAbscissa abscissa(adaptor, step, -1);
    if (!abscissa.IsDone())
        return 0.0;
    int outside = 0;
    if (first != -1.0 && last != -1.0) {
        for (int i = 1; i <= abscissa.NbPoints(); ++i) {
            const double u = abscissa.Parameter(i);
            if (u < first || u > last)
                ++outside;
        }
    }
    return (abscissa.NbPoints() - outside) * step;
}

double TGeoCurve::paramToStart(double d) const
{
    return paramAtDistance(required(curve), d, true);
}

double TGeoCurve::paramToEnd(double d) const
{
    return paramAtDistance(required(curve), d, false);
}

void TGeoCurve::reverse()
{
    // An uncut curve that is the same object turns with it.
    required(curve)->Reverse();
}

void TGeoCurve::Transform(gp_Trsf t)
{
    if (!curve.IsNull())
        curve->Transform(t);
}

TGeoCurve TGeoCurve::copy() const
{
    // The kernel's geometry copy rather than a trip through the text form:
    // reading the text renormalises directions, which moves them by an ulp.
    TGeoCurve result(deepCopy(curve), uuid);
    result.oriCurve = deepCopy(oriCurve);
    result.truncatedPlanes[0] = truncatedPlanes[0];
    result.truncatedPlanes[1] = truncatedPlanes[1];
    result.readTexts = readTexts;
    return result;
}

TopoDS_Edge TGeoCurve::getTopoEdge(bool useOri) const
{
    const opencascade::handle<Geom_Curve>& c = required(useOri ? oriCurve : curve);
    return BRepLib_MakeEdge(c, c->FirstParameter(), c->LastParameter());
}

bool TGeoCurve::isEqual(TGeoCurve& other, double tol) const
{
    return getStartPt().Distance(other.getStartPt()) < tol && getCentralPt().Distance(other.getCentralPt()) < tol
        && getEndPt().Distance(other.getEndPt()) < tol;
}

bool TGeoCurve::isSimilar(TGeoCurve other, bool& reversed, double lenTol, double angleTolDeg) const
{
    reversed = false;
    if (!gpHandle::IsLine(curve) || !gpHandle::IsLine(other.curve))
        return false;
    if (std::fabs(getLength(0.1) - other.getLength(0.1)) > lenTol)
        return false;
    const double a = getValue(getStartParam()).second.Angle(other.getValue(other.getStartParam()).second);
    const double limit = angleTolDeg * M_PI / 180.0;
    if (a > limit && M_PI - a > limit)
        return false;
    reversed = M_PI - a <= limit;
    return true;
}

bool TGeoCurve::isLine() const
{
    return gpHandle::IsLine(curve);
}

Json::Value TGeoCurve::ToJson() const
{
    Json::Value v(Json::objectValue);
    v["uuid"] = uuid.to_string();
    v["data"] = curveToText(curve, readTexts.curve, readTexts.curveWritten);
    v["oriCurve"] = curveToText(oriCurve, readTexts.oriCurve, readTexts.oriCurveWritten);
    v["truncatedPlane1"] = faceToText(truncatedPlanes[0], readTexts.faces[0], readTexts.facesRead[0]);
    v["truncatedPlane2"] = faceToText(truncatedPlanes[1], readTexts.faces[1], readTexts.facesRead[1]);
    return v;
}

bool TGeoCurve::read(Json::Value v)
{
    // Read into a copy and keep it only when the whole record reads, so that
    // a damaged record leaves this curve as it was. A missing record reads
    // as an empty one (null identifier and curve).
    if (!v.isObject() && !v.isNull())
        return false;
    TGeoCurve read = *this;
    try {
        read.uuid = TUuid::fromStr(bravix::RecordMembers::OrThrow::text(v["uuid"], kRecord + "\"uuid\""));
        read.curve = curveMember(v["data"], "\"data\"", read.readTexts.curve, read.readTexts.curveWritten);
        if (!v["oriCurve"].isNull()) {
            read.oriCurve
                = curveMember(v["oriCurve"], "\"oriCurve\"", read.readTexts.oriCurve, read.readTexts.oriCurveWritten);
            const char* faceKeys[2] = {"truncatedPlane1", "truncatedPlane2"};
            for (int i = 0; i < 2; ++i) {
                const std::string key = std::string("\"") + faceKeys[i] + "\"";
                const std::string text = bravix::RecordMembers::OrThrow::text(v[faceKeys[i]], kRecord + key);
                if (text.empty())
                    continue;
                const TopoDS_Shape shape = DataHandle::StringToTopoDS(text);
                if (shape.IsNull())
                    throw bravix::RecordMembers::RecordError(kRecord + key + " is no shape text");
                read.truncatedPlanes[i] = TopoDS::Face(shape);
                read.readTexts.faces[i] = text;
                read.readTexts.facesRead[i] = read.truncatedPlanes[i];
            }
        }
    } catch (const bravix::RecordMembers::RecordError&) {
        return false;
    }
    *this = read;
    return true;
}
