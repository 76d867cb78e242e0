/*
 * Turns a display shape into a simplified collision proxy and tests two proxies for overlap. The
 * constructor builds the proxy shape with the display shape's placement cancelled, meshes it into
 * a triangle model and keeps the world placement in boxTrsf. A tree installed through SetObbTree
 * stands in world coordinates instead, so FollowPlacement moves its nodes while the model stays as
 * built. With a tree, margins live both in the fields and in the box sizes, and setMargin keeps
 * the two in step.
 */
#include "shapes/TCollisionBox.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "bravix/ShapeHandleMeshing.h"
#include "bravix/ShapeHandleModel.h"
#include "bravix/ShapeHandleObb.h"
#include "shapes/TViewShape.h"

namespace {

// Margin changes smaller than this leave a tree as it is.
constexpr double kMarginDeadBand = 0.1;
constexpr double kMinDisMin = 1e-10;

// Puts the shape at an absolute placement of identity (local = parents^-1)
// for the time of a build, and back as it was on every exit.
class UnplacedForBuild {
public:
    explicit UnplacedForBuild(const opencascade::handle<TViewShape>& shape)
        : m_shape(shape), m_saved(shape->LocalTransformationGeom())
    {
        gp_Trsf parents;
        if (shape->Parent() != nullptr)
            parents = shape->Parent()->Transformation();
        // The absolute placement is parents * local, so this local gives identity; without a
        // parent, parents is still the identity it starts as. The saved handle later restores the
        // very same datum.
        m_shape->SetLocalTransformation(parents.Inverted());
    }
    ~UnplacedForBuild() { m_shape->SetLocalTransformation(m_saved); }
    UnplacedForBuild(const UnplacedForBuild&) = delete;
    UnplacedForBuild& operator=(const UnplacedForBuild&) = delete;

private:
    opencascade::handle<TViewShape> m_shape;
    opencascade::handle<TopLoc_Datum3D> m_saved;
};

std::unique_ptr<PQP_Model> buildModel(const TopoDS_Shape& shape)
{
    auto model = std::make_unique<PQP_Model>();
    model->BeginModel(8);
    if (shape.IsNull())
        return model;
    // Meshing stores the triangulation in the shape's own faces, where the loop below picks it up.
    BRepMesh_IncrementalMesh(shape, ShapeHandle::kMeshDeflection, false, ShapeHandle::kMeshAngle, false);
    int id = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
        if (mesh.IsNull())
            continue;
        for (int i = 1; i <= mesh->NbTriangles(); ++i) {
            int n[3];
            mesh->Triangle(i).Get(n[0], n[1], n[2]);
            double p[3][3];
            // Nodes are stored in the face's own frame, so without the location, faces placed
            // inside a compound would land in the wrong spot.
            for (int k = 0; k < 3; ++k)
                mesh->Node(n[k]).Transformed(location.Transformation()).Coord(p[k][0], p[k][1], p[k][2]);
            model->AddTri(p[0], p[1], p[2], id++);
        }
    }
    // A model without triangles stays un-ended, which CheckCollision reads through IsEnded and
    // answers with a collision.
    if (id > 0)
        model->EndModel();
    return model;
}

TopoDS_Shape proxyShape(const opencascade::handle<TViewShape>& shape, TopBoxType type)
{
    switch (type) {
    case TopBox_MergedShape:
        return ShapeHandle::getMergeShp(shape);
    case TopBox_MeshOBBs:
        return ShapeHandle::GetMeshObbsTopoDS(shape, static_cast<double>(shape->GetCollisionBoxSize()));
    default:
        return ShapeHandle::Bnd_OBB_getShape(ShapeHandle::get_full_obb(shape));
    }
}

template <class F>
void forEachNode(TObbNode& node, F&& f)
{
    f(node);
    for (const std::unique_ptr<TObbNode>& child : node.children)
        forEachNode(*child, f);
}

// A childless inner node has to count here: answered with Descend it would queue nothing, and a
// search that touches its box would report no hit.
bool isBox(const TObbNode& node)
{
    return node.kind == TObbNode::BoxLeaf || (node.kind == TObbNode::Inner && node.children.empty());
}

bool boxesOverlap(const Bnd_OBB& a, const Bnd_OBB& b)
{
    return !a.IsOut(b);
}

enum class Visit { Hit, Descend, Skip };

// Visits the tree breadth first from its root; true as soon as a visit hits.
template <class F>
bool breadthFirst(const TObbNode& root, F&& visit)
{
    std::deque<const TObbNode*> queue {&root};
    for (; !queue.empty(); queue.pop_front()) {
        const TObbNode& node = *queue.front();
        const Visit step = visit(node);
        if (step == Visit::Hit)
            return true;
        if (step == Visit::Descend)
            for (const std::unique_ptr<TObbNode>& child : node.children)
                queue.push_back(child.get());
    }
    return false;
}

Visit hitIf(bool hit)
{
    return hit ? Visit::Hit : Visit::Skip;
}

template <class F>
bool anyTriangle(const TObbNode& node, F&& test)
{
    return std::any_of(node.triangles.begin(), node.triangles.end(), test);
}

// Box q against the tree.
bool boxMeetsTree(const Bnd_OBB& q, const TObbNode& root)
{
    // A triangle leaf is decided by its triangles alone, so this test comes before the one on the
    // node's box.
    return breadthFirst(root, [&q](const TObbNode& node) {
        if (node.kind == TObbNode::TriangleLeaf)
            return hitIf(
                anyTriangle(node, [&q](const auto& t) { return ShapeHandle::Bnd_OBB_isCollisionWithTrigle3(q, t); }));
        if (!boxesOverlap(node.obb, q))
            return Visit::Skip;
        return isBox(node) ? Visit::Hit : Visit::Descend;
    });
}

// Triangle leaf t against the tree.
bool trianglesMeetTree(const TObbNode& t, const TObbNode& root)
{
    if (!boxesOverlap(t.obb, root.obb))
        return false;
    return breadthFirst(root, [&t](const TObbNode& node) {
        if (node.kind == TObbNode::TriangleLeaf)
            return hitIf(anyTriangle(t, [&node](const auto& mine) {
                return anyTriangle(
                    node, [&mine](const auto& theirs) { return ShapeHandle::IsCollision_2Triangle(mine, theirs); });
            }));
        if (isBox(node))
            return hitIf(anyTriangle(
                t, [&node](const auto& mine) { return ShapeHandle::Bnd_OBB_isCollisionWithTrigle3(node.obb, mine); }));
        return boxesOverlap(node.obb, t.obb) ? Visit::Descend : Visit::Skip;
    });
}

// Splits a down to its leaves first, pruning subtrees whose box misses b's root, then searches b
// from its root for each leaf left until one hits.
bool treesMeet(const TObbNode& a, const TObbNode& b)
{
    if (!boxesOverlap(a.obb, b.obb))
        return false;
    if (!a.children.empty())
        return std::any_of(a.children.begin(), a.children.end(),
            [&b](const std::unique_ptr<TObbNode>& child) { return treesMeet(*child, b); });
    return a.kind == TObbNode::TriangleLeaf ? trianglesMeetTree(a, b) : boxMeetsTree(a.obb, b);
}

void checkNode(const TObbNode& node)
{
    if (node.kind != TObbNode::Inner && node.kind != TObbNode::BoxLeaf && node.kind != TObbNode::TriangleLeaf)
        throw std::invalid_argument("TCollisionBox::SetObbTree: unknown node kind");
    for (const std::vector<gp_Pnt>& triangle : node.triangles)
        if (triangle.size() != 3)
            throw std::invalid_argument("TCollisionBox::SetObbTree: a triangle needs three points");
    for (const std::unique_ptr<TObbNode>& child : node.children) {
        if (!child)
            throw std::invalid_argument("TCollisionBox::SetObbTree: null child");
        checkNode(*child);
    }
}

} // namespace

TCollisionBox::TCollisionBox(opencascade::handle<TViewShape> shape, TopBoxType type)
    : boxTrsf(shape->Transformation()), boxType(type)
{
    TopoDS_Shape proxy;
    {
        // boxTrsf was read before this cancels the placement, and the scope's end restores it
        // before the proxy is used.
        const UnplacedForBuild unplaced(shape);
        proxy = proxyShape(shape, type);
    }
    shape->SetEntityShape(proxy);
    pqpModel = buildModel(proxy);
    if (type == TopBox_MeshOBBs)
        PermanentExpand(defaultExpand);
}

TCollisionBox::~TCollisionBox() = default;

double TCollisionBox::getDisMin() const
{
    return std::max(permanentExpand + currentExpand, kMinDisMin);
}

void TCollisionBox::PermanentExpand(double margin)
{
    // Relative, unlike Expand: 30 followed by -50 gives max(0, -20) = 0, whereas Expand(5) twice
    // leaves 5.
    setMargin(permanentExpand, permanentExpand + margin);
}

void TCollisionBox::Expand(double margin)
{
    setMargin(currentExpand, margin);
}

// With a tree the field must match what the boxes were grown by, so a change inside the dead band
// leaves both alone: at 2.0, a call for 2.05 keeps 2.0, and one for 2.5 grows the boxes by 0.5.
void TCollisionBox::setMargin(double& field, double value)
{
    const double target = std::max(0.0, value);
    if (obbRoot) {
        const double change = target - field;
        if (!(std::abs(change) >= kMarginDeadBand))
            return;
        enlargeTree(change);
    }
    field = target;
}

void TCollisionBox::enlargeTree(double gap)
{
    // Triangles keep their points; only the boxes change.
    forEachNode(*obbRoot, [gap](TObbNode& node) { ShapeHandle::Bnd_OBB_Enlarge(node.obb, gap); });
}

bool TCollisionBox::CheckCollision(TCollisionBox* other)
{
    if (other == nullptr)
        throw std::invalid_argument("TCollisionBox::CheckCollision: no other proxy");
    if (obbRoot && other->obbRoot)
        return treesMeet(*obbRoot, *other->obbRoot);
    // Without trees the models decide; one that cannot be tested is no
    // proof of free space.
    if (!pqpModel->IsEnded() || !other->pqpModel->IsEnded())
        return true;
    // Used for the models alone, since tree boxes already carry their margins. Margins 30 and 0
    // against 0 and 5 give a clearance of 35.
    const double clearance = permanentExpand + currentExpand + other->permanentExpand + other->currentExpand;
    return ModelsCollide(*pqpModel, boxTrsf, *other->pqpModel, other->boxTrsf, clearance);
}

void TCollisionBox::SetObbTree(std::unique_ptr<TObbNode> root)
{
    // Checked before the old tree is replaced, so a throw leaves the proxy as it was.
    if (root)
        checkNode(*root);
    obbRoot = std::move(root);
    // The tree must come without margins, as its boxes take the whole total here, not a change: 30
    // permanent and 5 current grow them by 35.
    const double margin = permanentExpand + currentExpand;
    if (obbRoot && margin > 0.0)
        enlargeTree(margin);
}

void TCollisionBox::FollowPlacement(const gp_Trsf& current)
{
    if (obbRoot) {
        // Undoes the old placement, then applies the new one: from x = 10 to x = 25 the nodes
        // shift by 15. boxTrsf is overwritten last because this line needs the old value.
        const gp_Trsf move = current * boxTrsf.Inverted();
        forEachNode(*obbRoot, [&move](TObbNode& node) {
            node.obb = ShapeHandle::Bnd_OBB_Transformed(node.obb, move);
            for (std::vector<gp_Pnt>& triangle : node.triangles)
                for (gp_Pnt& p : triangle)
                    p.Transform(move);
        });
    }
    boxTrsf = current;
}

std::vector<opencascade::handle<TViewShape>> TCollisionBox::GetFaceBox()
{
    std::vector<opencascade::handle<TViewShape>> shapes;
    if (!obbRoot)
        return shapes;
    // No visit returns Hit, so nothing ends the walk early. A triangle leaf yields its triangles
    // without its box, while an inner node yields its own box before its children's shapes.
    breadthFirst(*obbRoot, [&shapes](const TObbNode& node) {
        if (node.kind == TObbNode::TriangleLeaf) {
            for (const std::vector<gp_Pnt>& triangle : node.triangles)
                shapes.push_back(new TViewShape(ShapeHandle::TriangleGetShape(triangle)));
            return Visit::Skip;
        }
        shapes.push_back(new TViewShape(ShapeHandle::Bnd_OBB_getShape(node.obb)));
        return Visit::Descend;
    });
    return shapes;
}
