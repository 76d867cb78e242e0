#pragma once

#include <AIS_TextLabel.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <string>

#include "shapes/SeamProbe.h"
#include "shapes/TViewShape.h"

class TWeldSeam;
class TWorkPath;

// Bead solids and labels of welds, shared by the weld display and the passes
// of a multi-pass weld. Lengths in model units.
namespace WeldDisplay {

// Probe circle that finds the free side of the seam, and the cross-section of
// the bead laid there.
struct Radii {
    double probe;
    double bead;
};
// The bead of a weld and the beads of its passes.
inline constexpr Radii kWeldRadii {korvel::SeamProbe::kRadius, 3.0};
inline constexpr Radii kPassRadii {3.0, 2.0};

// Where the seam's geometry stands in the world: its data is in the frame of
// the workpiece placement `init_trsf` it was made at, so this is the
// workpiece's current placement times init_trsf^-1 (identity without a
// workpiece).
gp_Trsf seamToWorld(const TWeldSeam& seam);

// The compound {start cap, pipe, end cap} swept along `seam` from its start
// to its end (in the edge's orientation). The probe circle of radius
// radii.probe, centred one unit along the seam from its start and normal to
// the seam there, is cut by `material` (given in the frame of `seam`); the
// part outside the material gives the free angle. The cross-section is the
// sector of radius radii.bead around the seam start covering that angle, or
// the full disk when the material does not reach the probe.
// Throws std::out_of_range("invalid vector subscript") when the probe lies
// wholly in the material; kernel construction errors (a zero seam tangent, a
// failed sweep) pass to the caller.
TopoDS_Compound sweep(const TopoDS_Edge& seam, const TopoDS_Shape& material, Radii radii);

// The bead display of one path of the seam: the sweep along the path's
// working curve against the seam's workpiece, placed where the seam is in the
// world (seamToWorld). Null when the seam has no workpiece with a display
// shape; failures of sweep pass to the caller.
opencascade::handle<TViewShape> bead(const TWeldSeam& seam, TWorkPath& path, Radii radii);

// A weld label: the GBK text converted to Unicode, drawn in the weld label
// colour and the font "SimHei" at `position`, opaque, at constant size on
// screen, in the on-screen overlay layer (-4), in display mode 0.
opencascade::handle<AIS_TextLabel> label(const std::string& gbkText, const gp_Pnt& position);

// Moves a label by T (world coordinates), redrawing it when it is displayed.
void moveLabel(const opencascade::handle<AIS_TextLabel>& label, const gp_Trsf& T);

} // namespace WeldDisplay
