#pragma once

#include <BRepGProp_Face.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <Bnd_Box.hxx>
#include <NCollection_IndexedMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "bravix/ShapeHandleSeams.h"

// Geometry behind seam extraction and seam-end search: the probe parameters,
// face and material tests culled by bounding box, and edge helpers.
namespace SeamProbe {

// ---- Probe parameters (model units, radians) ----
// Shortest edge taken as a seam candidate (this length passes).
inline constexpr double MinSeamLength = 20.0;
// A point closer than this to a face's unbounded surface lies on the face.
inline constexpr double OnFaceTol = 0.1;
// The free-space probe behind a seam runs from this near distance to the far
// one against the candidate direction.
inline constexpr double ProbeNear = 0.5;
inline constexpr double ProbeFar = 50.0;
// Tangent tolerance at an edge's middle.
inline constexpr double TangentTol = 1e-7;
// Tolerance of trimmed seam edges and of trimmed search curves.
inline constexpr double TrimTol = 1e-6;
// Work length at a cornered seam end: a tenth of the seam, at most this.
inline constexpr double CornerWorkLenMax = 10.0;
// Corner ray: starts this far inside the seam and this far back along the
// tool axis, and is this long.
inline constexpr double CornerRayInside = 5.0;
inline constexpr double CornerRayBack = 2.0;
inline constexpr double CornerRayLength = 10.0;
// An edge end this close to a seam end touches it.
inline constexpr double EndTouchTol = 2.0;
// Shortest workpiece edge used as a search curve (this length passes).
inline constexpr double MinSearchCurveLength = 40.0;
// Sampling step of curve lengths.
inline constexpr double LengthStep = 0.1;
// Two straight edges within this angle are parallel.
inline constexpr double ParallelTol = M_PI / 10.0;
// Two search curves this close are the same curve.
inline constexpr double SameCurveTol = 1.0;
// A search curve ending this close to the seam end is taken at once.
inline constexpr double EndAcceptTol = 1.0;
// A search curve leading within this angle of the seam's tangent runs along it.
inline constexpr double AlongSeamAngle = M_PI / 4.0;
// Two seam pieces whose ends and middles lie this close are one seam.
inline constexpr double SameSeamTol = 1e-6;
// A workpiece edge within this distance of the seam's points is the seam's own.
inline constexpr double OwnEdgeTol = 0.1;

using ShapeMap = NCollection_IndexedMap<TopoDS_Shape, TopTools_ShapeMapHasher>;

// Whether the unbounded surface of the face passes within OnFaceTol of p.
bool pointOnSurface(const gp_Pnt& p, const TopoDS_Face& face);
// Whether the straight edge crosses the face (an edge lying in the face's
// plane does not).
bool edgeCrossesFace(const TopoDS_Edge& segment, const TopoDS_Face& face);

// The faces of a face map with their boxes, for repeated probes: every
// query tests only the faces whose boxes reach the probe. The material is
// that of the solids given, or with none, judged from the faces alone.
class ProbeScene {
public:
    explicit ProbeScene(const ShapeMap& faceMap, const std::vector<TopoDS_Shape>& solids = {});

    // The faces, in map order, whose unbounded surface passes within
    // OnFaceTol of p, among those whose box reaches p.
    std::vector<TopoDS_Face> facesAt(const gp_Pnt& p) const;
    // Whether the segment from `nearPoint` to `farPoint` meets a face or
    // starts inside the material.
    bool segmentBlocked(const gp_Pnt& nearPoint, const gp_Pnt& farPoint) const;
    // Whether p lies inside one of the solids: behind the nearest of its
    // faces within 1.0 that p lies over (against their outward normals).
    // Without solids all the faces bound one material. Meant for points near
    // the surface, such as probe starts beside an edge; a point over no face
    // near it counts as outside.
    bool insideMaterial(const gp_Pnt& p) const;
    // The point classification explorer of each face (ShapeHandle::
    // faceExplorer), kept for the scene's faces and new for any other.
    std::vector<std::shared_ptr<ShapeHandle::FaceProbe>> explorersOf(const std::vector<TopoDS_Face>& faces) const;

private:
    struct Boxed {
        TopoDS_Shape shape;
        Bnd_Box box;
        // The position of the solid the face bounds, -1 for none.
        int solid;
        // The face's boundary classifier, built on first use.
        mutable std::shared_ptr<BRepTopAdaptor_FClass2d> classifier;
        BRepTopAdaptor_FClass2d& boundary(const TopoDS_Face& face) const;
        // The face's point classification explorer, built on first use.
        mutable std::shared_ptr<ShapeHandle::FaceProbe> explorer;
        // The face's surface normals, built on first use.
        mutable std::shared_ptr<BRepGProp_Face> normals;
        const BRepGProp_Face& surface(const TopoDS_Face& face) const;
    };
    std::vector<Boxed> faces;
    // The faces' positions in `faces` (one more than the position).
    ShapeMap positions;
    // Whether the material is that of solids (or of all the faces).
    bool hasSolids;
};

// The pieces of an edge split where its coordinate along `axis` turns
// (parameters where its derivative along the axis changes sign). A closed
// edge on a periodic curve is cut at its turns only, a piece running on over
// the closing point; a closed edge with fewer than two turns is cut in two.
// No piece is closed. A straight edge is its own piece.
std::vector<TopoDS_Edge> splitAtTurns(const TopoDS_Edge& edge, const gp_Dir& axis);
// The end points of an edge in its orientation: two for an open edge, one
// for a closed edge, none without vertices.
std::vector<gp_Pnt> endPoints(const TopoDS_Edge& edge);
// Both edges straight and their directions within tol of each other (either
// sense).
bool isParallelLine(const TopoDS_Edge& a, const TopoDS_Edge& b, double tol);
// Distance from p to the edge over its range (ends included); infinite for
// an edge without 3D curve.
double distanceToEdge(const gp_Pnt& p, const TopoDS_Edge& edge);
// Whether every point lies within tol of the edge.
bool edgeHolds(const TopoDS_Edge& edge, const std::vector<gp_Pnt>& points, double tol);
// The ends and the middle (by length) of an edge.
std::vector<gp_Pnt> samplePoints(const TopoDS_Edge& edge);
// Whether the two edges are one curve: their ends (either way round) and
// their middles within tol of each other.
bool sameCurve(const TopoDS_Edge& a, const TopoDS_Edge& b, double tol);
// Whether the two edges run over each other (one holds the other's ends and
// middle): a workpiece edge under a seam edge, or a piece of it.
bool sameGeometry(const TopoDS_Edge& a, const TopoDS_Edge& b);
// The edges of `face` within EndTouchTol of p, nearest first, except the ones
// running over `seamEdge`.
std::vector<TopoDS_Edge> nearestEdges(const gp_Pnt& p, const TopoDS_Face& face, const TopoDS_Edge& seamEdge);

} // namespace SeamProbe
