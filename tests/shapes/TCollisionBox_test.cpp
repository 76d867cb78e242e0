/*
 * Checks the collision proxies that stand in for view shapes: a triangle model in the shape's own
 * frame, a placement, margins and an optional tree of oriented boxes. When both proxies have a
 * tree, CheckCollision answers from the trees; otherwise it answers from the triangle models,
 * counting margins as clearance. A moved shape hands its placement on when its proxy is fetched
 * through GetCollisionBox, so that call belongs between a move and a check. The trees are made by
 * hand here, with numbers small enough to follow.
 */
#include "shapes/TCollisionBox.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Bnd_Box.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bravix/gpHandle.h"
#include "fixtures/model/ViewShapes.h"
#include "shapes/TViewShape.h"

namespace {

using ViewShapes::box;
using ViewShapes::leaf;
using ViewShapes::rotationZ;
using ViewShapes::translation;

constexpr TopBoxType kKinds[] = {TopBox_FullOBB, TopBox_MeshOBBs, TopBox_MergedShape};

Bnd_OBB axisBox(const gp_Pnt& centre, double half)
{
    return Bnd_OBB(centre, gp::DX(), gp::DY(), gp::DZ(), half, half, half);
}

std::unique_ptr<TObbNode> node(int kind, const Bnd_OBB& obb, std::vector<std::vector<gp_Pnt>> triangles = {})
{
    auto n = std::make_unique<TObbNode>();
    n->kind = kind;
    n->obb = obb;
    n->triangles = std::move(triangles);
    return n;
}

// Root box of half size 10 at `centre` over two box leaves of half size 4,
// 5 to either side along X.
std::unique_ptr<TObbNode> twoBoxTree(const gp_Pnt& centre)
{
    // Around the origin the leaves span x from -9 to -1 and from 1 to 9, with y and z within 4, so
    // the root covers much space that no leaf does. A test can therefore make roots overlap while
    // the leaves stay apart.
    auto root = node(TObbNode::Inner, axisBox(centre, 10.0));
    for (double dx : {-5.0, 5.0})
        root->children.push_back(node(TObbNode::BoxLeaf, axisBox(centre.Translated(gp_Vec(dx, 0, 0)), 4.0)));
    return root;
}

// Triangle leaf holding one triangle in the plane z = height, spanning
// x, y in [x0, x0 + 20].
std::unique_ptr<TObbNode> triangleLeaf(double x0, double height)
{
    const std::vector<gp_Pnt> t {gp_Pnt(x0, 0, height), gp_Pnt(x0 + 20, 0, height), gp_Pnt(x0, 20, height)};
    return node(
        TObbNode::TriangleLeaf, Bnd_OBB(gp_Pnt(x0 + 10, 10, height), gp::DX(), gp::DY(), gp::DZ(), 10, 10, 0), {t});
}

// A Merged proxy (no tree) of a 10-cube leaf placed by `place`.
struct Proxy {
    // The shape owns the proxy that box points to, so this handle has to live as long as box is
    // used.
    opencascade::handle<TViewShape> shape;
    TCollisionBox* box;
};
Proxy cubeProxy(const gp_Trsf& place, TopBoxType type = TopBox_MergedShape)
{
    Proxy p {leaf(box(10, 10, 10), place), nullptr};
    p.shape->CreateCollisionBox(type);
    p.box = p.shape->GetCollisionBox();
    return p;
}

Bnd_Box modelBox(PQP_Model& model)
{
    Bnd_Box b;
    for (int i = 0; i < model.NumTris(); ++i)
        for (const PQP_Model::Point& p : model.Tri(i))
            b.Add(gp_Pnt(p[0], p[1], p[2]));
    return b;
}

} // namespace

TEST(TCollisionBox, MarginByKind)
{
    // Of these kinds, the mesh boxes start with a margin of 30; for the others getDisMin gives its
    // floor of 1e-10 instead of zero.
    const struct {
        TopBoxType type;
        double disMin;
    } cases[] = {{TopBox_FullOBB, 1e-10}, {TopBox_MeshOBBs, 30.0}, {TopBox_MergedShape, 1e-10},
        {static_cast<TopBoxType>(7), 1e-10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const opencascade::handle<TViewShape> shape = leaf(box(10, 20, 30));
        TCollisionBox proxy(shape, c.type);
        EXPECT_DOUBLE_EQ(proxy.getDisMin(), c.disMin);
        EXPECT_TRUE(proxy.GetBVH()->IsEnded());
    }
    // An unknown kind builds the one-box proxy: a single solid as entity shape.
    const opencascade::handle<TViewShape> shape = leaf(box(10, 20, 30));
    TCollisionBox proxy(shape, static_cast<TopBoxType>(7));
    EXPECT_EQ(shape->GetEntityShape().ShapeType(), TopAbs_SOLID);
    EXPECT_EQ(proxy.GetBVH()->NumTris(), 12);
}

TEST(TCollisionBox, MarginTableOnTree)
{
    const opencascade::handle<TViewShape> shape = leaf(box(10, 10, 10));
    TCollisionBox proxy(shape, TopBox_MergedShape);
    proxy.PermanentExpand(0.05); // no tree yet: recorded as it is
    EXPECT_DOUBLE_EQ(proxy.GetPermanentExpand(), 0.05);
    proxy.PermanentExpand(-0.05);
    EXPECT_DOUBLE_EQ(proxy.GetPermanentExpand(), 0.0);
    proxy.SetObbTree(twoBoxTree(gp_Pnt(0, 0, 0)));

    enum Op { Expand, Permanent };
    // The rows run in order on one proxy, each starting from the margins the last one left. Expand
    // replaces the current margin, while PermanentExpand adds to the permanent one, and each box
    // grows by the sum of the two: after 0.5 twice and a current 0.1, the root's half size is 10 +
    // 1.1 = 11.1. Taking 5 off a permanent margin of 1 stops at 0, so the growth drops by 1, from
    // 3 to 2.
    const struct {
        Op op;
        double margin;
        double permanent, current; // fields afterwards
        double growth; // of every box against the built tree
    } steps[] = {
        {Expand, 0.05, 0.0, 0.0, 0.0}, // dead band: nothing, not even the field
        {Expand, 0.1, 0.0, 0.1, 0.1}, // enlarges and records
        {Permanent, 0.05, 0.0, 0.1, 0.1}, // dead band
        {Permanent, 0.5, 0.5, 0.1, 0.6}, //
        {Permanent, 0.5, 1.0, 0.1, 1.1}, // margins add up as the boxes do
        {Expand, 2.0, 1.0, 2.0, 3.0}, //
        {Expand, 2.05, 1.0, 2.0, 3.0}, // dead band relative to the current margin
        {Permanent, -5.0, 0.0, 2.0, 2.0}, // never below zero
        {Expand, -3.0, 0.0, 0.0, 0.0}, // back to the boxes as built, not smaller
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " " << s.margin);
        if (s.op == Expand)
            proxy.Expand(s.margin);
        else
            proxy.PermanentExpand(s.margin);
        EXPECT_DOUBLE_EQ(proxy.GetPermanentExpand(), s.permanent);
        EXPECT_DOUBLE_EQ(proxy.GetCurrentExpand(), s.current);
        EXPECT_DOUBLE_EQ(proxy.getDisMin(), std::max(s.permanent + s.current, 1e-10));
        const TObbNode& root = *proxy.GetObbTree();
        EXPECT_NEAR(root.obb.XHSize(), 10.0 + s.growth, 1e-12);
        for (const auto& child : root.children)
            EXPECT_NEAR(child->obb.ZHSize(), 4.0 + s.growth, 1e-12);
    }
}

TEST(TCollisionBox, TreeOnAMeshOBBsProxyCarriesItsPermanentMargin)
{
    const opencascade::handle<TViewShape> shape = leaf(box(10, 10, 10));
    TCollisionBox proxy(shape, TopBox_MeshOBBs);
    proxy.SetObbTree(twoBoxTree(gp_Pnt(0, 0, 0)));
    // The built half size of 10 plus the 30 this kind starts with: a tree set later takes on the
    // margin already recorded.
    EXPECT_NEAR(proxy.GetObbTree()->obb.YHSize(), 40.0, 1e-12);
}

TEST(TCollisionBox, CheckCollisionOfTrees)
{
    using Builder = std::unique_ptr<TObbNode> (*)();
    // The cases hold builders, not trees, because SetObbTree takes ownership and each case needs
    // new ones. In the first, the leaf from 1 to 9 meets the one from 3 to 11. In the second, 18
    // is less than the 10 + 10 of the roots, but leaf heights of -4 to 4 and 14 to 22 stay apart.
    // The triangle at height 2 cuts a leaf that ends at 4, and the one at 4.5 passes over it.
    const struct {
        const char* name;
        Builder a, b;
        bool collide;
    } cases[] = {
        {"overlapping box trees", [] { return twoBoxTree(gp_Pnt(0, 0, 0)); },
            [] { return twoBoxTree(gp_Pnt(12, 0, 0)); }, true},
        // The roots overlap, but the leaves do not.
        {"roots only", [] { return twoBoxTree(gp_Pnt(0, 0, 0)); }, [] { return twoBoxTree(gp_Pnt(0, 0, 18)); }, false},
        {"disjoint box trees", [] { return twoBoxTree(gp_Pnt(0, 0, 0)); }, [] { return twoBoxTree(gp_Pnt(40, 0, 0)); },
            false},
        {"box against crossing triangle", [] { return twoBoxTree(gp_Pnt(0, 0, 0)); },
            [] { return triangleLeaf(-7, 2); }, true},
        {"box against triangle above it", [] { return twoBoxTree(gp_Pnt(0, 0, 0)); },
            [] { return triangleLeaf(-7, 4.5); }, false},
        {"triangle against crossing box", [] { return triangleLeaf(-7, 2); },
            [] { return twoBoxTree(gp_Pnt(0, 0, 0)); }, true},
        {"coplanar overlapping triangles", [] { return triangleLeaf(0, 0); }, [] { return triangleLeaf(5, 0); }, true},
        {"parallel triangles", [] { return triangleLeaf(0, 0); }, [] { return triangleLeaf(5, 0.5); }, false},
    };
    // Both shapes are the same unit cube in the same place, so their models would collide; a false
    // result shows that the trees decided.
    const opencascade::handle<TViewShape> shapeA = leaf(box(1, 1, 1)), shapeB = leaf(box(1, 1, 1));
    TCollisionBox a(shapeA, TopBox_MergedShape), b(shapeB, TopBox_MergedShape);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetObbTree(c.a());
        b.SetObbTree(c.b());
        EXPECT_EQ(a.CheckCollision(&b), c.collide);
        EXPECT_EQ(b.CheckCollision(&a), c.collide);
    }
}

TEST(TCollisionBox, CheckCollisionWithoutTreeTestsTheModels)
{
    // Apart and overlapping, each cube rotated so that only the triangles
    // (not an axis-aligned box) can tell.
    const Proxy a = cubeProxy(translation(0, 0, 0) * rotationZ(45));
    const Proxy overlapping = cubeProxy(translation(6, 0, 0));
    // The rotated cube's upper right side follows x + y = 14.14. This cube's nearest corner, (5,
    // 10), gives 15 and lies just outside, although the axis-aligned bounds, reaching x = 7.07 and
    // y = 14.14, overlap it.
    const Proxy apart = cubeProxy(translation(5, 10, 0));
    EXPECT_TRUE(a.box->CheckCollision(overlapping.box));
    EXPECT_FALSE(a.box->CheckCollision(apart.box));
    EXPECT_FALSE(apart.box->CheckCollision(a.box));

    // Margins count: two mesh-box proxies (30 each) 50 apart are too close.
    const Proxy wide = cubeProxy(translation(0, 0, 0), TopBox_MeshOBBs);
    const Proxy near = cubeProxy(translation(60, 0, 0), TopBox_MeshOBBs);
    // The gap is 80 - 10 = 70 here, more than the two margins of 30 together; for the cube at 60
    // it is 50.
    const Proxy far = cubeProxy(translation(80, 0, 0), TopBox_MeshOBBs);
    EXPECT_TRUE(wide.box->CheckCollision(near.box));
    EXPECT_FALSE(wide.box->CheckCollision(far.box));

    // A tree on one side only is no reason to skip the test.
    a.box->SetObbTree(twoBoxTree(gp_Pnt(500, 0, 0)));
    EXPECT_TRUE(a.box->CheckCollision(overlapping.box));

    // A proxy without triangles cannot show free space.
    const opencascade::handle<TViewShape> wire = leaf(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)));
    // An edge has no faces and so gives no triangles. The model is then left not ended, and
    // CheckCollision reports a collision instead of throwing.
    TCollisionBox empty(wire, TopBox_MergedShape);
    EXPECT_FALSE(empty.GetBVH()->IsEnded());
    EXPECT_EQ(empty.GetBVH()->NumTris(), 0);
    EXPECT_TRUE(empty.CheckCollision(apart.box));
    EXPECT_THROW(empty.CheckCollision(nullptr), std::invalid_argument);
}

TEST(TCollisionBox, ProxyFollowsTheShape)
{
    const Proxy a = cubeProxy(gp_Trsf());
    const Proxy b = cubeProxy(translation(50, 0, 0));
    ASSERT_FALSE(a.box->CheckCollision(b.box));

    // Moves the cube from 50 to 5, into the first one, which ends at 10. The proxy keeps the old
    // placement until GetCollisionBox passes on the new one, and it stays the same object.
    b.shape->transformBy(translation(-45, 0, 0));
    EXPECT_FALSE(a.box->CheckCollision(b.box)); // not yet told
    EXPECT_EQ(b.shape->GetCollisionBox(), b.box);
    EXPECT_TRUE(gpHandle::sameTrsf(b.box->GetBoxTrsf(), translation(5, 0, 0), 1e-9));
    EXPECT_TRUE(a.box->CheckCollision(b.box));

    // A tree moves with the proxy, boxes and triangles alike.
    auto tree = twoBoxTree(gp_Pnt(5, 0, 0));
    tree->children.push_back(triangleLeaf(0, 0));
    b.box->SetObbTree(std::move(tree));
    // The turn comes first, then the lift: the root centre (5, 0, 0) goes to (0, 5, 0) and on to
    // (0, 5, 100), and the triangle corner (20, 0, 0) ends at (0, 20, 100). The tree is thus held
    // in world coordinates, and the call below brings it along.
    b.shape->transformBy(translation(0, 0, 100) * rotationZ(90));
    b.shape->GetCollisionBox();
    const TObbNode& root = *b.box->GetObbTree();
    EXPECT_TRUE(gp_Pnt(root.obb.Center()).IsEqual(gp_Pnt(0, 5, 100), 1e-9));
    EXPECT_TRUE(root.children[2]->triangles[0][1].IsEqual(gp_Pnt(0, 20, 100), 1e-9));
    EXPECT_TRUE(gp_Dir(root.obb.XDirection()).IsEqual(gp::DY(), 1e-9));
}

TEST(TCollisionBox, BuildLeavesPlacementsAndUsesTheShapesOwnFrame)
{
    for (TopBoxType type : kKinds) {
        SCOPED_TRACE(static_cast<int>(type));
        ViewShapes::PlacedGroup scene = ViewShapes::placedGroup();
        const opencascade::handle<TViewShape> placed = leaf(box(10, 20, 30), translation(100, 0, 0) * rotationZ(30));
        for (const opencascade::handle<TViewShape>& shape : {placed, scene.first, scene.group}) {
            // Taken before the build and compared with a tolerance of 0, so a placement that was
            // undone and set back with rounding would fail the test.
            const gp_Trsf local = shape->LocalTransformation(), absolute = shape->Transformation();
            const gp_Trsf secondLocal = scene.second->LocalTransformation();
            TCollisionBox proxy(shape, type);
            EXPECT_TRUE(gpHandle::sameTrsf(shape->LocalTransformation(), local, 0.0));
            EXPECT_TRUE(gpHandle::sameTrsf(shape->Transformation(), absolute, 0.0));
            EXPECT_TRUE(gpHandle::sameTrsf(scene.second->LocalTransformation(), secondLocal, 0.0));
            EXPECT_TRUE(gpHandle::sameTrsf(proxy.GetBoxTrsf(), absolute, 0.0));
            if (shape == scene.group)
                continue;
            // Both leaves hold a 10 x 20 x 30 box at their own origin.
            const Bnd_Box b = modelBox(*proxy.GetBVH());
            // Although one leaf is turned by 30 degrees and moved by 100, its triangles still
            // start at the origin: the placement is kept apart, in GetBoxTrsf.
            EXPECT_TRUE(b.CornerMin().IsEqual(gp_Pnt(0, 0, 0), 1e-3))
                << b.CornerMin().X() << " " << b.CornerMin().Y() << " " << b.CornerMin().Z();
            EXPECT_TRUE(b.CornerMax().IsEqual(gp_Pnt(10, 20, 30), 1e-3))
                << b.CornerMax().X() << " " << b.CornerMax().Y() << " " << b.CornerMax().Z();
        }
    }
}

TEST(TCollisionBox, MergedProxyOfAGroup)
{
    ViewShapes::PlacedGroup scene = ViewShapes::placedGroup();
    TCollisionBox proxy(scene.group, TopBox_MergedShape);
    ASSERT_EQ(scene.group->GetEntityShape().ShapeType(), TopAbs_COMPOUND);
    // The children as they stand inside the group, group placement undone.
    const Bnd_Box expected = ViewShapes::boundingBox(scene.group->GetEntityShape());
    const Bnd_Box b = modelBox(*proxy.GetBVH());
    EXPECT_TRUE(b.CornerMin().IsEqual(expected.CornerMin(), 1e-6));
    EXPECT_TRUE(b.CornerMax().IsEqual(expected.CornerMax(), 1e-6));
    EXPECT_TRUE(b.CornerMin().IsEqual(gp_Pnt(0, 0, 0), 1e-6)); // first child at z = 5: 10 x 20 x 30 from (0, 0, 5)
    PQP_Model& model = *proxy.GetBVH();
    // More than the 12 triangles of one box shows that more than a single child went in; the ids
    // must then run on across the children without a gap.
    ASSERT_GT(model.NumTris(), 12);
    for (int i = 0; i < model.NumTris(); ++i)
        ASSERT_EQ(model.TriId(i), i);
}

TEST(TCollisionBox, AccessorsCreateOnceAndOwnTheProxies)
{
    const opencascade::handle<TViewShape> shape = leaf(box(10, 10, 10));
    // With true the call just looks and builds nothing; with false, as further down, it makes a
    // merged proxy if there is none.
    EXPECT_EQ(shape->GetBVHCollisionBox(true), nullptr);
    EXPECT_TRUE(shape->GetEntityShape().IsNull());
    EXPECT_TRUE(shape->CreateCollisionBox(TopBox_MeshOBBs));
    TCollisionBox* first = shape->GetBVHCollisionBox(true);
    ASSERT_NE(first, nullptr);
    // Asking for another kind succeeds but keeps the existing proxy.
    EXPECT_TRUE(shape->CreateCollisionBox(TopBox_FullOBB));
    EXPECT_EQ(shape->GetCollisionBox(), first);
    EXPECT_EQ(first->GetBoxType(), TopBox_MeshOBBs);

    // A replaced proxy stays usable while the shape lives.
    shape->SetBVHCollisionBox(new TCollisionBox(shape, TopBox_FullOBB));
    EXPECT_NE(shape->GetCollisionBox(), first);
    EXPECT_DOUBLE_EQ(first->getDisMin(), 30.0);
    shape->SetBVHCollisionBox(first);
    EXPECT_EQ(shape->GetBVHCollisionBox(false), first);
    shape->SetBVHCollisionBox(nullptr);
    EXPECT_EQ(shape->GetBVHCollisionBox(true), nullptr);
    TCollisionBox* made = shape->GetBVHCollisionBox(false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetBoxType(), TopBox_MergedShape);

    EXPECT_EQ(shape->GetCollisionBoxSize(), 300);
    // Sets how many boxes a mesh proxy built afterwards gets; at 12 triangles each, 4 boxes give
    // 48.
    shape->SetCollisionBoxSize(4);
    TCollisionBox few(shape, TopBox_MeshOBBs);
    EXPECT_EQ(few.GetBVH()->NumTris(), 4 * 12);
}

TEST(TCollisionBox, GetFaceBoxVisitsBreadthFirst)
{
    const opencascade::handle<TViewShape> shape = leaf(box(1, 1, 1));
    TCollisionBox proxy(shape, TopBox_MergedShape);
    EXPECT_TRUE(proxy.GetFaceBox().empty());
    // The first child becomes an inner node over a leaf of two triangles. Level by level that
    // gives the root, both children and then the triangles, 1 + 2 + 2 = 5 shapes; going depth
    // first would put the faces ahead of the second child's solid.
    auto root = twoBoxTree(gp_Pnt(0, 0, 0));
    root->children[0]->kind = TObbNode::Inner;
    root->children[0]->children.push_back(triangleLeaf(0, 0));
    root->children[0]->children[0]->triangles.push_back({gp_Pnt(0, 0, 1), gp_Pnt(1, 0, 1), gp_Pnt(0, 1, 1)});
    proxy.SetObbTree(std::move(root));
    const std::vector<opencascade::handle<TViewShape>> shapes = proxy.GetFaceBox();
    // root box, inner child box, leaf box, then the leaf's two triangles.
    ASSERT_EQ(shapes.size(), 5u);
    const TopAbs_ShapeEnum expected[] = {TopAbs_SOLID, TopAbs_SOLID, TopAbs_SOLID, TopAbs_FACE, TopAbs_FACE};
    for (size_t i = 0; i < shapes.size(); ++i)
        EXPECT_EQ(shapes[i]->Shape().ShapeType(), expected[i]) << i;
    EXPECT_NE(shapes[3]->getId(), shapes[4]->getId());

    auto bad = twoBoxTree(gp_Pnt(0, 0, 0));
    // The unknown kind sits below the root, so a check of the root alone would let it through.
    bad->children[1]->kind = 9;
    EXPECT_THROW(proxy.SetObbTree(std::move(bad)), std::invalid_argument);
}
