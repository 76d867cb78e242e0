/*
 * Answers geometric questions around workpiece edges: which faces pass a point, whether a straight
 * probe runs free, and how edges split, touch or coincide. The point and segment queries of
 * ProbeScene reject faces by their enlarged boxes first, so that projection and intersection run
 * only on the few that are left. A segment test first asks whether its start lies in the material
 * and only then looks for faces in its way. Classifiers, normals and explorers are stored from
 * inside const methods on first use, so one scene must not be queried by two threads at once. The
 * free functions read an edge as a 3D curve with a parameter range, and both coincidence tests
 * compare the same three sample points.
 */
#include "workpieces/model/SeamProbeScene.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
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

// Samples that bracket the turning points of a curve along an axis.
constexpr int TurnSamples = 64;
// Sixty halvings shrink a bracket by a factor of about 1e18, past what a double can resolve, so
// the result is as exact as the derivative's sign.
constexpr int TurnRefineSteps = 60;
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

// The box comes from the exact geometry, not from a triangulation the shape may carry, so meshing
// the shape does not change it. The enlargement must be at least the tolerance of the test that
// follows, or the box would reject points that test accepts.
Bnd_Box boxOf(const TopoDS_Shape& shape, double enlarge)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    box.Enlarge(enlarge);
    return box;
}

// Only the sign of the result is used: its size depends on how fast the curve is parametrized.
double along(const opencascade::handle<Geom_Curve>& curve, double u, const gp_Dir& axis)
{
    gp_Pnt p;
    gp_Vec d;
    curve->D1(u, p, d);
    return d.Dot(gp_Vec(axis));
}

// The parameter in [a, b] where the derivative along the axis changes sign,
// by bisection.
double turnBetween(const opencascade::handle<Geom_Curve>& curve, const gp_Dir& axis, double a, double b)
{
    // The signs at a and b must differ on entry, which turnsAlong checks before it calls.
    double fa = along(curve, a, axis);
    for (int i = 0; i < TurnRefineSteps; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = along(curve, m, axis);
        // Equal signs at a and m mean the change lies in the other half, so a moves up. With -2 at
        // a and 3 at m the signs differ and b moves down to m instead.
        if ((fa < 0.0) == (fm < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// The parameters in [first, last] where the curve turns along the axis,
// ascending.
std::vector<double> turnsAlong(
    const opencascade::handle<Geom_Curve>& curve, const gp_Dir& axis, double first, double last)
{
    std::vector<double> turns;
    const double step = (last - first) / TurnSamples;
    for (int i = 0; i < TurnSamples; ++i) {
        const double a = first + i * step;
        // The last bracket ends exactly at `last`, as adding up steps could miss it by rounding.
        const double b = i + 1 == TurnSamples ? last : a + step;
        const double fa = along(curve, a, axis);
        const double fb = along(curve, b, axis);
        if (fa != 0.0 && fb != 0.0 && (fa < 0.0) != (fb < 0.0))
            turns.push_back(turnBetween(curve, axis, a, b));
    }
    return turns;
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
    // False only means that clearance is not proven: a curved face or a segment lacking a vertex
    // goes on to the full intersection.
    if (plane.IsNull() || first.IsNull() || last.IsNull())
        return false;
    // Both vertices are covered by the larger of their tolerances, so one limit serves both ends.
    // With every tolerance at 1e-7 it is 0.0010003: ends at 2 and 0.5 are clear, ends at 2 and -2
    // are not.
    const double clear = PlaneClearance + BRep_Tool::Tolerance(face) + BRep_Tool::Tolerance(segment)
        + std::max(BRep_Tool::Tolerance(first), BRep_Tool::Tolerance(last));
    const gp_Pln& pln = plane->Pln();
    const gp_Dir normal = pln.Axis().Direction();
    const double a = gp_Vec(pln.Location(), BRep_Tool::Pnt(first)).Dot(normal);
    const double b = gp_Vec(pln.Location(), BRep_Tool::Pnt(last)).Dot(normal);
    return (a > clear && b > clear) || (a < -clear && b < -clear);
}

double lengthBetween(const opencascade::handle<Geom_Curve>& curve, double a, double b)
{
    return GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(curve), a, b);
}

// Joins each piece between the cuts that is shorter than a seam can be to
// its shorter neighbour, the shortest first, while more than `fewestPieces`
// remain.
void joinShortPieces(const opencascade::handle<Geom_Curve>& curve, std::vector<double>& cuts, std::size_t fewestPieces)
{
    // Entry i is the length between cuts i and i + 1, so there is one length fewer than cuts. The
    // two lists must shrink together.
    std::vector<double> lengths;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        lengths.push_back(lengthBetween(curve, cuts[i], cuts[i + 1]));
    while (lengths.size() > fewestPieces) {
        const std::size_t shortest = std::min_element(lengths.begin(), lengths.end()) - lengths.begin();
        // When the shortest piece is long enough, all of them are.
        if (lengths[shortest] >= MinSeamLength)
            return;
        // The first piece can only join the next one and the last only the previous one. For
        // lengths 30, 5, 12 the 5 joins the 12, giving 30 and 17. The 17 is still under 20 and
        // joins the 30 if one piece is allowed, but stays if two must remain.
        const bool toNext
            = shortest == 0 || (shortest + 1 < lengths.size() && lengths[shortest + 1] < lengths[shortest - 1]);
        const std::size_t kept = toNext ? shortest : shortest - 1;
        // Cut kept + 1 separates the two pieces being joined, so removing it merges them. It is
        // never the first or last cut, so the ends of the whole range stay.
        lengths[kept] += lengths[kept + 1];
        lengths.erase(lengths.begin() + static_cast<std::ptrdiff_t>(kept + 1));
        cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(kept + 1));
    }
}

} // namespace

bool pointOnSurface(const gp_Pnt& p, const TopoDS_Face& face)
{
    const opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    // A surface on which p has no perpendicular foot gives no points, and p then counts as off the
    // face.
    GeomAPI_ProjectPointOnSurf projection(p, surface, Extrema_ExtAlgo_Tree);
    return projection.NbPoints() > 0 && projection.LowerDistance() < OnFaceTol;
}

bool edgeCrossesFace(const TopoDS_Edge& segment, const TopoDS_Face& face)
{
    // Cheap plane distances settle most distant planar faces before the costly intersector is set
    // up.
    if (wholeSideOfPlane(segment, face))
        return false;
    TopOpeBRep_FaceEdgeIntersector intersector;
    intersector.Perform(face, segment);
    return intersector.NbPoints() > 0;
}

ProbeScene::ProbeScene(const ShapeMap& faceMap, const std::vector<TopoDS_Shape>& solids)
    : positions(faceMap), hasSolids(!solids.empty())
{
    faces.reserve(faceMap.Extent());
    // The map counts from 1 and the vector from 0, so map index i is stored at i - 1. Every later
    // lookup subtracts one for this reason.
    for (int i = 1; i <= faceMap.Extent(); ++i)
        faces.push_back({faceMap(i), boxOf(faceMap(i), OnFaceTol), -1, nullptr, nullptr, nullptr});
    for (std::size_t s = 0; s < solids.size(); ++s) {
        TopTools_IndexedMapOfShape solidFaces;
        TopExp::MapShapes(solids[s], TopAbs_FACE, solidFaces);
        for (int i = 1; i <= solidFaces.Extent(); ++i) {
            // The lookup ignores orientation and gives 0 for a face outside the map, which is
            // skipped. A face shared by two solids ends up with the later one.
            const int position = positions.FindIndex(solidFaces(i));
            if (position > 0)
                faces[position - 1].solid = static_cast<int>(s);
        }
    }
}

std::vector<TopoDS_Face> ProbeScene::facesAt(const gp_Pnt& p) const
{
    std::vector<TopoDS_Face> found;
    for (const Boxed& face : faces) {
        // The surface test ignores the face's outline, so the box is what keeps out a face whose
        // plane passes through p far away from the face itself.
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
    // Distance and outward side of p for each face of a solid (or of the
    // faces alone) near p that p lies over.
    struct Over {
        double distance;
        // Cosine between the outward normal and the direction to p: 1 straight in front, -1
        // straight behind.
        double side;
        // This is -1 for all entries when the scene has no solids, which makes the faces act as
        // one body below.
        int solid;
    };
    std::vector<Over> over;
    for (const Boxed& face : faces) {
        // Once solids are given, a loose face bounds no material and must not decide the answer.
        if ((hasSolids && face.solid < 0) || face.box.IsOut(around))
            continue;
        const TopoDS_Face& f = TopoDS::Face(face.shape);
        GeomAPI_ProjectPointOnSurf onSurface(p, BRep_Tool::Surface(f), Extrema_ExtAlgo_Tree);
        if (onSurface.NbPoints() == 0 || onSurface.LowerDistance() > MaterialReach)
            continue;
        double u = 0.0;
        double v = 0.0;
        onSurface.LowerDistanceParameters(u, v);
        // The foot may fall in a hole or beyond the outline, where the face is not really there. A
        // foot on the boundary still counts, which keeps both faces at an edge.
        if (face.boundary(f).Perform(gp_Pnt2d(u, v)) == TopAbs_OUT)
            continue;
        gp_Pnt at;
        gp_Vec normal;
        face.surface(f).Normal(u, v, at, normal);
        const gp_Vec away(at, p);
        // A vanishing normal gives no side, and neither does a point lying on the face. The normal
        // is not of unit length, hence the division by both magnitudes.
        if (normal.Magnitude() > gp::Resolution() && away.Magnitude() > ClassifyTol)
            over.push_back({away.Magnitude(), away.Dot(normal) / (away.Magnitude() * normal.Magnitude()), face.solid});
    }
    // Inside a solid when behind every nearest of its faces: in a corner of
    // the material the point is as near to the faces meeting there. Each
    // solid on its own, as touching solids have faces on each other.
    for (const Over& of : over) {
        // The minimum runs over one solid's entries only, so a touching neighbour cannot take the
        // place of the nearest face.
        double nearest = of.distance;
        for (const Over& entry : over) {
            if (entry.solid == of.solid)
                nearest = std::min(nearest, entry.distance);
        }
        // Faces farther than the tie are ignored: behind one at 0.2 and in front of one at 0.8, p
        // is inside. At 0.3 and 0.3000005 both count, and being in front of either one puts p
        // outside.
        const bool behindAll = std::all_of(over.begin(), over.end(), [&](const Over& entry) {
            return entry.solid != of.solid || entry.distance > nearest + TieTol || entry.side < 0.0;
        });
        if (behindAll)
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<ShapeHandle::FaceProbe>> ProbeScene::explorersOf(
    const std::vector<TopoDS_Face>& wanted) const
{
    std::vector<std::shared_ptr<ShapeHandle::FaceProbe>> explorers;
    for (const TopoDS_Face& face : wanted) {
        const int position = face.IsNull() ? 0 : positions.FindIndex(face);
        // The map finds a face whatever its orientation, but the explorer is kept for the stored
        // orientation only. A reversed face therefore gets one of its own, and a null face gets a
        // null entry, so results line up with `wanted`.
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
    // The argument matters on the first call only, so callers must pass this entry's own face.
    if (!normals)
        normals = std::make_shared<BRepGProp_Face>(face);
    return *normals;
}

BRepTopAdaptor_FClass2d& ProbeScene::Boxed::boundary(const TopoDS_Face& face) const
{
    // Kept per face because repeated probes ask about the same outlines; as with the normals,
    // later arguments are ignored.
    if (!classifier)
        classifier = std::make_shared<BRepTopAdaptor_FClass2d>(face, ClassifyTol);
    return *classifier;
}

bool ProbeScene::segmentBlocked(const gp_Pnt& nearPoint, const gp_Pnt& farPoint) const
{
    // A segment wholly inside thick material crosses no face and would pass as free without this
    // test.
    if (insideMaterial(nearPoint))
        return true;
    Bnd_Box reach;
    reach.Add(nearPoint);
    reach.Add(farPoint);
    reach.Enlarge(ClassifyTol);
    // The two points must differ: no edge can be made from coincident points, and Edge() then
    // throws.
    const TopoDS_Edge segment = BRepBuilderAPI_MakeEdge(nearPoint, farPoint).Edge();
    for (const Boxed& face : faces) {
        if (!face.box.IsOut(reach) && edgeCrossesFace(segment, TopoDS::Face(face.shape)))
            return true;
    }
    return false;
}

std::vector<TopoDS_Edge> splitAtTurns(const TopoDS_Edge& edge, const gp_Dir& axis)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, first, last);
    // The derivative of a line is constant and cannot change sign. Without a 3D curve there is
    // nothing to cut, so the edge is returned as it came.
    if (curve.IsNull() || BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line)
        return {edge};
    std::vector<double> turns = turnsAlong(curve, axis, first, last);
    // Closure is judged by where the ends lie, not by shared vertices.
    const bool closed = curve->Value(first).Distance(curve->Value(last)) < TrimTol;
    std::vector<double> cuts;
    if (closed && curve->IsPeriodic()) {
        // Where the closed curve starts is where its file put it: the pieces
        // run from turn to turn, the last one on over the closing point.
        const double period = last - first;
        if (turns.size() >= 2 && turns.front() + period - turns.back() < TrimTol)
            turns.pop_back(); // one turn found at both ends of the range
        // Two cuts are needed so that no piece closes on itself. A single turn at 1.0 on a full
        // circle gets a second cut at 4.14, half a period on.
        if (turns.size() < 2) {
            const double start = turns.empty() ? first : turns.front();
            turns = {start, start + 0.5 * period};
        }
        // The first turn is repeated one period later to close the ring. For turns at pi/2 and 3
        // pi/2 the cuts end at 5 pi/2, and the second piece runs over 2 pi, which only a periodic
        // curve allows.
        cuts = turns;
        cuts.push_back(turns.front() + period);
    } else {
        cuts.push_back(first);
        cuts.insert(cuts.end(), turns.begin(), turns.end());
        // One turn already halves a closed curve; with none, the middle of the range is used.
        if (turns.empty() && closed)
            cuts.push_back(0.5 * (first + last));
        cuts.push_back(last);
    }
    // A closed edge keeps at least two pieces, even short ones, as joining the last two would
    // close the piece again.
    joinShortPieces(curve, cuts, closed ? 2 : 1);
    std::vector<TopoDS_Edge> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        pieces.push_back(ShapeHandle::getTrimedCurve(curve, cuts[i], cuts[i + 1], TrimTol));
    return pieces;
}

std::vector<gp_Pnt> endPoints(const TopoDS_Edge& edge)
{
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    // The last argument makes a reversed edge give its vertices swapped, in the direction it is
    // run through.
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
    // The angle lies between 0 and pi, so opposite directions show up near pi. With a tolerance of
    // 18 degrees, 10 and 170 pass and 30 does not.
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
    // Projection finds perpendicular feet only, and a point beyond an end has none. For an edge
    // from 0 to 10 on X and p at (13, 4, 0) the end gives the distance 5.
    double d = std::min(p.Distance(curve->Value(first)), p.Distance(curve->Value(last)));
    GeomAPI_ProjectPointOnCurve projection(p, curve, first, last);
    if (projection.NbPoints() > 0)
        d = std::min(d, projection.LowerDistance());
    return d;
}

bool edgeHolds(const TopoDS_Edge& edge, const std::vector<gp_Pnt>& points, double tol)
{
    // An edge without a curve yields no samples, and an empty list must not count as held.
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
    const GeomAdaptor_Curve adaptor(curve, first, last);
    // Half the arc length, not half the parameter range, gives the same middle whichever way a
    // curve runs or is parametrized. sameCurve depends on that.
    const GCPnts_AbscissaPoint middle(adaptor, 0.5 * GCPnts_AbscissaPoint::Length(adaptor), first);
    const double u = middle.IsDone() ? middle.Parameter() : 0.5 * (first + last);
    return {curve->Value(first), curve->Value(u), curve->Value(last)};
}

bool sameCurve(const TopoDS_Edge& a, const TopoDS_Edge& b, double tol)
{
    const std::vector<gp_Pnt> pa = samplePoints(a);
    const std::vector<gp_Pnt> pb = samplePoints(b);
    // Index 1 is the middle, which tells apart two arcs that share both ends.
    if (pa.empty() || pb.empty() || pa[1].Distance(pb[1]) > tol)
        return false;
    return (pa[0].Distance(pb[0]) <= tol && pa[2].Distance(pb[2]) <= tol)
        || (pa[0].Distance(pb[2]) <= tol && pa[2].Distance(pb[0]) <= tol);
}

bool sameGeometry(const TopoDS_Edge& a, const TopoDS_Edge& b)
{
    // Tried both ways because a short piece has its samples on the longer edge, while the longer
    // edge's ends lie off the piece.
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
    // Edges at equal distance keep the face's own order, so the result is repeatable. Only
    // distances are compared, as edges have no order.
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
