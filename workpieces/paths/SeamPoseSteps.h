#pragma once

#include <Geom_Curve.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstddef>
#include <optional>
#include <vector>

// The steps of pose generation along a seam that need no faces.
namespace workpieces::SeamPoseSteps {

// Euler angles of the tool frame at a seam point: Z along the weld direction,
// X the seam tangent made perpendicular to Z, Y = Z x X. Raises the kernel's
// null-magnitude error when the tangent is parallel to the direction.
gp_Pnt poseAngles(const gp_Vec& direction, const gp_Vec& tangent);

// The direction d turned as the seam turns from tangent `from` to tangent
// `to`: by the rotation about from x to that takes the one onto the other.
// d itself where the tangents are parallel (a straight seam) or opposite.
gp_Vec turnedWithSeam(const gp_Vec& d, const gp_Vec& from, const gp_Vec& to);

// The direction d at the curve's parameter `from` carried along the curve to
// `to`, turned with the curve in small steps (turnedWithSeam), so it keeps
// its place beside the curve however far the curve turns on the way (half a
// turn round a ring).
gp_Vec carriedAlong(const opencascade::handle<Geom_Curve>& curve, double from, double to, gp_Vec d);

// The torch direction into both of two faces that meet at a seam point,
// from their outward unit normals there: the reversed sum of the normals,
// normalised. Its dot with each normal is -(1 + nA.nB) / |nA + nB|, never
// positive, so a torch along it never comes from behind either face,
// whatever the opening between them. None when the normals are opposite
// (within 1e-6): the faces lie back to back, as the touching faces of two
// separate solids do, and frame no corner.
std::optional<gp_Vec> intoBothFaces(const gp_Vec& nA, const gp_Vec& nB);

// Whether m weld directions are enough for n samples: none, or fewer than
// half of the samples, is not.
bool enoughDirections(std::size_t m, std::size_t n);

// Evens out a run of directions: when more consecutive pairs agree (within
// 1e-4 rad) than differ, every direction becomes the middle one of those
// that agree with their successor.
void smoothDirections(std::vector<gp_Vec>& dirs);

} // namespace workpieces::SeamPoseSteps
