#include "workpieces/model/SeamProbeScene.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopOpeBRep_FaceEdgeIntersector.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <limits>
#include <utility>

#include "bravix/ShapeHandleCurves.h"
#include "bravix/ShapeHandleSeams.h"

namespace SeamProbe {

namespace {

// Samples that bracket the turning points of Y along a curve.
constexpr int YTurnSamples = 64;
constexpr int YTurnRefineSteps = 60;
// Points closer than this to a face lie on it, and faces this much farther
// than the nearest are as near.
constexpr double ClassifyTol = 1e-7;
constexpr double TieTol = 1e-6;
// How far from the surface the material test looks: the probes start
// ProbeNear from an edge of the faces they test.
constexpr double MaterialReach = 2.0 * ProbeNear;
// A segment this far (beyond the tolerances) from a face's plane is clear of
// the face.
constexpr double PlaneClearance = 1e-3;

Bnd_Box boxOf(const TopoDS_Shape& shape, double enlarge)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    box.Enlarge(enlarge);
    return box;
}

double dYdu(const opencascade::handle<Geom_Curve>& curve, double u)
{
    gp_Pnt p;
    gp_Vec d;
    curve->D1(u, p, d);
    return d.Y();
}

// The parameter in [a, b] where dY/du changes sign, by bisection.
double yTurn(const opencascade::handle<Geom_Curve>& curve, double a, double b)
{
    double fa = dYdu(curve, a);
    for (int i = 0; i < YTurnRefineSteps; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = dYdu(curve, m);
        if ((fa < 0.0) == (fm < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Whether the straight edge lies wholly on one side of the plane of a planar
// face, farther from it than any tolerance of the two: the distance along a
// segment runs linearly between its ends, so it cannot meet the face.
bool wholeSideOfPlane(const TopoDS_Edge& segment, const TopoDS_Face& face)
{
    const opencascade::handle<Geom_Plane> plane = opencascade::handle<Geom_Plane>::DownCast(BRep_Tool::Surface(face));
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    TopExp::Vertices(segment, first, last);
    if (plane.IsNull() || first.IsNull() || last.IsNull())
        return false;
    const double clear = PlaneClearance + BRep_Tool::Tolerance(face) + BRep_Tool::Tolerance(segment)
        + std::max(BRep_Tool::Tolerance(first), BRep_Tool::Tolerance(last));
    const gp_Pln& pln = plane->Pln();
    const gp_Dir normal = pln.Axis().Direction();
    const double a = gp_Vec(pln.Location(), BRep_Tool::Pnt(first)).Dot(normal);
    const double b = gp_Vec(pln.Location(), BRep_Tool::Pnt(last)).Dot(normal);
    return (a > clear && b > clear) || (a < -clear && b < -clear);
}

} // namespace

bool pointOnSurface(const gp_Pnt& p, const TopoDS_Face& face)
{
    const opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    GeomAPI_ProjectPointOnSurf projection(p, surface, Extrema_ExtAlgo_Tree);
    return projection.NbPoints() > 0 && projection.LowerDistance() < OnFaceTol;
}

bool edgeCrossesFace(const TopoDS_Edge& segment, const TopoDS_Face& face)
{
    if (wholeSideOfPlane(segment, face))
        return false;
    TopOpeBRep_FaceEdgeIntersector intersector;
    intersector.Perform(face, segment);
    return intersector.NbPoints() > 0;
}

ProbeScene::ProbeScene(const ShapeMap& faceMap) : positions(faceMap)
{
    faces.reserve(faceMap.Extent());
    for (int i = 1; i <= faceMap.Extent(); ++i)
        faces.push_back({faceMap(i), boxOf(faceMap(i), OnFaceTol), nullptr, nullptr, nullptr});
}

std::vector<TopoDS_Face> ProbeScene::facesAt(const gp_Pnt& p) const
{
    std::vector<TopoDS_Face> found;
    for (const Boxed& face : faces) {
        if (!face.box.IsOut(p) && pointOnSurface(p, TopoDS::Face(face.shape)))
            found.push_back(TopoDS::Face(face.shape));
    }
    return found;
}

bool ProbeScene::insideMaterial(const gp_Pnt& p) const
{
    Bnd_Box around;
    around.Add(p);
    around.Enlarge(MaterialReach);
    // Distance and outward side of p for each face near it that p lies over.
    std::vector<std::pair<double, double>> over;
    for (const Boxed& face : faces) {
        if (face.box.IsOut(around))
            continue;
        const TopoDS_Face& f = TopoDS::Face(face.shape);
        GeomAPI_ProjectPointOnSurf onSurface(p, BRep_Tool::Surface(f), Extrema_ExtAlgo_Tree);
        if (onSurface.NbPoints() == 0 || onSurface.LowerDistance() > MaterialReach)
            continue;
        double u = 0.0;
        double v = 0.0;
        onSurface.LowerDistanceParameters(u, v);
        if (face.boundary(f).Perform(gp_Pnt2d(u, v)) == TopAbs_OUT)
            continue;
        gp_Pnt at;
        gp_Vec normal;
        face.surface(f).Normal(u, v, at, normal);
        const gp_Vec away(at, p);
        if (normal.Magnitude() > gp::Resolution() && away.Magnitude() > ClassifyTol)
            over.emplace_back(away.Magnitude(), away.Dot(normal) / (away.Magnitude() * normal.Magnitude()));
    }
    if (over.empty())
        return false;
    const double nearest = std::min_element(over.begin(), over.end())->first;
    // Behind every nearest face: in a corner of the material the point is as
    // near to the faces meeting there.
    for (const std::pair<double, double>& entry : over) {
        if (entry.first <= nearest + TieTol && entry.second >= 0.0)
            return false;
    }
    return true;
}

std::vector<std::shared_ptr<ShapeHandle::FaceProbe>> ProbeScene::explorersOf(
    const std::vector<TopoDS_Face>& wanted) const
{
    std::vector<std::shared_ptr<ShapeHandle::FaceProbe>> explorers;
    for (const TopoDS_Face& face : wanted) {
        const int position = face.IsNull() ? 0 : positions.FindIndex(face);
        if (position == 0 || !faces[position - 1].shape.IsEqual(face)) {
            explorers.push_back(face.IsNull() ? nullptr : ShapeHandle::faceExplorer(face));
            continue;
        }
        const Boxed& boxed = faces[position - 1];
        if (!boxed.explorer)
            boxed.explorer = ShapeHandle::faceExplorer(face);
        explorers.push_back(boxed.explorer);
    }
    return explorers;
}

const BRepGProp_Face& ProbeScene::Boxed::surface(const TopoDS_Face& face) const
{
    if (!normals)
        normals = std::make_shared<BRepGProp_Face>(face);
    return *normals;
}

BRepTopAdaptor_FClass2d& ProbeScene::Boxed::boundary(const TopoDS_Face& face) const
{
    if (!classifier)
        classifier = std::make_shared<BRepTopAdaptor_FClass2d>(face, ClassifyTol);
    return *classifier;
}

bool ProbeScene::segmentBlocked(const gp_Pnt& nearPoint, const gp_Pnt& farPoint) const
{
    if (insideMaterial(nearPoint))
        return true;
    Bnd_Box reach;
    reach.Add(nearPoint);
    reach.Add(farPoint);
    reach.Enlarge(ClassifyTol);
    const TopoDS_Edge segment = BRepBuilderAPI_MakeEdge(nearPoint, farPoint).Edge();
    for (const Boxed& face : faces) {
        if (!face.box.IsOut(reach) && edgeCrossesFace(segment, TopoDS::Face(face.shape)))
            return true;
    }
    return false;
}

std::vector<TopoDS_Edge> splitAtYExtrema(const TopoDS_Edge& edge)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line)
        return {edge};
    std::vector<double> cuts {first};
    const double step = (last - first) / YTurnSamples;
    for (int i = 0; i < YTurnSamples; ++i) {
        const double a = first + i * step;
        const double b = a + step;
        const double fa = dYdu(curve, a);
        const double fb = dYdu(curve, b);
        if (fa != 0.0 && fb != 0.0 && (fa < 0.0) != (fb < 0.0))
            cuts.push_back(yTurn(curve, a, b));
    }
    if (cuts.size() == 1 && curve->Value(first).Distance(curve->Value(last)) < TrimTol)
        cuts.push_back(0.5 * (first + last));
    cuts.push_back(last);
    std::vector<TopoDS_Edge> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        pieces.push_back(ShapeHandle::getTrimedCurve(curve, cuts[i], cuts[i + 1], TrimTol));
    return pieces;
}

std::vector<gp_Pnt> endPoints(const TopoDS_Edge& edge)
{
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    TopExp::Vertices(edge, first, last, true);
    if (first.IsNull() || last.IsNull())
        return {};
    if (first.IsSame(last))
        return {BRep_Tool::Pnt(first)};
    return {BRep_Tool::Pnt(first), BRep_Tool::Pnt(last)};
}

bool isParallelLine(const TopoDS_Edge& a, const TopoDS_Edge& b, double tol)
{
    const BRepAdaptor_Curve ca(a);
    const BRepAdaptor_Curve cb(b);
    if (ca.GetType() != GeomAbs_Line || cb.GetType() != GeomAbs_Line)
        return false;
    const double angle = ca.Line().Direction().Angle(cb.Line().Direction());
    return angle <= tol || angle >= M_PI - tol;
}

double distanceToEdge(const gp_Pnt& p, const TopoDS_Edge& edge)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return std::numeric_limits<double>::infinity();
    double d = std::min(p.Distance(curve->Value(first)), p.Distance(curve->Value(last)));
    GeomAPI_ProjectPointOnCurve projection(p, curve, first, last);
    if (projection.NbPoints() > 0)
        d = std::min(d, projection.LowerDistance());
    return d;
}

bool edgeHolds(const TopoDS_Edge& edge, const std::vector<gp_Pnt>& points, double tol)
{
    if (points.empty())
        return false;
    const Bnd_Box box = boxOf(edge, tol);
    for (const gp_Pnt& p : points) {
        if (box.IsOut(p) || distanceToEdge(p, edge) > tol)
            return false;
    }
    return true;
}

std::vector<gp_Pnt> samplePoints(const TopoDS_Edge& edge)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return {};
    return {curve->Value(first), curve->Value(0.5 * (first + last)), curve->Value(last)};
}

bool sameGeometry(const TopoDS_Edge& a, const TopoDS_Edge& b)
{
    return edgeHolds(a, samplePoints(b), OwnEdgeTol) || edgeHolds(b, samplePoints(a), OwnEdgeTol);
}

std::vector<TopoDS_Edge> nearestEdges(const gp_Pnt& p, const TopoDS_Face& face, const TopoDS_Edge& seamEdge)
{
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    std::vector<std::pair<double, TopoDS_Edge>> near;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(i));
        if (boxOf(edge, EndTouchTol).IsOut(p))
            continue;
        const double d = distanceToEdge(p, edge);
        if (d <= EndTouchTol && !sameGeometry(edge, seamEdge))
            near.emplace_back(d, edge);
    }
    std::stable_sort(
        near.begin(), near.end(), [](const std::pair<double, TopoDS_Edge>& a, const std::pair<double, TopoDS_Edge>& b) {
            return a.first < b.first;
        });
    std::vector<TopoDS_Edge> result;
    for (const std::pair<double, TopoDS_Edge>& entry : near)
        result.push_back(entry.second);
    return result;
}

} // namespace SeamProbe
