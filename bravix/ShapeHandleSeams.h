#pragma once

#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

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

} // namespace ShapeHandle
