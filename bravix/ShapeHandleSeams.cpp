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
#include <TopLoc_Location.hxx>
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

// The point of the face's (placed) surface nearest to P, with the surface
// normal there (as the surface's parameters orient it, not the face).
struct SurfacePoint {
    opencascade::handle<Geom_Surface> surface;
    double u = 0.0, v = 0.0;
    gp_Dir normal;
};

// That point when P lies on the face within tol: no farther than tol from the
// surface and inside or on the face's boundary; none otherwise, or where the
// surface has no normal.
std::optional<SurfacePoint> pointOnFace(const TopoDS_Face& face, FaceProbe& explorer, const gp_Pnt& P, double tol)
{
    SurfacePoint on;
    on.surface = BRep_Tool::Surface(face);
    if (on.surface.IsNull())
        return std::nullopt;
    GeomAPI_ProjectPointOnSurf onSurface(P, on.surface);
    if (!onSurface.IsDone() || onSurface.NbPoints() == 0 || onSurface.LowerDistance() > tol)
        return std::nullopt;
    onSurface.LowerDistanceParameters(on.u, on.v);
    const TopAbs_State atP = stateOn(explorer, on.u, on.v, tol);
    if (atP != TopAbs_IN && atP != TopAbs_ON)
        return std::nullopt;
    GeomLProp_SLProps props(on.surface, on.u, on.v, 1, Precision::Confusion());
    if (!props.IsNormalDefined())
        return std::nullopt;
    on.normal = props.Normal();
    return on;
}

// The unit directions that lead from the seam point P into the face,
// perpendicular to the unit tangent t: one where the face ends at the seam,
// two (opposite) where it runs on across the seam, as a plate does under a
// part standing on it; none when the face does not touch P.
std::vector<gp_Vec> inFaceDirections(
    const TopoDS_Face& face, FaceProbe& explorer, const gp_Vec& t, const gp_Pnt& P, double touchTol)
{
    const std::optional<SurfacePoint> on = pointOnFace(face, explorer, P, touchTol);
    if (!on)
        return {};
    const opencascade::handle<Geom_Surface>& surface = on->surface;
    gp_Vec across = gp_Vec(on->normal).Crossed(t);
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
    const FaceWires wires = wiresOf(face);
    if (wires.outer.IsNull() || wires.holes.empty()) {
        outer = explorerOn(face);
        return;
    }
    outer = explorerOn(faceOfWires(face, {wires.outer}));
    for (const TopoDS_Shape& wire : wires.holes) {
        Hole hole;
        const TopoDS_Face holeFace = faceOfWires(face, {wire});
        hole.explorer = explorerOn(holeFace);
        // Bounds of the wire as the face holds it (placed with the face).
        BRepTools::AddUVBounds(holeFace, hole.box);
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

FaceWires wiresOf(const TopoDS_Face& face)
{
    const TopoDS_Wire outerWire = BRepTools::OuterWire(face);
    FaceWires wires;
    for (TopoDS_Iterator wire(face, false, false); wire.More(); wire.Next()) {
        if (wire.Value().ShapeType() != TopAbs_WIRE)
            continue;
        if (wires.outer.IsNull() && !outerWire.IsNull() && wire.Value().TShape() == outerWire.TShape())
            wires.outer = wire.Value();
        else
            wires.holes.push_back(wire.Value());
    }
    return wires;
}

TopoDS_Face faceOfWires(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& wires)
{
    // The builder turns and moves what it adds into the frame of the face it
    // adds to: the wires go in while the new face is forward and unplaced.
    TopoDS_Face bounded = TopoDS::Face(face.EmptyCopied());
    bounded.Orientation(TopAbs_FORWARD);
    bounded.Location(TopLoc_Location());
    BRep_Builder builder;
    for (const TopoDS_Shape& wire : wires)
        builder.Add(bounded, wire);
    bounded.Orientation(face.Orientation());
    bounded.Location(face.Location());
    return bounded;
}

std::optional<gp_Vec> normalOnFace(const TopoDS_Face& face, FaceProbe& probe, const gp_Pnt& P, double tol)
{
    const std::optional<SurfacePoint> on = pointOnFace(face, probe, P, tol);
    if (!on)
        return std::nullopt;
    gp_Vec normal(on->normal);
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return normal;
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
