#include "workpieces/model/TShapeAnalysis.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLProp_CLProps.hxx>
#include <BRep_Tool.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <memory>

#include "bravix/ShapeHandleCurves.h"
#include "bravix/ShapeHandleSeams.h"
#include "bravix/gpHandle.h"
#include "workpieces/model/SeamProbeScene.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/paths/SeamPoseSteps.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

using namespace SeamProbe;

namespace {

// The edge's 3D curve at the middle of its range; false without a curve.
bool midPoint(const TopoDS_Edge& edge, gp_Pnt& m)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return false;
    m = curve->Value(0.5 * (first + last));
    return true;
}

// Point and unit tangent of the edge at u; false where the tangent is not
// defined.
bool tangentAt(const BRepAdaptor_Curve& curve, double u, gp_Pnt& p, gp_Vec& t)
{
    BRepLProp_CLProps props(curve, u, 1, TangentTol);
    if (!props.IsTangentDefined())
        return false;
    gp_Dir dir;
    props.Tangent(dir);
    p = props.Value();
    t = gp_Vec(dir);
    return true;
}

// The candidate of the faces at p nearest in angle to `reference`.
bool directionNear(const TopoDS_Edge& edge, const BRepAdaptor_Curve& curve, double u,
    const std::vector<TopoDS_Face>& faces, const std::vector<ShapeHandle::FaceProbe*>& explorers,
    const gp_Vec& reference, gp_Pnt& p, gp_Vec& d)
{
    gp_Vec t;
    if (!tangentAt(curve, u, p, t))
        return false;
    const std::vector<gp_Vec> candidates = ShapeHandle::getBisector(edge, t, p, faces, explorers);
    if (candidates.empty())
        return false;
    d = *std::min_element(candidates.begin(), candidates.end(),
        [&](const gp_Vec& a, const gp_Vec& b) { return a.Angle(reference) < b.Angle(reference); });
    return true;
}

// The space behind `base` against d, from ProbeNear to ProbeFar, is free.
bool behindIsFree(const ProbeScene& scene, const gp_Pnt& base, const gp_Vec& d)
{
    return !scene.segmentBlocked(gpHandle::plusPt(base, -ProbeNear * d), gpHandle::plusPt(base, -ProbeFar * d));
}

// The bisector search over a probe scene (see getBisector).
bool freeDirection(
    const ProbeScene& scene, const TopoDS_Edge& edge, const std::vector<TopoDS_Face>& faces, gp_Vec& bisector)
{
    const BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    gp_Pnt m;
    gp_Vec t;
    const double middle = 0.5 * (first + last);
    if (!tangentAt(curve, middle, m, t))
        return false;
    const bool straight = curve.GetType() == GeomAbs_Line;
    double from = 0.0;
    double to = 0.0;
    // The edge's curve as placed, parameters as the adaptor's.
    const opencascade::handle<Geom_Curve> geometry = BRep_Tool::Curve(edge, from, to);
    // The faces' explorers serve every probe of this edge and the scene's
    // next edges on the same faces.
    const std::vector<std::shared_ptr<ShapeHandle::FaceProbe>> kept = scene.explorersOf(faces);
    std::vector<ShapeHandle::FaceProbe*> explorers;
    for (const std::shared_ptr<ShapeHandle::FaceProbe>& explorer : kept)
        explorers.push_back(explorer.get());
    for (const gp_Vec& d : ShapeHandle::getBisector(edge, t, m, faces, explorers)) {
        if (!behindIsFree(scene, m, d))
            continue;
        bool free = true;
        for (const double u : {first, last}) {
            // A curved edge turns: each end is probed along its own direction.
            gp_Pnt base = curve.Value(u);
            gp_Vec dEnd = d;
            if (!straight
                && !directionNear(edge, curve, u, faces, explorers,
                    workpieces::SeamPoseSteps::carriedAlong(geometry, middle, u, d), base, dEnd)) {
                free = false;
                break;
            }
            if (!behindIsFree(scene, base, dEnd)) {
                free = false;
                break;
            }
        }
        if (free) {
            bisector = d;
            return true;
        }
    }
    return false;
}

// The solids among the shapes.
std::vector<TopoDS_Shape> solidsOf(const std::vector<TopoDS_Shape>& shapes)
{
    std::vector<TopoDS_Shape> solids;
    for (const TopoDS_Shape& shape : shapes) {
        for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next())
            solids.push_back(it.Current());
    }
    return solids;
}

// Whether the shape's concavity test, sampled along the piece, finds an
// inside corner there.
bool isInsideCorner(TViewShape& shape, const TopoDS_Edge& piece)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(piece, first, last);
    return !curve.IsNull() && shape.IsConcaveEdgeABS(new Geom_TrimmedCurve(curve, first, last), false, {});
}

} // namespace

bool TShapeAnalysis::isPointOnFace(gp_Pnt point, TopoDS_Face face)
{
    return pointOnSurface(point, face);
}

bool TShapeAnalysis::isLineIntersectWithFace(ShapeMap& faceMap, gp_Pnt p1, gp_Pnt p2)
{
    const TopoDS_Edge segment = BRepBuilderAPI_MakeEdge(p1, p2).Edge();
    for (int i = 1; i <= faceMap.Extent(); ++i) {
        if (edgeCrossesFace(segment, TopoDS::Face(faceMap(i))))
            return true;
    }
    return false;
}

bool TShapeAnalysis::getAdjacentFaces(ShapeMap& faceMap, TopoDS_Edge& edge, std::vector<TopoDS_Face>& faces)
{
    gp_Pnt m;
    if (midPoint(edge, m)) {
        for (int i = 1; i <= faceMap.Extent(); ++i) {
            const TopoDS_Face face = TopoDS::Face(faceMap(i));
            if (isPointOnFace(m, face))
                faces.push_back(face);
        }
    }
    return !faces.empty();
}

bool TShapeAnalysis::getBisector(
    ShapeMap& faceMap, TopoDS_Edge& edge, std::vector<TopoDS_Face>& faces, gp_Vec& bisector)
{
    return freeDirection(ProbeScene(faceMap), edge, faces, bisector);
}

void TShapeAnalysis::extractWelds(
    opencascade::handle<TViewShape> shape, TWorkpiece* workpiece, TWorkpiecesManager* manager)
{
    if (shape.IsNull() || workpiece == nullptr || workpiece->GetViewShape().IsNull() || manager == nullptr
        || manager->CurWeldGroup() == nullptr)
        return;
    ShapeMap faceMap;
    ShapeMap edgeMap;
    shape->getAllFace(faceMap);
    shape->getAllEdges(edgeMap);
    const ProbeScene scene(faceMap, solidsOf(shape->getShapes(true)));
    // Curved edges are cut where they turn along the workpiece's own Y axis,
    // so the pieces do not depend on where the workpiece stands.
    const gp_Dir splitAxis = gp::DY().Transformed(workpiece->getTransformation());
    // Seams made here are in the frame where the workpiece stands: one ray
    // test over it serves every corner probe.
    std::unique_ptr<BVH_Ray> ray;

    std::vector<EdgeFacePair> candidates;
    for (int i = 1; i <= edgeMap.Extent(); ++i) {
        const TopoDS_Edge edge = TopoDS::Edge(edgeMap(i));
        gp_Pnt m;
        // Edges without a 3D curve (some imports) cannot carry a seam.
        if (!midPoint(edge, m) || ShapeHandle::getLength(edge) < MinSeamLength)
            continue;
        std::vector<TopoDS_Face> faces = scene.facesAt(m);
        if (faces.size() > 1)
            candidates.push_back({edge, std::move(faces)});
    }

    // A corner can come twice: files whose faces were not sewn hold each
    // edge once per face.
    std::vector<TopoDS_Edge> proposed;
    for (const EdgeFacePair& candidate : candidates) {
        gp_Vec bisector(0.0, 0.0, 0.0);
        if (!freeDirection(scene, candidate.edge, candidate.faces, bisector))
            continue;
        for (const TopoDS_Edge& piece : splitAtTurns(candidate.edge, splitAxis)) {
            // Only an inside corner is a seam, whatever the probes behind it
            // found.
            if (!isInsideCorner(*shape, piece))
                continue;
            if (std::any_of(proposed.begin(), proposed.end(),
                    [&](const TopoDS_Edge& seam) { return sameCurve(seam, piece, SameSeamTol); }))
                continue;
            // A curved piece gets the free direction of its own middle.
            gp_Vec pieceBisector = bisector;
            if (BRepAdaptor_Curve(piece).GetType() != GeomAbs_Line
                && !freeDirection(scene, piece, candidate.faces, pieceBisector))
                continue;
            if (!ray)
                ray = std::make_unique<BVH_Ray>(workpieceCompound(workpiece));
            if (createSeam(piece, candidate, pieceBisector, workpiece, manager, *ray))
                proposed.push_back(piece);
        }
    }
}

bool TShapeAnalysis::createSeam(const TopoDS_Edge& piece, const EdgeFacePair& candidate, const gp_Vec& bisector,
    TWorkpiece* workpiece, TWorkpiecesManager* manager, const BVH_Ray& ray)
{
    double first = 0.0;
    double last = 0.0;
    const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(piece, first, last);
    if (curve.IsNull())
        return false;
    const TopoDS_Edge seamEdge = ShapeHandle::getTrimedCurve(curve, first, last, TrimTol);
    const opencascade::handle<TViewShape> model = workpiece->GetViewShape();
    auto seam = std::make_unique<TWeldSeam>();
    seam->setCurrentTrsf(model->LocalTransformation());
    seam->InitWorkpiece(workpiece);
    TWeldPath* path = seam->getWeldPath();
    try {
        path->init(TGeoCurve(seamEdge), model, candidate.faces, bisector);
        path->geneWorkPtsOrg();
        initCornerRecords(seam.get(), [&]() -> const BVH_Ray& { return ray; });
    } catch (const Standard_Failure&) {
        // A piece whose set-up fails is left out; the others go on.
        return false;
    }
    seam->setWeldLength(ShapeHandle::getLength(seamEdge));
    const double cornerLen = std::min(seam->getWeldLength() / 10.0, CornerWorkLenMax);
    const double toStart = seam->getStartPointData()->cornerType != 0 ? cornerLen : path->getDistToStart();
    const double toEnd = seam->getEndPointData()->cornerType != 0 ? cornerLen : path->getDistToEnd();
    path->setWorkLen(toStart, toEnd);
    workpiece->addWeld(seam.get());
    TWeldSeam* added = seam.release();
    manager->CurWeldGroup()->AddWeld(added);
    added->geneWeldBead();
    return true;
}
