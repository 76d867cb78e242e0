#pragma once

#include <AIS_TextLabel.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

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

// The unit direction of travel at the start (atStart) or the end of `curve`
// run over [first, last]: its tangent there or, where the curve comes to rest
// at that end (a null first derivative, as at the doubled end pole of an
// exported B-spline arc), the direction of its first derivative that is not
// null, turned the way the curve runs. False when the curve does not move
// there (a derivative is null when it would move less than the kernel's
// confusion distance over the whole range).
bool endDirection(
    const opencascade::handle<Geom_Curve>& curve, double first, double last, bool atStart, gp_Vec& direction);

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
// The end cap is the start cap turned as the seam turns from its start to its
// end (through the seam's middle when the two end directions are opposite,
// as on a half circle). Throws std::out_of_range("invalid vector subscript")
// when the probe lies wholly in the material, the kernel's construction error
// when the seam does not move at an end; a failed sweep passes to the caller.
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
