#include "bravix/ShapeHandleSeams.h"

#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>
#include <optional>

namespace ShapeHandle {

std::vector<std::pair<gp_Pnt, gp_Vec>> discreteCurves(
    const opencascade::handle<Geom_Curve>& curve, double step, double first, double last)
{
    std::vector<std::pair<gp_Pnt, gp_Vec>> samples;
    if (curve.IsNull() || !(step > 0.0) || !(first <= last))
        return samples;
    GeomAdaptor_Curve adaptor(curve, first, last);
    GCPnts_UniformAbscissa abscissa(adaptor, step);
    if (!abscissa.IsDone())
        return samples;
    samples.reserve(abscissa.NbPoints());
    for (int i = 1; i <= abscissa.NbPoints(); ++i) {
        gp_Pnt p;
        gp_Vec d1;
        curve->D1(abscissa.Parameter(i), p, d1);
        samples.emplace_back(p, d1);
    }
    return samples;
}

namespace {

// Where the surface point at (u, v) lies under the face's own trimming.
TopAbs_State stateOn(FaceProbe& face, double u, double v, double tol)
{
    return face.state(gp_Pnt2d(u, v), tol);
}

// An explorer on `face` with the gap check tolerance, skipping the wires and
// edges the probing segment cannot meet.
std::unique_ptr<BRepClass_FaceExplorer> explorerOn(const TopoDS_Face& face)
{
    auto explorer = std::make_unique<BRepClass_FaceExplorer>(face);
    explorer->SetMaxTolerance(kGapCheckTol);
    explorer->SetUseBndBox(true);
    return explorer;
}

// The face's surface, orientation and location bounded by the one wire.
TopoDS_Face faceOfWire(const TopoDS_Face& face, const TopoDS_Shape& wire)
{
    TopoDS_Face single = TopoDS::Face(face.EmptyCopied());
    BRep_Builder().Add(single, wire);
    return single;
}

// The unit directions that lead from the seam point P into the face,
// perpendicular to the unit tangent t: one where the face ends at the seam,
// two (opposite) where it runs on across the seam, as a plate does under a
// part standing on it; none when the face does not touch P.
std::vector<gp_Vec> inFaceDirections(
    const TopoDS_Face& face, FaceProbe& explorer, const gp_Vec& t, const gp_Pnt& P, double touchTol)
{
    opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return {};
    GeomAPI_ProjectPointOnSurf onSurface(P, surface);
    if (!onSurface.IsDone() || onSurface.NbPoints() == 0 || onSurface.LowerDistance() > touchTol)
        return {};
    double u = 0.0, v = 0.0;
    onSurface.LowerDistanceParameters(u, v);
    const TopAbs_State atP = stateOn(explorer, u, v, touchTol);
    if (atP != TopAbs_IN && atP != TopAbs_ON)
        return {};
    GeomLProp_SLProps props(surface, u, v, 1, Precision::Confusion());
    if (!props.IsNormalDefined())
        return {};
    gp_Vec across = gp_Vec(props.Normal()).Crossed(t);
    if (across.Magnitude() < Precision::Confusion())
        return {}; // the seam runs along the normal: no in-face side
    across.Normalize();
    // Step a little off the seam on either side and keep the sides that lie
    // on the face; a side on the face's boundary (the seam line of a periodic
    // face) counts when neither side lies inside.
    const double probe = 0.05;
    std::vector<gp_Vec> inside;
    std::optional<gp_Vec> onBoundary;
    for (double sign : {1.0, -1.0}) {
        GeomAPI_ProjectPointOnSurf offSeam(P.Translated(sign * probe * across), surface);
        if (!offSeam.IsDone() || offSeam.NbPoints() == 0)
            continue;
        double ou = 0.0, ov = 0.0;
        offSeam.LowerDistanceParameters(ou, ov);
        const TopAbs_State state = stateOn(explorer, ou, ov, Precision::Confusion());
        if (state == TopAbs_IN)
            inside.push_back(sign * across);
        else if (state == TopAbs_ON && !onBoundary)
            onBoundary = sign * across;
    }
    if (inside.empty() && onBoundary)
        inside.push_back(*onBoundary);
    return inside;
}

} // namespace

FaceProbe::FaceProbe(const TopoDS_Face& face)
{
    const TopoDS_Wire outerWire = BRepTools::OuterWire(face);
    std::vector<TopoDS_Shape> inner;
    TopoDS_Shape outerShape;
    // The face's wires placed and oriented as the face holds them: adding one
    // to an empty copy of the face takes the face's location and orientation
    // off again, so each face of one wire lies where the face lies.
    for (TopoDS_Iterator wire(face); wire.More(); wire.Next()) {
        if (wire.Value().ShapeType() != TopAbs_WIRE)
            continue;
        if (outerShape.IsNull() && !outerWire.IsNull() && wire.Value().TShape() == outerWire.TShape())
            outerShape = wire.Value();
        else
            inner.push_back(wire.Value());
    }
    if (outerShape.IsNull() || inner.empty()) {
        outer = explorerOn(face);
        return;
    }
    outer = explorerOn(faceOfWire(face, outerShape));
    for (const TopoDS_Shape& wire : inner) {
        Hole hole;
        hole.explorer = explorerOn(faceOfWire(face, wire));
        BRepTools::AddUVBounds(face, TopoDS::Wire(wire), hole.box);
        holes.push_back(std::move(hole));
    }
}

TopAbs_State FaceProbe::state(const gp_Pnt2d& p, double tol)
{
    const TopAbs_State inOuter = BRepClass_FaceClassifier(*outer, p, tol).State();
    if (inOuter == TopAbs_OUT)
        return inOuter;
    bool on = inOuter == TopAbs_ON;
    Bnd_Box2d near;
    near.Add(p);
    near.Enlarge(kHoleMargin + tol);
    for (Hole& hole : holes) {
        if (hole.box.IsOut(near))
            continue;
        // A face of the hole's wire alone has the hole as its outside.
        const TopAbs_State inHole = BRepClass_FaceClassifier(*hole.explorer, p, tol).State();
        if (inHole == TopAbs_OUT)
            return inHole;
        on = on || inHole == TopAbs_ON;
    }
    return on ? TopAbs_ON : inOuter;
}

std::unique_ptr<FaceProbe> faceExplorer(const TopoDS_Face& face)
{
    return std::make_unique<FaceProbe>(face);
}

std::vector<gp_Vec> getBisector(
    const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P, std::vector<TopoDS_Face> faces)
{
    std::vector<std::unique_ptr<FaceProbe>> kept;
    std::vector<FaceProbe*> explorers;
    for (const TopoDS_Face& face : faces) {
        kept.push_back(face.IsNull() ? nullptr : faceExplorer(face));
        explorers.push_back(kept.back().get());
    }
    return getBisector(edge, T, P, faces, explorers);
}

std::vector<gp_Vec> getBisector(const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P,
    const std::vector<TopoDS_Face>& faces, const std::vector<FaceProbe*>& explorers)
{
    std::vector<gp_Vec> candidates;
    if (T.Magnitude() < Precision::Confusion())
        return candidates;
    const gp_Vec t = T.Normalized();
    const double touchTol = 1e-3 + (edge.IsNull() ? 0.0 : BRep_Tool::Tolerance(edge));
    std::vector<gp_Vec> sides;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        if (faces[k].IsNull())
            continue;
        const std::vector<gp_Vec> faceSides = inFaceDirections(faces[k], *explorers[k], t, P, touchTol);
        sides.insert(sides.end(), faceSides.begin(), faceSides.end());
    }
    for (size_t i = 0; i < sides.size(); ++i) {
        for (size_t j = i + 1; j < sides.size(); ++j) {
            // Faces that continue each other, or lie on each other (touching
            // solids), make no corner.
            gp_Vec sum = sides[i] + sides[j];
            if (sum.Magnitude() < 1e-6 || (sides[i] - sides[j]).Magnitude() < 1e-6)
                continue;
            candidates.push_back(-sum.Normalized());
        }
    }
    return candidates;
}

} // namespace ShapeHandle
