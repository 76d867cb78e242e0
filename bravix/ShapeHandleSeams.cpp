#include "bravix/ShapeHandleSeams.h"

#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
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
TopAbs_State stateOn(BRepClass_FaceExplorer& face, double u, double v, double tol)
{
    return BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), tol).State();
}

// The unit direction that leads from the seam point P into the face,
// perpendicular to the unit tangent t; none when the face does not touch P.
std::optional<gp_Vec> inFaceDirection(
    const TopoDS_Face& face, BRepClass_FaceExplorer& explorer, const gp_Vec& t, const gp_Pnt& P, double touchTol)
{
    opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return std::nullopt;
    GeomAPI_ProjectPointOnSurf onSurface(P, surface);
    if (!onSurface.IsDone() || onSurface.NbPoints() == 0 || onSurface.LowerDistance() > touchTol)
        return std::nullopt;
    double u = 0.0, v = 0.0;
    onSurface.LowerDistanceParameters(u, v);
    const TopAbs_State atP = stateOn(explorer, u, v, touchTol);
    if (atP != TopAbs_IN && atP != TopAbs_ON)
        return std::nullopt;
    GeomLProp_SLProps props(surface, u, v, 1, Precision::Confusion());
    if (!props.IsNormalDefined())
        return std::nullopt;
    gp_Vec across = gp_Vec(props.Normal()).Crossed(t);
    if (across.Magnitude() < Precision::Confusion())
        return std::nullopt; // the seam runs along the normal: no in-face side
    across.Normalize();
    // Step a little off the seam on either side and keep the side that lies
    // on the face; a side on the face's boundary (the seam line of a periodic
    // face) counts when neither side lies inside.
    const double probe = 0.05;
    std::optional<gp_Vec> onBoundary;
    for (double sign : {1.0, -1.0}) {
        GeomAPI_ProjectPointOnSurf offSeam(P.Translated(sign * probe * across), surface);
        if (!offSeam.IsDone() || offSeam.NbPoints() == 0)
            continue;
        double ou = 0.0, ov = 0.0;
        offSeam.LowerDistanceParameters(ou, ov);
        const TopAbs_State state = stateOn(explorer, ou, ov, Precision::Confusion());
        if (state == TopAbs_IN)
            return sign * across;
        if (state == TopAbs_ON && !onBoundary)
            onBoundary = sign * across;
    }
    if (onBoundary)
        return onBoundary;
    return std::nullopt;
}

} // namespace

std::unique_ptr<BRepClass_FaceExplorer> faceExplorer(const TopoDS_Face& face)
{
    auto explorer = std::make_unique<BRepClass_FaceExplorer>(face);
    explorer->SetMaxTolerance(kGapCheckTol);
    // A face with many holes: each probe meets only the wires near it.
    explorer->SetUseBndBox(true);
    return explorer;
}

std::vector<gp_Vec> getBisector(
    const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P, std::vector<TopoDS_Face> faces)
{
    std::vector<std::unique_ptr<BRepClass_FaceExplorer>> kept;
    std::vector<BRepClass_FaceExplorer*> explorers;
    for (const TopoDS_Face& face : faces) {
        kept.push_back(face.IsNull() ? nullptr : faceExplorer(face));
        explorers.push_back(kept.back().get());
    }
    return getBisector(edge, T, P, faces, explorers);
}

std::vector<gp_Vec> getBisector(const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P,
    const std::vector<TopoDS_Face>& faces, const std::vector<BRepClass_FaceExplorer*>& explorers)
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
        if (std::optional<gp_Vec> side = inFaceDirection(faces[k], *explorers[k], t, P, touchTol))
            sides.push_back(*side);
    }
    for (size_t i = 0; i < sides.size(); ++i) {
        for (size_t j = i + 1; j < sides.size(); ++j) {
            gp_Vec sum = sides[i] + sides[j];
            if (sum.Magnitude() < 1e-6)
                continue;
            candidates.push_back(-sum.Normalized());
        }
    }
    return candidates;
}

} // namespace ShapeHandle
