#pragma once

#include <AIS_ColoredShape.hxx>
#include <BRepExtrema_TriangleSet.hxx>
#include <Geom_Curve.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <NCollection_IndexedMap.hxx>
#include <NCollection_List.hxx>
#include <Quantity_Color.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <map>
#include <memory>
#include <vector>

#include "bravix/TUuid.h"

class TCollisionBox;
enum TopBoxType : int;
namespace korvel::SeamProbe {
class FaceReach;
struct ShapeCache;
} // namespace korvel::SeamProbe

// Display shape of the model: a leaf presents one CAD shape, a group has a
// null CAD shape and carries child display shapes in the kernel's child list.
// Setters that act on appearance or selection recurse into a group's
// display-shape children (children of other kinds are skipped).
//
// No type descriptor of its own: children are recognised as
// AIS_ColoredShape and then cast to TViewShape.
class TViewShape : public AIS_ColoredShape {
public:
    using ShapeMap = NCollection_IndexedMap<TopoDS_Shape, TopTools_ShapeMapHasher>;
    // Edge -> faces containing it, keyed by edge (shape and location; the
    // orientation is ignored), in the coordinates the CAD shape is stored in.
    using EdgeFaceMap
        = NCollection_IndexedDataMap<TopoDS_Shape, NCollection_List<TopoDS_Shape>, TopTools_ShapeMapHasher>;

    TViewShape(const TopoDS_Shape& shape = TopoDS_Shape(), TUuid id = TUuid::createUuid());
    ~TViewShape() override;

    // ---- Identity and tree ----
    TUuid getId() const { return id; }
    void setId(TUuid value) { id = value; }
    int childCount() const;
    // This shape when id is its own, else the first match among the
    // display-shape children, depth first; null when none matches.
    opencascade::handle<TViewShape> getChildById(TUuid value);
    // Applies f(TViewShape&) to every display-shape child, in child-list
    // order; children of other kinds are skipped.
    template <class F>
    void forEachChild(F&& f);

    // ---- Placement ----
    // transformBy moves the shape by T given in world coordinates, whatever
    // the placement of its parents.
    void transformBy(gp_Trsf T);
    void translate_continue(gp_Pnt from, gp_Pnt to);
    void rotate_continue(gp_Ax1 axis, double angle);
    // Bakes the current placement and then G into the CAD geometry of every
    // leaf; each leaf is left at an absolute placement of identity.
    void transformByGTrsf(gp_GTrsf G);
    void updateInitState();
    gp_Trsf getInitTrsf() const { return initTrsf; }

    // ---- View requests (the view's observer reads them) ----
    bool IsVisible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    bool NeedClear() const { return needClear; }
    void SetNeedClear(bool value) { needClear = value; }
    int DisplayMode() const { return displayMode; }
    void SetDispalyMode(int mode) { displayMode = mode; }
    int SelectionMode() const { return selectionMode; }
    // Sets the mode on this shape and on every descendant display shape.
    void SetSelectionMode(int mode);

    // ---- Appearance (on a group these act on the leaves only) ----
    Quantity_Color getColor() const;
    void setFaceColor(Quantity_Color color);
    void SetAllTransparency(double transparency);
    // Draws the boundaries of every face in the given colour. Every face needs
    // a custom aspect already; otherwise Standard_NoSuchObject is raised.
    void setBoundaryColor(Quantity_Color color);
    // Selection and hover highlight styles of this shape (not its children).
    void SetHighLightColor(Quantity_Color selected, Quantity_Color hover);

    // ---- CAD content ----
    // The CAD shapes of the leaves: with flag, each placed by its leaf's
    // absolute placement (world coordinates), else as stored. Faces and
    // edges are always in world coordinates.
    std::vector<TopoDS_Shape> getShapes(bool flag);
    void getAllFace(ShapeMap& faces);
    void getAllEdges(ShapeMap& edges);
    TopoDS_Shape GetEntityShape() const { return entityShape; }
    void SetEntityShape(TopoDS_Shape shape) { entityShape = shape; }

    // ---- Edge-face topology (TViewShapeTopology.cpp) ----
    // These read the CAD shapes of the leaves only; a group's own shape takes
    // no part.
    //
    // Adds every edge of every leaf with its faces (each face once, in
    // exploration order; an edge bounding no face gets an empty list). Never
    // clears the map, so a second call changes nothing. A leaf whose mapping
    // fails prints "Exception catched by TViewShape::setEdgeFaceMap(...)".
    void setEdgeFaceMap(EdgeFaceMap& map);
    // The edges whose first two faces meet at more than 70 and less than 110
    // degrees and that are longer than 5.0, each moved by its leaf's
    // placement; leaf by leaf in child order, depth first. An edge missing
    // from the map ends its leaf's list there and prints
    // "Exception catched by TViewShape::getAvlEdge(...)".
    NCollection_List<TopoDS_Shape> getAvlEdge(const EdgeFaceMap& map);
    // The faces of an edge as the CAD shape stores it, placed where they are
    // in the world (the face's own location, then its leaf's placement). The
    // first leaf in child order that has the edge answers; empty when none.
    std::vector<TopoDS_Shape> GetAdjacentFaceFaromTopoDSEdge(TopoDS_Edge edge);
    // Fills curveFaceCache once, with the edges of this shape's CAD shape and
    // of its descendants' (breadth first).
    void UpdateAdjacentFace();

    // ---- Seam sections (TViewShapeSections.cpp) ----
    // Curves are in world coordinates, as are the faces and triangles of this
    // shape that the queries use. The probe circle at u has radius 5.0, its
    // centre on the curve and its plane normal to the curve's tangent.
    //
    // The queries that take a curve need a bounded seam curve (a trimmed
    // curve, TGeoCurve::getCurve()): the raw curve of an edge, a line of
    // infinite range, finds nothing. They look at every face (and, for the
    // free-space test, every triangle) of all the leaves of the shape they
    // are asked on and at nothing else: ask the whole assembly, not one of its
    // solids, for a seam between two parts.
    // The faces with their boxes, and the triangles, are kept between calls
    // while the leaves, their placements and meshes stay the same.
    //
    // The points where the circle edge crosses the face. A failed section
    // prints "error at checkWireSection", an invalid one "no Section. Adjacent
    // face error or edge error. " (each with a line end); both give nothing.
    static std::vector<gp_Pnt> GetCircleAndOneFaceSection(const TopoDS_Shape& circle, TopoDS_Shape face);
    // The same for each face in turn; faceIndices gets, for each point, the
    // position of its face in `faces`.
    static std::vector<gp_Pnt> GetCircleAndFaceSection(
        const TopoDS_Shape& circle, const std::vector<TopoDS_Shape>& faces, std::vector<int>& faceIndices);
    // Faces of this shape met by the probe circle at the curve's middle.
    std::vector<TopoDS_Shape> GetAdjacentFace(opencascade::handle<Geom_Curve> curve);
    // Faces met by probe circles from the first parameter on, every `step`
    // (a fraction of the range, in (1e-5, 0.5]), in first-met order. Empty
    // for a step out of range or a curve without a finite range.
    std::vector<TopoDS_Shape> GetAllAdjacentFace(const opencascade::handle<Geom_Curve>& curve, double step);
    // Copies the cached triangles of this shape (world coordinates) into
    // `triangles`, building the cache first when it is empty. The copy shares
    // the cache's tree, as the kernel's triangle sets do when copied.
    void Triangle(BRepExtrema_TriangleSet& triangles);
    // Puts the triangle cache out of date: the next query rebuilds it from
    // the leaves as they are then. (The set is kept when the leaves, their
    // placements and their meshes are unchanged: a rebuild would give the
    // same triangles.)
    void ClearTriangle();
    // Chooses the pair of section points around `point` whose bisector leads
    // into free space: true with first < second, or false with both 0 when no
    // pair passes; false with the indices untouched when the shape has no
    // triangles.
    bool GetWeldVectorFromSectionPoints(
        const gp_Pnt& point, const std::vector<gp_Pnt>& points, int& first, int& second);
    // The faces of the weld-vector pair at the curve's middle (possibly one
    // face twice), or nothing.
    std::vector<TopoDS_Shape> GetAdjacentValidFace(opencascade::handle<Geom_Curve> curve);
    // The concave-edge tests. Concavity sampled from the middle toward the
    // start: true once two samples give a weld-vector pair. `strict` asks for a length of at least
    // 40 and, with exactly two directions, rejects faces whose normal lies
    // within 9 degrees of the opposite of either direction.
    bool IsConcaveEdgeABS(opencascade::handle<Geom_Curve> curve, bool strict, std::vector<gp_Vec> directions);
    // True when GetAdjacentValidFace finds a pair at the curve's middle.
    bool IsConcaveEdge(opencascade::handle<Geom_Curve> curve);
    // IsConcaveEdgeABS(curve, true, directions).
    bool IsValidSerchEdge(opencascade::handle<Geom_Curve> curve, std::vector<gp_Vec> directions);

    // ---- Collision ----
    // Collision proxy of this shape (shapes/TCollisionBox.h), made on demand.
    // The shape owns every proxy it has held: a replaced proxy stays valid
    // until the shape is destroyed.
    //
    // Makes a proxy of the given kind unless one exists (which then stays,
    // whatever its kind); true in every case.
    bool CreateCollisionBox(TopBoxType type);
    // The proxy, made as TopBox_MergedShape when missing; an existing one is
    // first moved to this shape's current absolute placement.
    TCollisionBox* GetCollisionBox();
    // The proxy as it is; when missing, null with existingOnly, else a new
    // TopBox_MergedShape proxy.
    TCollisionBox* GetBVHCollisionBox(bool existingOnly);
    // Makes `box` this shape's proxy and takes ownership of it (null leaves
    // the shape without proxy). A proxy belongs to one display shape.
    void SetBVHCollisionBox(TCollisionBox* box);
    // Box count of a TopBox_MeshOBBs proxy (300 by default).
    int GetCollisionBoxSize() const { return collisionBoxSize; }
    void SetCollisionBoxSize(int size) { collisionBoxSize = size; }
    // Whether the shape takes part in collision checks (a flag for the host:
    // nothing in these libraries reads it).
    bool NeedCollision() const { return needCollision; }
    void SetCollision(bool value) { needCollision = value; }

protected:
    int selectionMode = -1;
    int displayMode = 1;
    TCollisionBox* collisionBox = nullptr;
    bool visible = true;
    bool needClear = false;
    TUuid id;
    gp_Trsf initTrsf;
    TopoDS_Shape entityShape;
    bool needCollision = true;
    // Edge curve -> faces adjacent to that edge, keyed by curve address.
    std::map<opencascade::handle<Geom_Curve>, NCollection_List<TopoDS_Shape>> curveFaceCache;
    int collisionBoxSize = 300;
    // Cached triangles of the shape for ray tests.
    BRepExtrema_TriangleSet triangleSet;

private:
    struct CollisionBoxDeleter {
        void operator()(TCollisionBox* box) const;
    };
    // Every proxy this shape has held, freed with it.
    std::vector<std::unique_ptr<TCollisionBox, CollisionBoxDeleter>> ownedCollisionBoxes;

    // The cached triangle set, built when empty or out of date; its tree is
    // built as well so that copies share it.
    BRepExtrema_TriangleSet& builtTriangles();
    // The faces of the leaves with their boxes, kept while the leaves are
    // unchanged.
    const korvel::SeamProbe::FaceReach& probeFaces();
    korvel::SeamProbe::ShapeCache& probeCache();
    // The faces and boxes the probes keep between calls, and what the
    // triangle set was built from.
    std::shared_ptr<korvel::SeamProbe::ShapeCache> probeCacheData;
};

template <class F>
void TViewShape::forEachChild(F&& f)
{
    for (const opencascade::handle<PrsMgr_PresentableObject>& child : Children()) {
        if (child.IsNull() || !child->IsKind(STANDARD_TYPE(AIS_ColoredShape)))
            continue;
        if (auto* shape = dynamic_cast<TViewShape*>(child.get()))
            f(*shape);
    }
}
