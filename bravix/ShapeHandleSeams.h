#pragma once

#include <BRepClass_FaceExplorer.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Sampling of seam curves and weld directions from the faces at a seam.
namespace ShapeHandle {

// Points at arc-length spacing `step` over [first, last], both ends included
// (the last spacing may be shorter), each with the curve's first derivative.
// Empty for a null curve, a non-positive step or when the kernel cannot
// sample the range.
std::vector<std::pair<gp_Pnt, gp_Vec>> discreteCurves(
    const opencascade::handle<Geom_Curve>& curve, double step, double first, double last);

// Candidate weld directions at the seam point P with tangent T: for every
// pair of faces that both touch P, the unit vector opposite to the sum of
// their in-face directions (the directions that lead from the seam into each
// face, perpendicular to T). For two faces meeting at an inside corner this
// points from the open side into the seam. A face that runs on across the
// seam (a plate under a part standing on it) leads both ways. Pairs of faces
// that continue each other or lie on each other (opposite or equal in-face
// directions) give no candidate.
std::vector<gp_Vec> getBisector(
    const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P, std::vector<TopoDS_Face> faces);
class FaceProbe;
// The same with the faces' probes (probes[k] from faceExplorer(faces[k]),
// not null for a face that is not null), which a caller probing one face
// many times keeps between calls: a classification through a kept probe
// is the one through a new probe, without rebuilding the face's bounds.
std::vector<gp_Vec> getBisector(const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P,
    const std::vector<TopoDS_Face>& faces, const std::vector<FaceProbe*>& probes);

// Point classification on one face, kept between points. The states are
// those of a classifier built on the face alone (gap check tolerance 0.1),
// but a face with holes is classified against its outer wire and, each on
// its own, only the holes whose parameter box (widened by kHoleMargin, in the
// face's parameter units: mm on a plane) holds the point: a point away from a
// hole's box lies outside that hole, so the cost does not grow with the
// number of holes far from the point. The probe copies what it needs of the
// face.
inline constexpr double kGapCheckTol = 0.1;
inline constexpr double kHoleMargin = 1.0;
class FaceProbe {
public:
    explicit FaceProbe(const TopoDS_Face& face);
    // IN, ON or OUT of the surface point at parameters p, within tol.
    TopAbs_State state(const gp_Pnt2d& p, double tol);

private:
    struct Hole {
        std::unique_ptr<BRepClass_FaceExplorer> explorer;
        Bnd_Box2d box;
    };
    std::unique_ptr<BRepClass_FaceExplorer> outer;
    std::vector<Hole> holes;
};
// The probe that point classification on `face` uses.
std::unique_ptr<FaceProbe> faceExplorer(const TopoDS_Face& face);

// A face's wires as the face stores them (without its own orientation and
// location): its outer wire (null when it has none) and its holes.
struct FaceWires {
    TopoDS_Shape outer;
    std::vector<TopoDS_Shape> holes;
};
FaceWires wiresOf(const TopoDS_Face& face);
// The face's surface, orientation and location bounded by some of its own
// wires (as wiresOf gives them): it lies where the face lies.
TopoDS_Face faceOfWires(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& wires);

// The outward unit normal of the face (its orientation and placement
// respected) at the point P, when P lies on the face within `tol` (model
// units): no farther than tol from its surface and inside or on its
// boundary, as `probe` (from faceExplorer(face)) classifies it. None when P
// lies off the face or the surface has no normal there.
std::optional<gp_Vec> normalOnFace(const TopoDS_Face& face, FaceProbe& probe, const gp_Pnt& P, double tol);

} // namespace ShapeHandle
