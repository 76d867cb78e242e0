#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Circ.hxx>

// Where a probe circle around a seam leaves the material: the free side of
// the seam.
namespace ProbeArc {

// A stretch [from, to] of a circle's parameter (radians from the circle's
// X direction, turning about its axis), from < to <= from + 2 pi.
struct Arc {
    double from;
    double to;
    double span() const { return to - from; }
    bool whole() const;
};

// The longest stretch of `circle` that lies outside the solids of `material`
// (faces and shells that bound no solid leave it free), the stretches on
// either side of the circle's parameter origin joined into one. Of several,
// only those that open onto the circle's centre count (not the free space
// behind plates thinner than the radius) while any does. The whole
// circle when the material does not reach it. Throws std::out_of_range
// ("invalid vector subscript") when all of it lies in the material.
Arc outside(const gp_Circ& circle, const TopoDS_Shape& material);

} // namespace ProbeArc
