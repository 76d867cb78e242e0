#pragma once

#include <Bnd_Box.hxx>
#include <NCollection_List.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include <array>
#include <string>
#include <vector>

#include "shapes/TShape.h"
#include "shapes/TViewShape.h"
#include "workpieces/paths/TGeoCurve.h"

class TBenchEntity;
class TWeldSeam;

// One CAD part in the cell: its display shape (a TViewShape tree whose
// transformation is the part's placement in the world), an alternative
// unfused display shape, three calibration points, the welds on it, the
// host's bench object and the topology caches that seam work needs.
//
// Units: model units (mm). Frames: the placement is the display shape's
// transformation; edges of the available-edge list are in world coordinates,
// the edge-face map holds the shapes as stored.
//
// Ownership: the manager owns workpieces; a workpiece lists its welds and the
// bench object without owning them, and shares its display shapes by handle.
class TWorkpiece : public TShape {
public:
    using EdgeFaceMap = TViewShape::EdgeFaceMap;

    // A new identifier, an empty name, no display shape.
    TWorkpiece();
    ~TWorkpiece();
    // Member-wise: the copy lists the same welds (and shares the display
    // shapes and the bench object).
    TWorkpiece(const TWorkpiece& other);
    TWorkpiece& operator=(const TWorkpiece& other);

    // Slot 2: { the display shape } (empty while it has none).
    std::vector<opencascade::handle<TViewShape>> Shapes() override;
    // Slot 4: the workpiece record: "uuid", "selected", "Trsf" (local
    // placement), "type" ("step") and "data" (display-shape tree).
    void ToJson(Json::Value& json) override;
    // Slot 5: reads a workpiece record. The loaded placement becomes the
    // initial placement. False, with a message naming the record's id and the
    // workpiece unchanged, when "data" gives no display shape.
    bool FromJson(const Json::Value& json) override;

    // ---- Display shapes ----
    // Sets the display shape (selection of the whole shape, mode 0).
    void SetViewShape(opencascade::handle<TViewShape> shape);
    opencascade::handle<TViewShape> GetViewShape() const { return viewShape; }
    void SetUnFusedViewShape(const opencascade::handle<TViewShape>& shape) { unFusedViewShape = shape; }
    opencascade::handle<TViewShape> GetUnFusedViewShape() const { return unFusedViewShape; }
    // Swaps the display shape and the unfused one, carrying placement, initial
    // placement and colour over, and rebuilds the edge-face map. False, with
    // nothing changed, when the workpiece has welds or either shape is null.
    bool ChangedViewShapeModel();

    // ---- Host data ----
    void setCaliPnts(std::array<gp_Pnt, 3>& points) { caliPnts = points; }
    std::array<gp_Pnt, 3> getCaliPnts() const { return caliPnts; }
    void setWorkbench(TBenchEntity* bench) { benchEntity = bench; }
    TBenchEntity* workbench() const { return benchEntity; }

    // ---- Topology caches ----
    // Rebuilds the edge-face map from the display shape.
    void setEdgeFaceMap();
    // The available edges from the edge-face map as it stands.
    void setAvlEdgeList();
    int getAvlEdgeCount() const { return avlEdges.Size(); }
    NCollection_List<TopoDS_Shape> getAvlEdges() const { return avlEdges; }
    // The faces the map holds for the edge (same underlying edge and
    // location); empty when the edge is not a key.
    NCollection_List<TopoDS_Shape> getEdgeFaceList(const TopoDS_Edge& edge) const;
    const EdgeFaceMap& getEdgeFaceMap() const { return edgeFaceMap; }

    // ---- Placement ----
    // Moves the display shape and the display of every weld by T (world
    // coordinates); nothing within 1e-7 of identity. Nobody is notified. A
    // display move only: the weld groups keep the placement they record, so
    // the next load or group switch puts the workpiece back. To move it in
    // the project (saved, with its welds bound after a load), use
    // TWorkpiecesManager::moveWorkpiece.
    void transformBy(gp_Trsf T);
    // Sets the display shape's placement; the welds stay, nobody is notified.
    void setLocTransformation(gp_Trsf trsf);
    // The placement (identity without a display shape).
    gp_Trsf getTransformation() const;
    // The placement recorded as initial (at load, or when the manager switches
    // weld groups).
    gp_Trsf getInitTrsf() const;
    // Kept for hosts; the initial placement is recorded by the display shape.
    void setInitTrsf(gp_Trsf trsf);
    // Moves the workpiece back to its initial placement.
    void resetPos();

    // ---- Welds (not owned) ----
    void addWeld(TWeldSeam* weld);
    bool checkWeld(TWeldSeam* weld) const;
    // Removes the first occurrence; the weld is not deleted. A weld that is
    // destroyed leaves the list by itself (TWorkpiecesManager.h gives the
    // road to delete one weld).
    void deleteWeld(TWeldSeam* weld);
    // A copy of the list: add welds with addWeld.
    std::vector<TWeldSeam*> getWeldList() const { return welds; }
    // Appends the faces next to edge (as the display shape's leaf stores it) to
    // the faces of the weld's effective path, each where it stands in the
    // world: its own location within the part, then the absolute placement of
    // the leaf that holds it (the workpiece's placement for a single shape; a
    // placed child of a group, as an assembly gives, by its own placement).
    // Prints "No Face Match Weld!" (no line end) and adds nothing when the map
    // holds no face for the edge or no leaf holds it.
    void addWeldFace(TopoDS_Edge& edge, TWeldSeam* weld);
    // Concave edges of the workpiece whose curve looks like the weld's seam
    // (length within 10, at least 30, same shape within 1.0 and 1 degree),
    // each turned the seam's way, in edge order. The workpiece is unchanged.
    std::vector<TGeoCurve> getSimilarWeldCurves(TWeldSeam* weld);

    // World-aligned box of the workpiece (empty without a display shape).
    Bnd_Box getBBX() const;

    // ---- OBJ export of the triangulation (the workpiece as it stands at
    // identity placement; faces at their located place) ----
    // Without the faces that look straight down (within 1 degree).
    // False, with a message naming the file, when nothing could be written;
    // the placement is restored on every exit.
    bool ExportObjWorkpieceModel(std::string path);
    // Every face.
    bool ExportWholeObjWorkpieceModel(std::string path);

private:
    // A weld that is destroyed leaves the list by itself.
    friend class TWeldSeam;
    void forgetWeld(TWeldSeam* weld);
    // The welds learn whether this workpiece lists them.
    void listWelds();
    void unlistWelds();

    bool exportObj(const std::string& path, bool skipUnderside);

    std::array<gp_Pnt, 3> caliPnts;
    opencascade::handle<TViewShape> viewShape;
    opencascade::handle<TViewShape> unFusedViewShape;
    std::vector<TWeldSeam*> welds;
    TBenchEntity* benchEntity = nullptr;
    NCollection_List<TopoDS_Shape> avlEdges;
    EdgeFaceMap edgeFaceMap;
};
