// Edge-face topology of display shapes: the edge-to-faces map, available
// edges, the faces of one edge and the curve-to-faces cache.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <vector>

#include "bravix/ShapeHandleCurves.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/ViewShapes.h"
#include "shapes/TViewShape.h"

namespace {

using Handle_TViewShape = opencascade::handle<TViewShape>;

// The last argument turns triangulation off, so the box comes from the geometry, not from a
// display mesh. It stays void when there is nothing to bound.
Bnd_Box boxOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    return box;
}

// True when `inner` lies within `outer` up to tol.
bool inside(const Bnd_Box& inner, const Bnd_Box& outer, double tol = 1e-6)
{
    // Enlarge raises the gap to at least tol. The void test has to come first, as a void box has
    // no corners to ask for. Two opposite corners are enough to prove that an axis-aligned box
    // fits.
    Bnd_Box grown = outer;
    grown.Enlarge(tol);
    return !inner.IsVoid() && !grown.IsOut(inner.CornerMin()) && !grown.IsOut(inner.CornerMax());
}

// Transforms a copy of the geometry itself, so the expected box does not depend on the placement
// code of TViewShape it is compared with.
Bnd_Box worldBox(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    return boxOf(BRepBuilderAPI_Transform(shape, trsf, true).Shape());
}

int availableCount(const TopoDS_Shape& shape)
{
    Handle_TViewShape view = new TViewShape(shape);
    TViewShape::EdgeFaceMap map;
    view->setEdgeFaceMap(map);
    return view->getAvlEdge(map).Size();
}

// Exposes the cache for inspection.
class CacheProbe : public TViewShape {
public:
    using TViewShape::TViewShape;
    // The pointers do not own the curves; they stay valid while the cache holds its handles. They
    // come in the cache's iteration order, so comparing two results checks order as well as
    // content.
    std::vector<const Geom_Curve*> cacheKeys() const
    {
        std::vector<const Geom_Curve*> keys;
        for (const auto& entry : curveFaceCache)
            keys.push_back(entry.first.get());
        return keys;
    }
};

} // namespace

TEST(EdgeFaceMap, BoxOf10HasTwelveEdgesWithTwoFacesAndAllAvailable)
{
    Handle_TViewShape view = new TViewShape(Solids::cube10());
    TViewShape::EdgeFaceMap map;
    view->setEdgeFaceMap(map);
    ASSERT_EQ(map.Extent(), 12);
    for (int i = 1; i <= map.Extent(); ++i)
        EXPECT_EQ(map.FindFromIndex(i).Size(), 2);

    view->setEdgeFaceMap(map); // a second fill adds nothing
    ASSERT_EQ(map.Extent(), 12);
    for (int i = 1; i <= map.Extent(); ++i)
        EXPECT_EQ(map.FindFromIndex(i).Size(), 2);

    // getAvlEdge reports trouble on standard output, so an empty capture shows that no edge lookup
    // failed. The capture must start before the call.
    testing::internal::CaptureStdout();
    const NCollection_List<TopoDS_Shape> available = view->getAvlEdge(map);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(available.Size(), 12);
}

TEST(EdgeFaceMap, GroupAddsUpItsLeavesInOneMap)
{
    Handle_TViewShape group = new TViewShape();
    group->AddChild(ViewShapes::leaf(Solids::cube10()));
    group->AddChild(ViewShapes::leaf(Solids::box5x10x10()));
    TViewShape::EdgeFaceMap map;
    group->setEdgeFaceMap(map);
    EXPECT_EQ(map.Extent(), 24);
}

TEST(AvailableEdges, FiveLongEdgesAreNotAvailable)
{
    Handle_TViewShape view = new TViewShape(Solids::box5x10x10());
    TViewShape::EdgeFaceMap map;
    view->setEdgeFaceMap(map);
    const NCollection_List<TopoDS_Shape> available = view->getAvlEdge(map);
    // A 5 x 10 x 10 box has four edges of length 5 and eight of length 10. Only the eight remain,
    // so a length of exactly 5 is not enough.
    EXPECT_EQ(available.Size(), 8);
    for (const TopoDS_Shape& edge : available)
        EXPECT_NEAR(ShapeHandle::getLength(edge), 10.0, 1e-9);

    // One millionth more makes the four short edges pass as well, 8 + 4 = 12, which pins the limit
    // between 5 and 5.000001.
    EXPECT_EQ(availableCount(ViewShapes::box(5.000001, 10, 10)), 12);
}

TEST(AvailableEdges, DihedralWindowIsStrictOnBothSides)
{
    // Six end edges at 90 degrees always pass; the long edge at the origin
    // passes inside (70, 110); the other two long edges lie far outside.
    struct Case {
        double angle;
        int available;
    };
    // A wedge prism has nine edges, three around each end and three long ones. At 90 degrees that
    // gives 6 + 1 = 7; at 69.9 or 110.1 the edge at the origin drops out and 6 are left. The
    // samples stand 0.1 degree off each limit.
    for (const Case c : {Case {69.9, 6}, Case {70.1, 7}, Case {90.0, 7}, Case {109.9, 7}, Case {110.1, 6}})
        EXPECT_EQ(availableCount(Solids::wedgePrism(c.angle)), c.available) << "wedge of " << c.angle;
}

TEST(AvailableEdges, FreeEdgeIsAKeyWithoutFacesAndNeverAvailable)
{
    const TopoDS_Shape shape = Solids::cubeWithFreeEdge();
    Handle_TViewShape view = new TViewShape(shape);
    TViewShape::EdgeFaceMap map;
    view->setEdgeFaceMap(map);
    ASSERT_EQ(map.Extent(), 13);
    const TopoDS_Edge loose = Solids::findEdge(shape, gp_Pnt(20, 0, 0), gp_Pnt(20, 20, 0));
    // FindFromKey raises an exception for an unknown key, so the test stops here if the loose edge
    // was not registered.
    ASSERT_TRUE(map.Contains(loose));
    EXPECT_TRUE(map.FindFromKey(loose).IsEmpty());

    const NCollection_List<TopoDS_Shape> available = view->getAvlEdge(map);
    EXPECT_EQ(available.Size(), 12);
    for (const TopoDS_Shape& edge : available)
        EXPECT_FALSE(edge.IsSame(loose));
}

TEST(AvailableEdges, EdgesOfASingleFaceHaveNoAngleAndAreNotAvailable)
{
    Handle_TViewShape view = new TViewShape(Solids::twoFaceL());
    TViewShape::EdgeFaceMap map;
    view->setEdgeFaceMap(map);
    ASSERT_EQ(map.Extent(), 8);
    // An edge with one face is a normal case, not an error: it is left out quietly. An edge that
    // is missing from the map, by contrast, prints a report.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(view->getAvlEdge(map).IsEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(AvailableEdges, GroupListsLeavesInChildOrderEachAtItsOwnPlacement)
{
    const gp_Trsf groupTrsf = ViewShapes::translation(0, 0, 1000);
    const gp_Trsf firstLocal = ViewShapes::translation(100, 0, 0) * ViewShapes::rotationZ(30);
    const gp_Trsf secondLocal = ViewShapes::translation(0, 200, 0);
    Handle_TViewShape group = new TViewShape();
    group->SetLocalTransformation(new TopLoc_Datum3D(groupTrsf));
    group->AddChild(ViewShapes::leaf(Solids::cube10(), firstLocal));
    group->AddChild(ViewShapes::leaf(Solids::box5x10x10(), secondLocal));

    TViewShape::EdgeFaceMap map;
    group->setEdgeFaceMap(map);
    const NCollection_List<TopoDS_Shape> available = group->getAvlEdge(map);
    ASSERT_EQ(available.Size(), 12 + 8);

    // The expected boxes chain the group's placement with the leaf's own. The shifts of 100, 200
    // and 1000 are much larger than the boxes, so an edge at the wrong placement does not fall
    // inside by chance.
    const Bnd_Box firstWorld = worldBox(Solids::cube10(), groupTrsf * firstLocal);
    const Bnd_Box secondWorld = worldBox(Solids::box5x10x10(), groupTrsf * secondLocal);
    int k = 0;
    for (const TopoDS_Shape& edge : available) {
        EXPECT_TRUE(inside(boxOf(edge), k < 12 ? firstWorld : secondWorld)) << "edge " << k;
        ++k;
    }
}

TEST(AvailableEdges, EmptyMapReportsWithoutLineEndAndGivesNothing)
{
    Handle_TViewShape view = new TViewShape(Solids::cube10());
    const TViewShape::EdgeFaceMap empty;
    testing::internal::CaptureStdout();
    const NCollection_List<TopoDS_Shape> available = view->getAvlEdge(empty);
    // The whole output is compared, so a line end or a second message would fail. The cube has 12
    // edges but reports once: the first edge not found ends the work on that leaf.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception catched by TViewShape::getAvlEdge(...)");
    EXPECT_TRUE(available.IsEmpty());
}

TEST(AvailableEdges, EdgesMissingFromTheMapEndTheLeafButNotTheGroup)
{
    // The map knows only the second leaf: the first reports and gives
    // nothing, the second still gives its edges.
    Handle_TViewShape first = ViewShapes::leaf(Solids::cube10());
    Handle_TViewShape second = ViewShapes::leaf(Solids::box5x10x10());
    Handle_TViewShape group = new TViewShape();
    group->AddChild(first);
    group->AddChild(second);
    TViewShape::EdgeFaceMap map;
    second->setEdgeFaceMap(map);
    testing::internal::CaptureStdout();
    const NCollection_List<TopoDS_Shape> available = group->getAvlEdge(map);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception catched by TViewShape::getAvlEdge(...)");
    EXPECT_EQ(available.Size(), 8);
}

TEST(AdjacentFacesOfEdge, LocatedSolidsGiveFacesWhereTheyAreInTheWorld)
{
    // Each instance of the assembly carries its own location; the display
    // shape is placed on top of that.
    const TopoDS_Shape assembly = Solids::locatedSolids();
    const gp_Trsf placement = ViewShapes::translation(0, 0, 7) * ViewShapes::rotationZ(10);
    Handle_TViewShape view = ViewShapes::leaf(assembly, placement);

    TopTools_IndexedMapOfShape edges;
    // Map keys compare the location as well as the underlying shape, so each instance contributes
    // its own 12 edges: 1 to 12 for the first, 13 to 24 for the second.
    TopExp::MapShapes(assembly, TopAbs_EDGE, edges);
    ASSERT_EQ(edges.Extent(), 24);
    for (int i : {1, 13, 24}) {
        // The edge is passed as it sits in the assembly, without the display placement, while the
        // faces come back with that placement applied.
        const std::vector<TopoDS_Shape> faces = view->GetAdjacentFaceFaromTopoDSEdge(TopoDS::Edge(edges(i)));
        ASSERT_EQ(faces.size(), 2u) << "edge " << i;
        const int instance = i <= 12 ? 0 : 1;
        const Bnd_Box world
            = worldBox(ViewShapes::box(10, 20, 5), placement * Solids::locatedSolidsInstanceTrsf(instance));
        for (const TopoDS_Shape& face : faces) {
            EXPECT_TRUE(inside(boxOf(face), world)) << "edge " << i;
            // Moved puts the placement in front of the edge's own location. The placed edge must
            // lie in each face's box, which ties the answer to this edge and not just to the right
            // instance.
            EXPECT_TRUE(inside(boxOf(TopoDS::Edge(edges(i)).Moved(TopLoc_Location(placement))), boxOf(face)));
        }
    }
}

TEST(AdjacentFacesOfEdge, PlacedGroupGivesTheLeafsFacesAtTheLeafsPlacement)
{
    const ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    TopExp_Explorer it(placed.second->Shape(), TopAbs_EDGE);
    const TopoDS_Edge edge = TopoDS::Edge(it.Current());
    const std::vector<TopoDS_Shape> faces = placed.group->GetAdjacentFaceFaromTopoDSEdge(edge);
    ASSERT_EQ(faces.size(), 2u);
    const Bnd_Box world = worldBox(placed.second->Shape(), placed.second->Transformation());
    for (const TopoDS_Shape& face : faces)
        EXPECT_TRUE(inside(boxOf(face), world));
}

TEST(AdjacentFacesOfEdge, MovedEdgeIsNotFound)
{
    Handle_TViewShape view = new TViewShape(Solids::cube10());
    // The explorer is a temporary that ends with this statement, so the edge is kept by value.
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(view->Shape(), TopAbs_EDGE).Current());
    EXPECT_EQ(view->GetAdjacentFaceFaromTopoDSEdge(edge).size(), 2u);
    // The moved edge shares its geometry with the original and differs only in location. That is
    // enough to miss, and a miss gives an empty list.
    const TopoDS_Edge moved = TopoDS::Edge(edge.Moved(TopLoc_Location(ViewShapes::translation(1, 0, 0))));
    EXPECT_TRUE(view->GetAdjacentFaceFaromTopoDSEdge(moved).empty());
}

TEST(CurveFaceCache, IsBuiltOnceAndKeptAfterMoves)
{
    opencascade::handle<CacheProbe> group = new CacheProbe();
    group->AddChild(ViewShapes::leaf(Solids::cube10()));
    opencascade::handle<CacheProbe> view = new CacheProbe(Solids::cube10());
    view->UpdateAdjacentFace();
    // One curve for each of the box's 12 edges. The second update must leave the same curves in
    // the same order although the display placement has changed.
    const std::vector<const Geom_Curve*> keys = view->cacheKeys();
    EXPECT_EQ(keys.size(), 12u);

    view->SetLocalTransformation(new TopLoc_Datum3D(ViewShapes::translation(50, 0, 0)));
    view->UpdateAdjacentFace();
    EXPECT_EQ(view->cacheKeys(), keys);

    // A group's own shape is null; its leaves' edges land in its cache.
    group->UpdateAdjacentFace();
    EXPECT_EQ(group->cacheKeys().size(), 12u);
}
