#pragma once

#include <SelectMgr_EntityOwner.hxx>
#include <TopoDS_Edge.hxx>

#include <vector>

#include "workpieces/paths/TGeoCurve.h"

// Seam curves from the host's picks, and joining of curves.
namespace GeoCurveUtils {

// The curve of a picked edge, placed where the view shows it. Raises
// Standard_TypeMismatch when the owner is not a shape owner ("StdSelect_BRepOwner")
// or its shape is not an edge ("TopoDS::Edge").
TGeoCurve detect_owner_to_curve(opencascade::handle<SelectMgr_EntityOwner> owner);

// Joins the curves, in list order, into one B-spline edge. False, with `out`
// unchanged, when the list is empty or a curve does not touch the chain.
bool combineEdge(std::vector<TGeoCurve> curves, TopoDS_Edge& out);

} // namespace GeoCurveUtils
