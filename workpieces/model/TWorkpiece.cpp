/*
 * Keeps a part's display shape, the links between the part and its welds, and the edge caches, and
 * answers geometry questions from them. The placement lives in the display shape, so without one
 * the placement getters give identity and the geometry queries come back empty. Changes to the
 * weld list are paired with listedBy or unlistedBy on the weld, except in forgetWeld. The
 * edge-face map has to be built with setEdgeFaceMap before setAvlEdgeList, getEdgeFaceList and
 * addWeldFace, which read it as it stands. Export gathers the face triangulations at identity
 * placement and joins them into one mesh.
 */
#include "workpieces/model/TWorkpiece.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

#include "bravix/DataHandle.h"
#include "bravix/Mesh.h"
#include "bravix/RecordMembers.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/ShapeHandleModel.h"
#include "bravix/gpHandle.h"
#include "shapes/LeafFaces.h"
#include "shapes/TViewShapeUtils.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/TWeldPath.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Puts a display shape back at its placement on every exit.
class PlacementRestorer {
public:
    // The placement is read here, so the restorer has to be built before the placement is changed.
    // The handle it keeps holds the shape alive until the destructor has run.
    explicit PlacementRestorer(const opencascade::handle<TViewShape>& shape)
        : shape(shape), placement(shape->LocalTransformation())
    {
    }
    ~PlacementRestorer() { shape->SetLocalTransformation(placement); }
    // Not copyable: a copy would write the saved placement a second time when it goes out of
    // scope.
    PlacementRestorer(const PlacementRestorer&) = delete;
    PlacementRestorer& operator=(const PlacementRestorer&) = delete;

private:
    opencascade::handle<TViewShape> shape;
    gp_Trsf placement;
};

// Whether the face looks straight down, within one degree.
bool facesDown(const TopoDS_Face& face)
{
    const gp_Trsf normal = gpHandle::CalculateFaceNormalTrsf(face);
    // The third column of the rotation part is the direction of the frame's z axis, taken here as
    // the face normal.
    const gp_Vec z(normal.Value(1, 3), normal.Value(2, 3), normal.Value(3, 3));
    // gp_Vec::Angle raises an exception for a vector of no length, so such a face counts as not
    // facing down.
    if (z.Magnitude() < gp::Resolution())
        return false;
    // Angle gives radians from 0 to pi, turned into degrees here. A normal tilted 0.5 degrees from
    // straight down passes, one tilted 2 degrees does not, and a face looking up gives 180.
    return z.Angle(gp_Vec(0.0, 0.0, -1.0)) * 180.0 / kPi <= 1.0;
}

// The face's triangulation with its nodes where the located face lies.
opencascade::handle<Poly_Triangulation> placedTriangulation(const TopoDS_Face& face)
{
    TopLoc_Location location;
    const opencascade::handle<Poly_Triangulation> stored = BRep_Tool::Triangulation(face, location);
    // A face without a mesh gives null, which the caller has to check. With an identity location
    // the stored object itself is returned, so the result must be treated as read-only.
    if (stored.IsNull() || location.IsIdentity())
        return stored;
    // The stored triangulation is shared by every face built on the same underlying shape, so the
    // nodes are moved in a deep copy. Moving them in place would shift the part's own mesh.
    opencascade::handle<Poly_Triangulation> placed = new Poly_Triangulation(stored);
    const gp_Trsf trsf = location.Transformation();
    // Poly_Triangulation numbers its nodes from 1 to NbNodes inclusive.
    for (int i = 1; i <= placed->NbNodes(); ++i)
        placed->SetNode(i, placed->Node(i).Transformed(trsf));
    return placed;
}

} // namespace

TWorkpiece::TWorkpiece() = default;

TWorkpiece::~TWorkpiece()
{
    // The welds are not owned and may outlive the workpiece, so they are told that it no longer
    // lists them.
    unlistWelds();
}

TWorkpiece::TWorkpiece(const TWorkpiece& other)
    : TShape(other), caliPnts(other.caliPnts), viewShape(other.viewShape), unFusedViewShape(other.unFusedViewShape),
      welds(other.welds), benchEntity(other.benchEntity), avlEdges(other.avlEdges), edgeFaceMap(other.edgeFaceMap)
{
    listWelds();
}

TWorkpiece& TWorkpiece::operator=(const TWorkpiece& other)
{
    if (this != &other) {
        // The old welds must be released while the list still names them; after the assignment
        // below they could not be reached any more.
        unlistWelds();
        TShape::operator=(other);
        caliPnts = other.caliPnts;
        viewShape = other.viewShape;
        unFusedViewShape = other.unFusedViewShape;
        welds = other.welds;
        benchEntity = other.benchEntity;
        avlEdges = other.avlEdges;
        edgeFaceMap = other.edgeFaceMap;
        listWelds();
    }
    return *this;
}

void TWorkpiece::listWelds()
{
    // Runs once per entry, so a weld that stands in the list twice is told twice. Null entries are
    // possible because addWeld stores what it is given.
    for (TWeldSeam* weld : welds) {
        if (weld != nullptr)
            weld->listedBy(this);
    }
}

void TWorkpiece::unlistWelds()
{
    for (TWeldSeam* weld : welds) {
        if (weld != nullptr)
            weld->unlistedBy(this);
    }
}

void TWorkpiece::forgetWeld(TWeldSeam* weld)
{
    // Removes every occurrence and makes no call back to the weld, unlike deleteWeld, which takes
    // out one entry and then informs the weld.
    welds.erase(std::remove(welds.begin(), welds.end(), weld), welds.end());
}

std::vector<opencascade::handle<TViewShape>> TWorkpiece::Shapes()
{
    if (viewShape.IsNull())
        return {};
    return {viewShape};
}

void TWorkpiece::ToJson(Json::Value& json)
{
    TShape::ToJson(json);
    json["Trsf"] = DataHandle::TrsfToJsonArr(viewShape.IsNull() ? gp_Trsf() : viewShape->LocalTransformation());
    json["type"] = "step";
    json["data"] = TViewShapeUtils::exportToJson(viewShape, true);
    json["uuid"] = uuid.to_string();
}

bool TWorkpiece::FromJson(const Json::Value& json)
{
    // The identifier is read before the shape so that the failure message can name the record. A
    // value that is not a JSON object is never indexed by key.
    const std::string id = json.isObject() ? bravix::RecordMembers::OrDefault::text(json["uuid"]) : std::string();
    const opencascade::handle<TViewShape> loaded
        = json.isObject() ? TViewShapeUtils::LoadFromJson(json["data"]) : opencascade::handle<TViewShape>();
    if (loaded.IsNull()) {
        std::cout << ModelTexts::WorkpieceShapeUnreadable << id << std::endl;
        return false;
    }
    // The member is replaced only once loading has succeeded, which keeps the earlier shape and
    // identifier after a failure.
    viewShape = loaded;
    viewShape->SetSelectionMode(0);
    gp_Trsf placement;
    DataHandle::JsonArrToTrsf(json["Trsf"], placement);
    viewShape->SetLocalTransformation(placement);
    // Has to follow the placement set above, because it records the current placement as the
    // initial one that resetPos returns to.
    viewShape->updateInitState();
    uuid = TUuid::fromStr(id);
    return true;
}

void TWorkpiece::SetViewShape(opencascade::handle<TViewShape> shape)
{
    // Neither edge cache is rebuilt here. After a change of shape, call setEdgeFaceMap and then
    // setAvlEdgeList before using them.
    viewShape = shape;
    if (!viewShape.IsNull())
        viewShape->SetSelectionMode(0);
}

bool TWorkpiece::ChangedViewShapeModel()
{
    // Welds refer to the geometry of the shape on display, so a part that has any is not swapped.
    if (!welds.empty() || viewShape.IsNull() || unFusedViewShape.IsNull())
        return false;
    viewShape->SetVisible(false);
    // The initial placement comes along, so that resetPos returns to it.
    unFusedViewShape->SetLocalTransformation(viewShape->getInitTrsf());
    unFusedViewShape->updateInitState();
    // The current placement is set only after the initial one has been recorded; in the other
    // order the swap would make the current placement the initial one.
    unFusedViewShape->SetLocalTransformation(viewShape->Transformation());
    unFusedViewShape->setFaceColor(viewShape->getColor());
    unFusedViewShape->SetSelectionMode(0);
    // Update runs once while Shapes() still gives the old, now hidden shape, and again after the
    // swap, when it gives the new one.
    Update();
    std::swap(viewShape, unFusedViewShape);
    viewShape->SetVisible(true);
    Update();
    // The map's keys are edges of the old shape, so it is rebuilt. The list of available edges is
    // not, and stays as it was until setAvlEdgeList is called.
    setEdgeFaceMap();
    return true;
}

void TWorkpiece::setEdgeFaceMap()
{
    edgeFaceMap.Clear();
    if (!viewShape.IsNull())
        viewShape->setEdgeFaceMap(edgeFaceMap);
}

void TWorkpiece::setAvlEdgeList()
{
    avlEdges = viewShape.IsNull() ? NCollection_List<TopoDS_Shape>() : viewShape->getAvlEdge(edgeFaceMap);
}

NCollection_List<TopoDS_Shape> TWorkpiece::getEdgeFaceList(const TopoDS_Edge& edge) const
{
    // Seek returns a null pointer for an edge that is not a key, instead of raising an exception
    // as a direct lookup would.
    const NCollection_List<TopoDS_Shape>* faces = edgeFaceMap.Seek(edge);
    return faces != nullptr ? *faces : NCollection_List<TopoDS_Shape>();
}

void TWorkpiece::transformBy(gp_Trsf T)
{
    if (viewShape.IsNull() || gpHandle::sameTrsf(T, gp_Trsf(), 1e-7))
        return;
    viewShape->transformBy(T);
    for (TWeldSeam* weld : welds)
        weld->transformedBy(T);
}

void TWorkpiece::setLocTransformation(gp_Trsf trsf)
{
    if (!viewShape.IsNull())
        viewShape->SetLocalTransformation(trsf);
}

gp_Trsf TWorkpiece::getTransformation() const
{
    return viewShape.IsNull() ? gp_Trsf() : viewShape->Transformation();
}

gp_Trsf TWorkpiece::getInitTrsf() const
{
    return viewShape.IsNull() ? gp_Trsf() : viewShape->getInitTrsf();
}

void TWorkpiece::setInitTrsf(gp_Trsf) { }

void TWorkpiece::resetPos()
{
    // The step that leads from the current placement to the initial one: initial times the inverse
    // of current. With the initial placement at x = 100 and the current one at x = 250, it is a
    // shift of -150. A part already in place gives identity, which transformBy ignores.
    transformBy(getInitTrsf() * getTransformation().Inverted());
}

bool TWorkpiece::checkWeld(TWeldSeam* weld) const
{
    return std::find(welds.begin(), welds.end(), weld) != welds.end();
}

void TWorkpiece::addWeld(TWeldSeam* weld)
{
    welds.push_back(weld);
    if (weld != nullptr)
        weld->listedBy(this);
}

void TWorkpiece::deleteWeld(TWeldSeam* weld)
{
    const auto found = std::find(welds.begin(), welds.end(), weld);
    if (found == welds.end())
        return;
    // Only one entry goes. A weld listed twice is still listed after the first call, so it is told
    // only when its last entry has gone.
    welds.erase(found);
    if (!checkWeld(weld))
        weld->unlistedBy(this);
}

void TWorkpiece::addWeldFace(TopoDS_Edge& edge, TWeldSeam* weld)
{
    // Each face where it stands in the world: its own location within the
    // part, then the placement of the leaf that holds it.
    const std::vector<TopoDS_Shape> faces = viewShape.IsNull()
        ? std::vector<TopoDS_Shape>()
        : korvel::LeafFaces::facesOfEdge(*viewShape, edge, edgeFaceMap);
    // Checked before the weld, so the message appears for an unmatched edge even when there is no
    // weld or path to fill.
    if (faces.empty()) {
        std::cout << ModelTexts::NoFaceMatchWeld;
        return;
    }
    TWeldPath* path = weld != nullptr ? weld->getWeldPath() : nullptr;
    if (path == nullptr)
        return;
    for (const TopoDS_Shape& face : faces)
        path->getAdjFaces().push_back(TopoDS::Face(face));
}

std::vector<TGeoCurve> TWorkpiece::getSimilarWeldCurves(TWeldSeam* weld)
{
    std::vector<TGeoCurve> similar;
    TWeldPath* path = weld != nullptr ? weld->getWeldPath() : nullptr;
    if (path == nullptr || viewShape.IsNull() || path->getOriCurve().getCurve().IsNull())
        return similar;
    // Works on a copy of the path's original curve, so the comparison leaves the weld untouched.
    const TGeoCurve reference = path->getOriCurve().copy();
    const double length = reference.getLength(0.1);
    TViewShape::ShapeMap edges;
    viewShape->getAllEdges(edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const double edgeLength = ShapeHandle::getLength(edges(i));
        // A cheap length test ahead of the curve comparison. A seam of 100 lets edges from 90 to
        // 110 through; a seam of 35 lets through 30 to 45, because the lower limit of 30 applies
        // as well.
        if (std::abs(length - edgeLength) > 10.0 || edgeLength < 30.0)
            continue;
        TGeoCurve candidate(TopoDS::Edge(edges(i)));
        bool reversed = false;
        if (!reference.isSimilar(candidate, reversed, 1.0, 1.0))
            continue;
        // Turned before the concavity test and before it is stored, so results run the seam's way.
        // The seam's own edge is not filtered out and can be among them.
        if (reversed)
            candidate.reverse();
        if (viewShape->IsConcaveEdgeABS(candidate.getCurve(), false, {}))
            similar.push_back(candidate);
    }
    return similar;
}

Bnd_Box TWorkpiece::getBBX() const
{
    Bnd_Box box;
    if (viewShape.IsNull())
        return box;
    // For a group only the children's boxes count; a shape held by the group node itself is not
    // added.
    if (viewShape->childCount() > 0) {
        viewShape->forEachChild(
            [&box](TViewShape& child) { box.Add(ShapeHandle::get_full_aabb(opencascade::handle<AIS_Shape>(&child))); });
    } else if (!viewShape->Shape().IsNull()) {
        // Transforming a box gives the aligned box around its turned corners, so it can be larger
        // than the part: a disc 100 wide turned by 45 degrees about its axis gets a box about 141
        // wide.
        box = viewShape->BoundingBox().Transformed(getTransformation());
    }
    return box;
}

bool TWorkpiece::ExportObjWorkpieceModel(std::string path)
{
    return exportObj(path, true);
}

bool TWorkpiece::ExportWholeObjWorkpieceModel(std::string path)
{
    return exportObj(path, false);
}

bool TWorkpiece::exportObj(const std::string& path, bool skipUnderside)
{
    bool written = false;
    try {
        if (!viewShape.IsNull()) {
            // Read before the placement is reset below, since the test for downward faces needs
            // the real one.
            const gp_Trsf placement = getTransformation();
            std::vector<TopoDS_Shape> shapes;
            {
                // The inner block limits the time at identity to the collection of shapes; the
                // placement is back before any face is examined, also when getShapes throws.
                PlacementRestorer restore(viewShape);
                viewShape->SetLocalTransformation(gp_Trsf());
                shapes = viewShape->getShapes(true);
            }
            std::vector<opencascade::handle<Poly_Triangulation>> triangulations;
            std::vector<bool> reversed;
            int triangles = 0;
            int nodes = 0;
            for (const TopoDS_Shape& shape : shapes) {
                TopTools_IndexedMapOfShape faces;
                // The map treats a face met again at the same location as the same entry, whatever
                // its orientation, so it is written once.
                TopExp::MapShapes(shape, TopAbs_FACE, faces);
                for (int i = 1; i <= faces.Extent(); ++i) {
                    // Judged as the workpiece stands, written as it stands at
                    // identity: each face at its own place within the part.
                    const TopoDS_Face face = TopoDS::Face(faces(i));
                    if (skipUnderside && facesDown(TopoDS::Face(face.Moved(TopLoc_Location(placement)))))
                        continue;
                    const opencascade::handle<Poly_Triangulation> mesh = placedTriangulation(face);
                    if (mesh.IsNull())
                        continue;
                    // The totals cover exactly the meshes that are kept. Nodes on a shared edge
                    // count once per face: two faces of 4 nodes and 2 triangles each give 8 nodes
                    // and 4 triangles.
                    triangles += mesh->NbTriangles();
                    nodes += mesh->NbNodes();
                    // Runs in step with triangulations, entry by entry, so both are filled only
                    // after the null check.
                    reversed.push_back(face.Orientation() == TopAbs_REVERSED);
                    triangulations.push_back(mesh);
                }
            }
            // With every face skipped or without a mesh, no file is written and the call ends as a
            // failure with its message.
            if (!triangulations.empty()) {
                const std::unique_ptr<Mesh> mesh(PolysToMesh(triangulations, reversed, triangles, nodes));
                written = ExportOBJ(*mesh, path);
            }
        }
    } catch (const Standard_Failure&) {
        written = false;
    } catch (const std::exception&) {
        written = false;
    }
    if (!written)
        std::cout << ModelTexts::ObjExportFailed << path << std::endl;
    return written;
}
