#pragma once

#include <BRepExtrema_TriangleSet.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Probing a seam with circles: the parameters of every probe, the filter
// that keeps a probe to the faces it can reach, the section points of a
// probe at a seam point and the weld-vector pair among them. Internal to the
// shape layer and the libraries built on it (the section queries, the
// available edges, pose generation). Lengths in model units, angles in
// degrees; curves, faces and triangles in one frame (the world).
namespace korvel::SeamProbe {

// Radius of the probe circle about a seam point, in the plane normal to the
// seam's tangent there.
constexpr double kRadius = 5.0;
// Seen from the seam point, a pair of section points enclosing this much or
// more is no corner (the points lie on one flat face) ...
constexpr double kMaxPairDegrees = 171.0;
// ... nor is a pair enclosing less than this.
constexpr double kMinPairDegrees = 22.5;
// A pair within this of a right angle is taken at once.
constexpr double kRightAngleWindowDegrees = 5.0;
// Reach of the free-space ray along a pair's bisector.
constexpr double kRayReach = 100.0;
// A search edge is refused when a face normal lies within this of the
// opposite of a search direction.
constexpr double kNormalWindowDegrees = 9.0;
// An edge is available for welding when its faces meet at more than the
// first and less than the second angle and it is longer than kMinLength.
constexpr double kAvailableMinDegrees = 70.0;
constexpr double kAvailableMaxDegrees = 110.0;
constexpr double kAvailableMinLength = 5.0;
// Pose generation: the torch direction turns at most this much from one
// sample to the next, beyond the turn of the seam itself ...
constexpr double kMaxTurnDegrees = 22.5;
// ... the seam ends where the bisector lies this close to a face (the two
// faces close up) ...
constexpr double kClosingDegrees = 22.5;
// ... and two section points whose faces' inward normals meet within this
// in front of both lie on the two sides of an outer edge.
constexpr double kFrontDegrees = 5.0;
// Its fallback into the seam's own faces: a seam point lies on a face no
// farther than this from it ...
constexpr double kOnFaceTolerance = 1e-2;
// ... and the torch can come along a direction to the seam point when the
// point this far back lies outside the material.
constexpr double kOpenSideStep = 1.0;

constexpr double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// Whether an edge whose faces meet at `dihedralDegrees` and of `length` is
// available; NaN is not.
bool isAvailableEdge(double dihedralDegrees, double length);

// Faces with their bounding boxes. A face whose box misses the box of a
// probe circle cannot meet the circle, so sectioning only the faces in reach
// gives the points, in the same order, of sectioning every face.
class FaceReach {
public:
    FaceReach() = default;
    explicit FaceReach(std::vector<TopoDS_Shape> faces);

    const std::vector<TopoDS_Shape>& faces() const { return all; }
    // The faces whose boxes meet `box`, in face order, with their boxes: the
    // filter for probes that all lie in `box`.
    FaceReach within(const Bnd_Box& box) const;
    // Positions (in faces()) of the faces whose boxes meet `box`, ascending.
    std::vector<int> near(const Bnd_Box& box) const;
    // Face k as a probe within `box` meets it: without the holes whose boxes
    // miss `box` (a plate carrying many parts has a hole in its face for
    // each), which neither hold a point of the probe nor cross it.
    TopoDS_Shape faceWithin(int k, const Bnd_Box& box) const;

private:
    // The wires of a face with holes, as the face stores them, each hole
    // with its box where the face holds it.
    struct Wires {
        TopoDS_Shape outer;
        std::vector<std::pair<TopoDS_Shape, Bnd_Box>> holes;
    };
    // Null for a face without holes.
    static std::shared_ptr<const Wires> wiresOf(const TopoDS_Shape& face);
    std::vector<TopoDS_Shape> all;
    std::vector<Bnd_Box> boxes;
    // Null for a face without holes.
    std::vector<std::shared_ptr<const Wires>> wires;
};

// The distinct faces of the placed leaf shapes, in the order the display
// shape's getAllFace lists them.
std::vector<TopoDS_Shape> facesOf(const std::vector<TopoDS_Shape>& leaves);

// What the probes of one display shape keep between calls, each part with
// the placed leaf shapes (getShapes(true)) it was built from: it serves
// while the leaves are the same shapes at the same places (and, for the
// triangles, with the same meshes), and is rebuilt otherwise. Shapes changed
// in place (the same kernel shape edited) are not noticed.
struct ShapeCache {
    std::vector<TopoDS_Shape> faceLeaves;
    FaceReach faces;
    bool hasFaces = false;
    // The display shape's triangle set was built from these; it is to be
    // checked against them before its next use.
    std::vector<TopoDS_Shape> triangleLeaves;
    std::vector<const void*> meshes;
    bool trianglesToCheck = false;
};
// Whether the two lists hold the same shapes, at the same places and in the
// same orientations.
bool sameShapes(const std::vector<TopoDS_Shape>& a, const std::vector<TopoDS_Shape>& b);
// The triangulation of each face (null for a face without one).
std::vector<const void*> meshesOf(const std::vector<TopoDS_Shape>& faces);
// Whether meshes == meshesOf(faces).
bool sameMeshes(const std::vector<TopoDS_Shape>& faces, const std::vector<const void*>& meshes);

// The box that holds every probe circle about the curve's points over its
// range. The curve must have a finite range.
Bnd_Box probedBox(const opencascade::handle<Geom_Curve>& curve);

// The probe circle about `point`, normal to `tangent` (any length but zero).
TopoDS_Edge circleAt(const gp_Pnt& point, const gp_Vec& tangent);

// Vertex points where the circle crosses the face, in explorer order. A
// failed section prints "error at checkWireSection", an invalid one "no
// Section. Adjacent face error or edge error. " (each with a line end);
// both give nothing.
std::vector<gp_Pnt> sectionWithFace(const TopoDS_Shape& circle, const TopoDS_Shape& face);
// The same for each face in turn, with one section object; faceIndices gets
// each point's position in `faces`.
std::vector<gp_Pnt> sectionWithFaces(
    const TopoDS_Shape& circle, const std::vector<TopoDS_Shape>& faces, std::vector<int>& faceIndices);

// The faces in reach that the circle crosses, each sectioned alone, in face
// order, with their section points in that order; faceIndices gives each
// point's position in `faces`. The points are those sectionAt gives for
// these faces at the same circle.
struct Crossings {
    std::vector<TopoDS_Shape> faces;
    std::vector<gp_Pnt> points;
    std::vector<int> faceIndices;
};
Crossings facesMet(const FaceReach& reach, const TopoDS_Edge& circle);

// The section points of the probe circle about the seam point (point,
// tangent) with the faces in reach, as sectionWithFaces gives them for every
// face of `reach`: faceIndices are positions in reach.faces().
std::vector<gp_Pnt> sectionAt(
    const FaceReach& reach, const gp_Pnt& point, const gp_Vec& tangent, std::vector<int>& faceIndices);
// The same at the curve's parameter u.
std::vector<gp_Pnt> sectionAt(
    const FaceReach& reach, const opencascade::handle<Geom_Curve>& curve, double u, std::vector<int>& faceIndices);

// The pair of section points around `point` whose bisector leads into free
// space among `triangles` (built wound outward, as BVH_Ray builds them):
// pairs enclosing kMaxPairDegrees or more or less than kMinPairDegrees are
// skipped, as are pairs whose bisector ray is blocked within kRayReach; the
// first pair within kRightAngleWindowDegrees of a right angle ends the scan
// of its first point, else the smallest angle wins. True with first <
// second, or false with both 0 when no pair passes.
bool weldVectorPair(BRepExtrema_TriangleSet& triangles, const gp_Pnt& point, const std::vector<gp_Pnt>& points,
    int& first, int& second);

} // namespace korvel::SeamProbe
