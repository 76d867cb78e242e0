#pragma once

#include <Geom_Curve.hxx>
#include <NCollection_List.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

// Edges and curves at seams: trimmed seam edges, edge lengths, the angle
// between the two faces of an edge and the probe circle around a curve.
namespace ShapeHandle {

// An edge over [u1, u2] of a copy of `curve` (the parameters are sorted, and
// clamped to a bounded curve's range); its 3D curve is a bounded trimmed
// curve, so the caller's curve object is never shared or changed. When the
// two parameters coincide nothing is trimmed: the edge spans the whole copy.
// `tol` is the tolerance of the new edge and its vertices.
TopoDS_Edge getTrimedCurve(const opencascade::handle<Geom_Curve>& curve, double u1, double u2, double tol);

// Arc length of an edge (0 for a degenerated edge). Raises
// Standard_TypeMismatch when the shape is not an edge.
double getLength(const TopoDS_Shape& edge);

// Angle in radians, in [0, pi], between the first two faces of `faces` at
// the middle of `edge`: pi minus the angle between their outward normals, so
// a box edge gives pi/2 and a flat continuation pi. The same value is given
// for a convex edge and for a concave corner of the same opening. NaN when
// there are fewer than two faces or a normal cannot be evaluated there.
// `shape` is the shape the edge and faces belong to.
double getDihedralAngle(
    const TopoDS_Edge& edge, const NCollection_List<TopoDS_Shape>& faces, const TopoDS_Shape& shape);

// Closed circular edge of `radius` centred on the curve's point at `u`, in
// the plane normal to the curve's tangent there. A zero first derivative
// raises the kernel's construction error.
TopoDS_Edge makeProbeCircle(const opencascade::handle<Geom_Curve>& curve, double u, double radius);
// The same circle about `centre`, in the plane normal to `tangent` (any
// length but zero).
TopoDS_Edge makeProbeCircle(const gp_Pnt& centre, const gp_Vec& tangent, double radius);

} // namespace ShapeHandle
