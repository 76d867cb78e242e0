#pragma once

#include <NCollection_IndexedMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <functional>
#include <vector>

#include "bravix/BVH_Ray.h"
#include "shapes/TViewShape.h"

class TGeoCurve;
class TWeldPointData;
class TWeldSeam;
class TWorkpiece;
class TWorkpiecesManager;

// An edge of an analysed shape with the faces its midpoint lies on, in
// face-map order: a candidate seam of the extraction.
struct EdgeFacePair {
    TopoDS_Edge edge;
    std::vector<TopoDS_Face> faces;
};

// Finds the weld seams of a workpiece without the user picking edges, and
// prepares the end records (corner flags, search curves) of seams.
//
// Units and frames: model units (mm) and radians. Face and edge maps come
// from TViewShape::getAllFace / getAllEdges, in world coordinates. A seam's
// geometry is in the frame of its `init_trsf`; the workpiece is compared
// with it after moving the workpiece's current geometry into that frame.
//
// Stateless: any instance serves, and copies do nothing.
class TShapeAnalysis {
public:
    using ShapeMap = NCollection_IndexedMap<TopoDS_Shape, TopTools_ShapeMapHasher>;

    TShapeAnalysis() = default;
    TShapeAnalysis(const TShapeAnalysis&) = default;
    TShapeAnalysis& operator=(const TShapeAnalysis&) { return *this; }
    TShapeAnalysis& operator=(TShapeAnalysis&&) { return *this; }

    // ---- Seam extraction ----
    // Turns every inside corner of `shape` into new seams of `workpiece`. A
    // candidate is an edge at least 20 long whose midpoint lies within 0.1 of
    // the surfaces of two or more nearby faces, with a free direction from
    // which a torch reaches it; it is split where it turns along the
    // workpiece's own Y axis (a closed edge into pieces running from turn to
    // turn, a piece shorter than 20 joined to its neighbour). A piece becomes
    // a seam only where the shape's concavity test (IsConcaveEdgeABS,
    // sampled along the piece) finds an inside corner, and only once: a piece
    // whose ends and middle lie within 1e-6 of an earlier one's is the same
    // seam. The solids of `shape` may be separate and touch (plates before
    // welding): where one's edge lies on another's face the corner they form
    // is found as on the fused solid, and the material of every solid blocks
    // the probes. Which seams are found does not depend on where the
    // workpiece stands.
    // Each seam is bound to the workpiece, gets its weld path and poses,
    // end records with corner flags and work lengths, is listed by the
    // workpiece and by the manager's current weld group, and gets its bead.
    // `shape` serves to find the candidates only (the workpiece's display
    // shape or its unfused one); paths, probes and placement use the
    // workpiece's display shape. Seams are owned by the model (the manager's
    // delete operations). Edges whose direction is degenerate, that have no
    // 3D curve or whose set-up fails are skipped. With a null argument or no
    // current weld group nothing is created. Calling it twice adds the seams
    // twice.
    void extractWelds(opencascade::handle<TViewShape> shape, TWorkpiece* workpiece, TWorkpiecesManager* manager);

    // The direction from the open side into the edge: the first candidate of
    // the faces at the edge's middle for which probe segments behind the
    // edge (0.5 to 50 against the direction) at its middle and both ends
    // meet no face of `faceMap` and start outside the material (judged from
    // the faces near the probe: the map holds no solids). On a curved edge
    // the direction at each end is the candidate there nearest to the
    // middle one carried along the edge. False, with `bisector` unchanged,
    // when none is free or the edge has no tangent at its middle.
    bool getBisector(ShapeMap& faceMap, TopoDS_Edge& edge, std::vector<TopoDS_Face>& faces, gp_Vec& bisector);
    // Appends every face of `faceMap` whose unbounded surface passes within
    // 0.1 of the edge's midpoint; true when `faces` is non-empty afterwards.
    bool getAdjacentFaces(ShapeMap& faceMap, TopoDS_Edge& edge, std::vector<TopoDS_Face>& faces);

    // ---- End records and search curves ----
    // Replaces the seam's start and end records by new ones at the ends of its
    // weld curve (deleting the old ones). With poses, an end whose ray probe
    // (along the seam's tangent there, from 5 inside the seam to 5 beyond its
    // end, 2 back along the tool axis of the end pose) meets the workpiece or
    // starts in it is a corner (-1), else free (0). A seam whose ends
    // coincide raises Standard_ConstructionError.
    void InitCornerParam(TWeldSeam* seam, TWorkpiece* workpiece);
    // Replaces both end records and fills their search curves: curves of the
    // workpiece meeting the seam end, trimmed to start there and lead away;
    // an end with curves is a cross-search corner. Nothing changes for a
    // seam without poses. The seam's two faces come from its path, or when
    // the path has none (an extracted or reloaded seam), from the
    // workpiece's edge-face map; with fewer than two, std::out_of_range
    // ("invalid vector subscript") is thrown and nothing has changed.
    void setWeldSearchParam(TWeldSeam* seam, TWorkpiece* workpiece);
    // For every seam of the current weld group that belongs to `workpiece`
    // and has end records: appends the workpiece edges (40 long or more)
    // meeting each end, turned to start there, to that end's search curves
    // and sets its cross-search flag; corner types stay. A second call
    // appends again. Nothing without a current group.
    void setWeldSearchParam(TWorkpiecesManager* manager, TWorkpiece* workpiece);
    // Sorts the edges of `edgeMap` that touch the seam edge's first end
    // (within 2.0) into `startEdges` and those touching its last end into
    // `endEdges` (appending); edges joining both ends, closed edges and the
    // seam's own edge (recognised by its geometry) are left out. True when
    // either list is non-empty. `faceMap` is not used.
    bool getAdjacentEdges(ShapeMap& edgeMap, ShapeMap& faceMap, TopoDS_Edge& seamEdge,
        std::vector<TopoDS_Edge>& startEdges, std::vector<TopoDS_Edge>& endEdges);

private:
    bool isPointOnFace(gp_Pnt point, TopoDS_Face face);
    bool isLineIntersectWithFace(ShapeMap& faceMap, gp_Pnt p1, gp_Pnt p2);
    // Trims the curve to start at the projection of `point` and leave it on
    // the side of `direction` (on the only side there is where the curve
    // ends at the projection); unchanged when that cannot be done.
    void SerchCurveTrimmed(const gp_Pnt& point, const gp_Vec& direction, TGeoCurve& curve);

    // What the search of one seam's ends shares: the seam edge, the tool
    // direction t0 (against the tool axis of the first pose), the workpiece's
    // display shape with the move from the seam's frame to the world, and the
    // normals of the seam's two faces (seam frame).
    struct SearchContext;
    // The concave neighbours of one seam end (40 long or more, not parallel to
    // the seam or to each other), appended to its curves.
    void appendSearchEdges(const SearchContext& context, const std::vector<TopoDS_Edge>& edges, TWeldPointData& end);
    // The neighbours of one seam end 40 long or more, appended to its curves.
    void appendLongCurves(const std::vector<TopoDS_Edge>& edges, TWeldPointData& end, const TWeldPointData& other);
    void collectSearchCurves(const SearchContext& context, TWeldPointData& end, const TWeldPointData& other,
        const std::vector<TopoDS_Face>& faces, bool twoCurves);
    // The end records of InitCornerParam; the ray test over the workpiece
    // (seam frame) is asked for only when the seam has poses.
    void initCornerRecords(TWeldSeam* seam, const std::function<const BVH_Ray&()>& workpieceRay);
    static TopoDS_Compound workpieceCompound(TWorkpiece* workpiece);
    // One seam piece of a candidate, set up and added to the model; `ray`
    // covers the workpiece where it stands. False when its set-up failed and
    // nothing was added.
    bool createSeam(const TopoDS_Edge& piece, const EdgeFacePair& candidate, const gp_Vec& bisector,
        TWorkpiece* workpiece, TWorkpiecesManager* manager, const BVH_Ray& ray);
};
