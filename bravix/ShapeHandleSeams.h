#pragma once

#include <BRepClass_FaceExplorer.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <memory>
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
// points from the open side into the seam. Pairs of faces that continue each
// other (opposite in-face directions) give no candidate.
std::vector<gp_Vec> getBisector(
    const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P, std::vector<TopoDS_Face> faces);
// The same with the faces' explorers (explorers[k] from faceExplorer(faces[k]),
// not null for a face that is not null), which a caller probing one face
// many times keeps between calls: a classification through a kept explorer
// is the one through a new explorer, without rebuilding the face's bounds.
std::vector<gp_Vec> getBisector(const TopoDS_Edge& edge, const gp_Vec& T, const gp_Pnt& P,
    const std::vector<TopoDS_Face>& faces, const std::vector<BRepClass_FaceExplorer*>& explorers);

// The explorer that point classification on `face` uses: gap check
// tolerance 0.1, as a classifier built on the face alone, and boxes round
// the wires and edges, so that those the probing segment cannot meet are
// skipped (the states are those of the face alone).
inline constexpr double kGapCheckTol = 0.1;
std::unique_ptr<BRepClass_FaceExplorer> faceExplorer(const TopoDS_Face& face);

} // namespace ShapeHandle
