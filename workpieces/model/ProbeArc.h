#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Circ.hxx>

#include <memory>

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

// A material to probe, with what the probes keep between circles: the
// boxes of its faces and solids, and the face intersectors and solid
// classifiers, each built on first use. Probing many circles against one
// Material gives what probing each against the shape itself gives, at the
// cost of the faces near each circle only. Copies share what is kept; not
// for use by two threads at once.
class Material {
public:
    explicit Material(const TopoDS_Shape& material);

    struct Data;
    Data& data() const { return *kept; }

private:
    std::shared_ptr<Data> kept;
};

// The longest stretch of `circle` that lies outside the solids of `material`
// (faces and shells that bound no solid leave it free), the stretches on
// either side of the circle's parameter origin joined into one. Of several,
// only those that open onto the circle's centre count (not the free space
// behind plates thinner than the radius) while any does. The whole
// circle when the material does not reach it. Throws std::out_of_range
// ("invalid vector subscript") when all of it lies in the material.
Arc outside(const gp_Circ& circle, const TopoDS_Shape& material);
// The same against a kept material.
Arc outside(const gp_Circ& circle, const Material& material);

} // namespace ProbeArc
