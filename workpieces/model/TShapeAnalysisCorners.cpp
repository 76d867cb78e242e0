/*
 * Works out what lies at the two ends of a weld seam: whether the workpiece blocks the way out,
 * and which workpiece curves lead away from there for a search. Faces and edges are first carried
 * into the seam's frame and compared there, while queries to the display shape get their curves
 * carried back to the world. InitCornerParam and the single-seam setWeldSearchParam build a fresh
 * pair of end records and swap it in as the last step, so an exception on the way leaves the old
 * pair in place. The group-wide setWeldSearchParam appends to the existing records instead.
 */
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "bravix/BVH_Ray.h"
#include "bravix/ShapeHandleModel.h"
#include "bravix/gpHandle.h"
#include "workpieces/model/SeamProbeScene.h"
#include "workpieces/model/TShapeAnalysis.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using namespace SeamProbe;

// Two frames meet here: seamEdge and t0 are in the seam's frame, the model answers in world
// coordinates, and toWorld leads from the first to the second. The normals are stored already
// turned to the world, because they are passed on together with world curves.
struct TShapeAnalysis::SearchContext {
    TopoDS_Edge seamEdge;
    gp_Vec t0;
    opencascade::handle<TViewShape> model;
    gp_Trsf toWorld;
    std::vector<gp_Vec> normals;
};

namespace {

// The third column of the rotation part is where the transformation sends the Z axis; the identity
// gives (0, 0, 1). Its length is the scale factor, so it is a unit vector for a rigid move.
gp_Vec toolAxis(const gp_Trsf& trsf)
{
    return gp_Vec(trsf.Value(1, 3), trsf.Value(2, 3), trsf.Value(3, 3));
}

// The move that brings the workpiece's current geometry (world) into the
// frame of the seam's geometry: the workpiece placement the seam was made at.
gp_Trsf toSeamFrame(const TWeldSeam* seam, const TWorkpiece* workpiece)
{
    // The right-hand factor acts first: it undoes the present placement, then the seam's own is
    // applied. With the seam made at x = 100 and the workpiece now at x = 300, a world point at
    // 310 becomes 10 and then 110.
    return seam->getCurrentTrsf() * workpiece->getTransformation().Inverted();
}

// A move that counts as the identity returns the shape with its location untouched. Otherwise only
// the location changes and the geometry stays shared with the original.
TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    return gpHandle::sameTrsf(trsf, gp_Trsf(), 1e-7) ? shape : shape.Moved(TopLoc_Location(trsf));
}

TShapeAnalysis::ShapeMap movedMap(const TShapeAnalysis::ShapeMap& map, const gp_Trsf& trsf)
{
    TShapeAnalysis::ShapeMap result;
    // Indices of these maps start at 1. Adding in index order keeps the sequence of the source
    // map.
    for (int i = 1; i <= map.Extent(); ++i)
        result.Add(moved(map(i), trsf));
    return result;
}

// The faces and edges of the workpiece in the seam's frame.
struct SeamFrameMaps {
    TShapeAnalysis::ShapeMap faces;
    TShapeAnalysis::ShapeMap edges;
};

SeamFrameMaps seamFrameMaps(const TWeldSeam* seam, const TWorkpiece* workpiece)
{
    TShapeAnalysis::ShapeMap faces;
    TShapeAnalysis::ShapeMap edges;
    workpiece->GetViewShape()->getAllFace(faces);
    workpiece->GetViewShape()->getAllEdges(edges);
    const gp_Trsf trsf = toSeamFrame(seam, workpiece);
    return {movedMap(faces, trsf), movedMap(edges, trsf)};
}

// The faces of the workpiece edge that carries the seam, in the seam's frame:
// from the workpiece's edge-face map (stored geometry, placed as the seam's
// placement places it).
std::vector<TopoDS_Face> seamFacesFromWorkpiece(TWeldSeam* seam, TWorkpiece* workpiece, const TopoDS_Edge& seamEdge)
{
    // The map is built on first need and reused while it holds entries.
    if (workpiece->getEdgeFaceMap().IsEmpty())
        workpiece->setEdgeFaceMap();
    const TWorkpiece::EdgeFaceMap& map = workpiece->getEdgeFaceMap();
    const gp_Trsf placement = seam->getCurrentTrsf();
    for (int i = 1; i <= map.Extent(); ++i) {
        const TopoDS_Edge edge = TopoDS::Edge(moved(map.FindKey(i), placement));
        // The first edge with matching geometry decides. If none matches, the result is empty and
        // setWeldSearchParam turns that into its exception.
        if (!sameGeometry(edge, seamEdge))
            continue;
        std::vector<TopoDS_Face> faces;
        for (const TopoDS_Shape& face : map.FindFromIndex(i))
            faces.push_back(TopoDS::Face(moved(face, placement)));
        return faces;
    }
    return {};
}

// The faces, in order, that reach the point (within the on-face tolerance).
std::vector<TopoDS_Face> facesTouching(const std::vector<TopoDS_Face>& faces, const gp_Pnt& p)
{
    // The distance is measured to the bounded face, so a face whose surface merely extends past
    // the point drops out. The order is kept because the caller takes the first two faces for its
    // normals.
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p).Vertex();
    std::vector<TopoDS_Face> touching;
    for (const TopoDS_Face& face : faces) {
        BRepExtrema_DistShapeShape distance(vertex, face);
        if (distance.IsDone() && distance.Value() < OnFaceTol)
            touching.push_back(face);
    }
    return touching;
}

// A copy of the curve placed in the world, where the workpiece's display
// shape answers the section queries.
opencascade::handle<Geom_Curve> inWorld(const opencascade::handle<Geom_Curve>& curve, const gp_Trsf& toWorld)
{
    return opencascade::handle<Geom_Curve>::DownCast(curve->Transformed(toWorld));
}

// The corner probe of one seam end: -1 when a ray along `out` from inside the
// seam to beyond its end, set back along the tool axis, meets the workpiece.
int cornerProbe(const BVH_Ray& ray, const LocEuler& pose, const gp_Vec& out)
{
    // With 5 inside, 2 back and a ray length of 10, an end at (100, 0, 0) with tool axis -Z and
    // way out +X gives a ray from (95, 0, 2) to (105, 0, 2). Setting it back along the tool axis
    // keeps it off the surface the seam lies on. A zero `out` makes Normalized raise.
    const gp_Vec z = toolAxis(gpHandle::locEulerToTrsf(pose));
    const gp_Vec d = out.Normalized();
    const gp_Pnt origin = pose.loc.Translated(-CornerRayBack * z - CornerRayInside * d);
    return ray.IsInterative(0, CornerRayLength, gp_Lin(origin, gp_Dir(d))) ? -1 : 0;
}

// The seam takes over both pointers, which must be newly allocated and not the records it already
// holds. Pointers fetched earlier from the seam dangle afterwards. A seam without records is fine,
// since deleting null does nothing.
void replaceRecords(TWeldSeam* seam, TWeldPointData* start, TWeldPointData* end)
{
    delete seam->getStartPointData();
    delete seam->getEndPointData();
    seam->setStartPointData(start);
    seam->setEndPointData(end);
}

} // namespace

void TShapeAnalysis::InitCornerParam(TWeldSeam* seam, TWorkpiece* workpiece)
{
    if (seam == nullptr || seam->getWeldPath() == nullptr || workpiece == nullptr || workpiece->GetViewShape().IsNull())
        return;
    // Declared outside the lambda because the lambda returns a reference to it, which has to stay
    // valid until initCornerRecords is done. It stays empty for a seam without poses, which saves
    // merging the workpiece and building the ray test.
    std::optional<BVH_Ray> ray;
    initCornerRecords(seam, [&]() -> const BVH_Ray& {
        ray.emplace(moved(workpieceCompound(workpiece), toSeamFrame(seam, workpiece)));
        return *ray;
    });
}

TopoDS_Compound TShapeAnalysis::workpieceCompound(TWorkpiece* workpiece)
{
    return ShapeHandle::getMergeShp(workpiece->GetViewShape());
}

void TShapeAnalysis::initCornerRecords(TWeldSeam* seam, const std::function<const BVH_Ray&()>& workpieceRay)
{
    const opencascade::handle<Geom_Curve> curve = seam->getWeldPath()->getOriCurve().getCurve();
    if (curve.IsNull())
        return;
    const gp_Pnt p0 = curve->Value(curve->FirstParameter());
    const gp_Pnt p1 = curve->Value(curve->LastParameter());
    // Held by unique_ptr so that an exception below frees the new records; the seam gets them only
    // in replaceRecords.
    auto start = std::make_unique<TWeldPointData>(p0);
    auto end = std::make_unique<TWeldPointData>(p1);
    const std::vector<LocEuler>& poses = seam->getWeldPath()->getWorkPts();
    if (!poses.empty()) {
        // Ends that coincide leave no way out of the seam.
        if (p0.Distance(p1) <= Precision::Confusion())
            throw Standard_ConstructionError("gp_Vec::Normalized() - vector has zero norm");
        // Out of the seam along its tangent: the chord of a curved seam
        // would run the probe into the wall the seam lies on.
        gp_Pnt p;
        gp_Vec atStart;
        gp_Vec atEnd;
        // D1 gives the derivative towards rising parameters, so at the first parameter it points
        // into the seam and is negated for the probe, while at the last it already points out. For
        // a seam from (0, 0, 0) to (100, 0, 0) the probes run along -X and +X. The first and last
        // pose must therefore belong to the first and last curve parameter.
        curve->D1(curve->FirstParameter(), p, atStart);
        curve->D1(curve->LastParameter(), p, atEnd);
        const BVH_Ray& ray = workpieceRay();
        start->cornerType = cornerProbe(ray, poses.front(), -atStart);
        end->cornerType = cornerProbe(ray, poses.back(), atEnd);
    }
    replaceRecords(seam, start.release(), end.release());
}

// Each end is searched by one of two routes: within its truncating face if it has a valid one,
// else among the concave neighbour edges and then the seam's faces. The face count is checked
// before the records are built.
void TShapeAnalysis::setWeldSearchParam(TWeldSeam* seam, TWorkpiece* workpiece)
{
    TWeldPath* path = seam != nullptr ? seam->getWeldPath() : nullptr;
    if (path == nullptr || path->getWorkPts().empty() || workpiece == nullptr || workpiece->GetViewShape().IsNull())
        return;
    TGeoCurve& weldCurve = path->getOriCurve();
    const opencascade::handle<Geom_Curve> curve = weldCurve.getCurve();
    if (curve.IsNull())
        return;
    SeamFrameMaps maps = seamFrameMaps(seam, workpiece);
    SearchContext context;
    context.seamEdge = weldCurve.getTopoEdge(false);
    std::vector<TopoDS_Edge> startEdges;
    std::vector<TopoDS_Edge> endEdges;
    getAdjacentEdges(maps.edges, maps.faces, context.seamEdge, startEdges, endEdges);

    // Faces found on unbounded surfaces may not reach the seam; reloaded
    // seams carry none: the workpiece knows the faces of the edge under the
    // seam.
    std::vector<TopoDS_Face> faces = facesTouching(path->getAdjFaces(), weldCurve.getCentralPt());
    // The faces stored on the path are used only if at least two of them really reach the middle
    // of the seam; otherwise all of them are replaced, not topped up.
    if (faces.size() < 2)
        faces = seamFacesFromWorkpiece(seam, workpiece, context.seamEdge);
    if (faces.size() < 2)
        throw std::out_of_range("invalid vector subscript");
    // Against the tool axis: an axis of -Z gives +Z. SerchCurveTrimmed uses it to choose which
    // part of a crossing curve to keep.
    context.t0 = -toolAxis(gpHandle::locEulerToTrsf(path->getWorkPts().front())).Normalized();
    context.model = workpiece->GetViewShape();
    // The section queries read triangles cached in world coordinates; the
    // workpiece may have moved since they were built.
    context.model->ClearTriangle();
    context.toWorld = toSeamFrame(seam, workpiece).Inverted();
    // Only the first two faces count. A gp_Vec ignores the translation part of a transformation,
    // so the normals are turned but not shifted.
    for (const TopoDS_Face& face : {faces[0], faces[1]})
        context.normals.push_back(toolAxis(gpHandle::CalculateFaceNormalTrsf(face)).Transformed(context.toWorld));

    auto start = std::make_unique<TWeldPointData>(curve, curve->FirstParameter());
    auto end = std::make_unique<TWeldPointData>(curve, curve->LastParameter());
    // Entry 0 belongs to the start of the seam and entry 1 to its end.
    TopoDS_Face* cuts = weldCurve.GetTruncatedPlane();
    const auto searchEnd = [&](TWeldPointData& record, const TWeldPointData& other, const TopoDS_Face& cut,
                               const std::vector<TopoDS_Edge>& edges) {
        if (ShapeHandle::CheckTopoDS(cut)) {
            collectSearchCurves(context, record, other, {cut}, true);
        } else {
            // Concave neighbours go first: collectSearchCurves adds more only while fewer than two
            // curves are there. It must run in either case, because it also sets the flags of the
            // record.
            appendSearchEdges(context, edges, record);
            collectSearchCurves(context, record, other, faces, false);
        }
    };
    searchEnd(*start, *end, cuts[0], startEdges);
    searchEnd(*end, *start, cuts[1], endEdges);
    replaceRecords(seam, start.release(), end.release());
}

void TShapeAnalysis::appendSearchEdges(
    const SearchContext& context, const std::vector<TopoDS_Edge>& edges, TWeldPointData& end)
{
    std::vector<TGeoCurve>& curves = end.curves;
    for (const TopoDS_Edge& edge : edges) {
        TGeoCurve candidate(edge);
        // The length is that of the whole edge; the part left after trimming may be shorter.
        if (candidate.getLength(LengthStep) < MinSearchCurveLength
            || isParallelLine(edge, context.seamEdge, ParallelTol))
            continue;
        bool parallelToKept = false;
        // Of several parallel neighbours the first one in the list is kept, so the edge order
        // decides which one it is.
        for (const TGeoCurve& kept : curves)
            parallelToKept = parallelToKept || isParallelLine(edge, kept.getTopoEdge(false), ParallelTol);
        // Concavity is asked about the whole edge, placed in the world, before trimming replaces
        // the curve by an approximated piece.
        if (parallelToKept || !context.model->IsConcaveEdge(inWorld(candidate.getCurve(), context.toWorld)))
            continue;
        // Searched from the seam end outward.
        SerchCurveTrimmed(end.location, context.t0, candidate);
        curves.push_back(candidate);
    }
}

void TShapeAnalysis::collectSearchCurves(const SearchContext& context, TWeldPointData& end, const TWeldPointData& other,
    const std::vector<TopoDS_Face>& faces, bool twoCurves)
{
    // Into the seam at either end, so the rule below rejects curves running
    // back along the seam at both ends alike.
    gp_Vec t = end.tangent.Normalized();
    // At the end (100, 0, 0) of a seam starting at the origin the tangent is +X and the vector to
    // the other end is -X; the product is -100, so t becomes -X.
    if (t.Dot(gp_Vec(end.location, other.location)) < 0.0)
        t.Reverse();
    if (end.curves.size() < 2) {
        // A copy rather than a reference, as push_back below may move the vector's elements. It
        // stays fixed during the loops, so candidates are compared with this one curve only.
        TGeoCurve known = end.curves.size() == 1 ? end.curves.front().copy() : TGeoCurve();
        // The length test comes first because gp_Vec::Angle raises on a null vector, which occurs
        // when the curve starts exactly at the seam end.
        const auto leadsAlongSeam = [&](const gp_Pnt& p) {
            const gp_Vec to(end.location, p);
            return to.Magnitude() > gp::Resolution() && t.Angle(to) < AlongSeamAngle;
        };
        for (const TopoDS_Face& face : faces) {
            for (const TopoDS_Edge& edge : nearestEdges(end.location, face, context.seamEdge)) {
                TGeoCurve candidate(edge);
                if (!known.getCurve().IsNull() && known.isEqual(candidate, SameCurveTol))
                    continue;
                SerchCurveTrimmed(end.location, context.t0, candidate);
                const opencascade::handle<Geom_Curve> c = candidate.getCurve();
                const gp_Pnt first = c->Value(c->FirstParameter());
                const gp_Pnt last = c->Value(c->LastParameter());
                bool accept
                    = end.location.Distance(first) <= EndAcceptTol || end.location.Distance(last) <= EndAcceptTol;
                // A curve that does not end at the seam end is refused only if it leads along the
                // seam and also lies nearer to the other end. Such a curve 3 away from this end
                // and 8 from the other stays; with 8 and 3 it is dropped.
                if (!accept) {
                    accept = !(leadsAlongSeam(first) || leadsAlongSeam(last))
                        || gpHandle::PntToCurve(end.location, c) <= gpHandle::PntToCurve(other.location, c);
                }
                if (!accept || !context.model->IsValidSerchEdge(inWorld(c, context.toWorld), context.normals))
                    continue;
                end.curves.push_back(candidate);
                // Without twoCurves each face gives at most one curve, so one known curve and two
                // faces can end with three. With it, the single truncating face is searched until
                // two are found.
                if (!(twoCurves && end.curves.size() < 2))
                    break;
            }
        }
    }
    // Both flags follow from the curves alone, so a corner type found earlier by the ray probe is
    // not carried over.
    end.isCrossSearch = !end.curves.empty();
    end.cornerType = end.curves.empty() ? 0 : -1;
}

void TShapeAnalysis::SerchCurveTrimmed(const gp_Pnt& point, const gp_Vec& direction, TGeoCurve& curve)
{
    const opencascade::handle<Geom_Curve> c = curve.getCurve();
    if (c.IsNull())
        return;
    const double first = c->FirstParameter();
    const double last = c->LastParameter();
    GeomAPI_ProjectPointOnCurve projection(point, c, first, last);
    // No perpendicular foot lies within the curve's range, so there is no place to cut.
    if (projection.NbPoints() == 0)
        return;
    const double u = projection.LowerDistanceParameter();
    gp_Pnt q;
    gp_Vec lead;
    c->D1(u, q, lead);
    // The side of the projection the direction points to; where the curve
    // ends at the projection on that side, the only side it has.
    bool forward = lead.Magnitude() > gp::Resolution() && lead.Angle(direction) < M_PI / 2.0;
    // For parameters 0 to 50 and a foot at 20, the kept part is 20 to 50 going forward and 0 to 20
    // otherwise. With the foot at 0 and a direction towards falling parameters nothing would
    // remain, so the side is flipped and 0 to 50 is kept.
    if (forward ? last - u < TrimTol : u - first < TrimTol)
        forward = !forward;
    const double from = forward ? u : first;
    const double to = forward ? last : u;
    if (to - from < TrimTol)
        return;
    GeomAdaptor_Curve adaptor(c);
    // The piece becomes a C1 B-spline of degree 3 at most, with up to 100 segments, within TrimTol
    // of the original. The caller's curve is still untouched if this fails.
    GeomConvert_ApproxCurve approximation(adaptor.Trim(from, to, TrimTol), TrimTol, GeomAbs_C1, 100, 3);
    if (!approximation.IsDone() || !approximation.HasResult())
        return;
    // Reversing makes the first parameter the cut point in both cases, so that the curve always
    // leads away from the seam end.
    opencascade::handle<Geom_BSplineCurve> piece = approximation.Curve();
    if (!forward)
        piece->Reverse();
    curve = TGeoCurve(piece, TUuid::createUuid());
}

void TShapeAnalysis::appendLongCurves(
    const std::vector<TopoDS_Edge>& edges, TWeldPointData& end, const TWeldPointData& other)
{
    // The chord pointing out of the seam at this end, so of an edge crossing here the part heading
    // away is kept. Unlike appendSearchEdges, neither concavity nor parallel edges are checked.
    const gp_Vec outOfSeam(other.location, end.location);
    for (const TopoDS_Edge& edge : edges) {
        TGeoCurve curve(edge);
        if (curve.getLength(LengthStep) < MinSearchCurveLength)
            continue;
        SerchCurveTrimmed(end.location, outOfSeam, curve);
        end.curves.push_back(curve);
    }
}

void TShapeAnalysis::setWeldSearchParam(TWorkpiecesManager* manager, TWorkpiece* workpiece)
{
    TWeldGroup* group = manager != nullptr ? manager->CurWeldGroup() : nullptr;
    if (group == nullptr || workpiece == nullptr || workpiece->GetViewShape().IsNull())
        return;
    for (TWeldSeam* seam : group->getWeldList()) {
        TWeldPath* path = seam->getWeldPath();
        if (seam->getWorkpieceUuid() != workpiece->Uuid() || path == nullptr || seam->getStartPointData() == nullptr
            || seam->getEndPointData() == nullptr || path->getOriCurve().getCurve().IsNull())
            continue;
        // Built anew for each seam, because seams made at different workpiece placements have
        // different frames.
        SeamFrameMaps maps = seamFrameMaps(seam, workpiece);
        TopoDS_Edge seamEdge = path->getOriCurve().getTopoEdge(false);
        std::vector<TopoDS_Edge> startEdges;
        std::vector<TopoDS_Edge> endEdges;
        getAdjacentEdges(maps.edges, maps.faces, seamEdge, startEdges, endEdges);
        TWeldPointData* start = seam->getStartPointData();
        TWeldPointData* end = seam->getEndPointData();
        const auto other = [&](const TWeldPointData* record) { return record == start ? *end : *start; };
        // The records are changed in place and stay owned by the seam. The flag looks at all
        // curves of the record, including those present before the call.
        for (auto [record, edges] : {std::make_pair(start, &startEdges), std::make_pair(end, &endEdges)}) {
            appendLongCurves(*edges, *record, other(record));
            record->isCrossSearch = !record->curves.empty();
        }
    }
}

bool TShapeAnalysis::getAdjacentEdges(ShapeMap& edgeMap, ShapeMap& /*faceMap*/, TopoDS_Edge& seamEdge,
    std::vector<TopoDS_Edge>& startEdges, std::vector<TopoDS_Edge>& endEdges)
{
    const std::vector<gp_Pnt> seamEnds = endPoints(seamEdge);
    if (seamEnds.empty())
        throw std::out_of_range("invalid vector subscript");
    // If the seam edge yields a single end point, both references name it and every neighbour
    // counts as touching the start.
    const gp_Pnt& s0 = seamEnds.front();
    const gp_Pnt& s1 = seamEnds.back();
    const auto touches = [](const gp_Pnt& a, const gp_Pnt& b) { return a.Distance(b) < EndTouchTol; };
    for (int i = 1; i <= edgeMap.Extent(); ++i) {
        const TopoDS_Edge edge = TopoDS::Edge(edgeMap(i));
        if (edge.IsEqual(seamEdge))
            continue;
        const std::vector<gp_Pnt> ends = endPoints(edge);
        if (ends.size() != 2)
            continue;
        const gp_Pnt& a0 = ends[0];
        const gp_Pnt& a1 = ends[1];
        // Both directions are compared, since an edge joining the two seam ends may run either
        // way.
        if ((touches(s0, a0) && touches(s1, a1)) || (touches(s1, a0) && touches(s0, a1)))
            continue;
        const bool atStart = touches(s0, a0) || touches(s0, a1);
        // The start takes precedence, so no edge lands in both lists. With a tolerance of 2 and a
        // seam 3 long, an edge ending midway is 1.5 from both ends and goes to the start only.
        const bool atEnd = !atStart && (touches(s1, a0) || touches(s1, a1));
        // The workpiece edge under the seam (or a longer one it is a piece of)
        // is no neighbour of it.
        if ((atStart || atEnd) && !sameGeometry(edge, seamEdge))
            (atStart ? startEdges : endEdges).push_back(edge);
    }
    return !startEdges.empty() || !endEdges.empty();
}
