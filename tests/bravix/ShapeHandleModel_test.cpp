/*
 * Checks how a tree of placed presentations is flattened into plain shapes, and how two arrow
 * builders size their solids. The main tree test builds nested boxes whose placements compose from
 * root to leaf, then compares the leaves, the overall box, the face and edge maps and the merged
 * compound with numbers worked out by hand. Positions are read from bounding boxes, so a wrong or
 * missing placement shows as a shifted or swapped extent.
 */
#include "bravix/ShapeHandleModel.h"

#include <AIS_Shape.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gtest/gtest.h>

#include "bravix/ShapeHandleArrows.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/Solids.h"

namespace {

using GeomExpect::expectBox;
using Solids::rotationZ;
using Solids::translation;
using Solids::volume;

// Plain kernel presentations, nested two deep, each placed: the library walks
// any AIS_Shape tree, not only display shapes of the model.
opencascade::handle<AIS_Shape> nestedTree()
{
    // A node with a null shape only groups and places its children. It adds no leaf of its own, so
    // this tree has four nodes but two leaves.
    opencascade::handle<AIS_Shape> root = new AIS_Shape(TopoDS_Shape());
    root->SetLocalTransformation(new TopLoc_Datum3D(translation(0, 0, 100)));
    opencascade::handle<AIS_Shape> inner = new AIS_Shape(TopoDS_Shape());
    inner->SetLocalTransformation(new TopLoc_Datum3D(rotationZ(90)));
    opencascade::handle<AIS_Shape> a = new AIS_Shape(Solids::box(10, 20, 30));
    a->SetLocalTransformation(new TopLoc_Datum3D(translation(5, 0, 0)));
    opencascade::handle<AIS_Shape> b = new AIS_Shape(Solids::box(1, 1, 1));
    // The order of the children fixes the order of the leaves: the box under the inner node comes
    // before the one added to the root last.
    inner->AddChild(a);
    root->AddChild(inner);
    root->AddChild(b);
    return root;
}

} // namespace

TEST(ShapeHandleModel, LeavesComeDepthFirstInWorldCoordinates)
{
    const opencascade::handle<AIS_Shape> root = nestedTree();
    // The first box spans x 5 to 15 and y 0 to 20 after its own shift. The quarter turn sends (x,
    // y) to (-y, x), giving x -20 to 0 and y 5 to 15, and the root then lifts it to z 100.
    const std::vector<TopoDS_Shape> placed = ShapeHandle::getShapes(root, true);
    ASSERT_EQ(placed.size(), 2u);
    // Box at x 5, turned by 90 degrees about Z, lifted by 100.
    expectBox(Solids::boundingBox(placed[0]), gp_Pnt(-20, 5, 100), gp_Pnt(0, 15, 130), 1e-6);
    expectBox(Solids::boundingBox(placed[1]), gp_Pnt(0, 0, 100), gp_Pnt(1, 1, 101), 1e-6);

    const std::vector<TopoDS_Shape> stored = ShapeHandle::getShapes(root, false);
    ASSERT_EQ(stored.size(), 2u);
    expectBox(Solids::boundingBox(stored[0]), gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 30), 1e-6);

    expectBox(ShapeHandle::get_full_aabb(root), gp_Pnt(-20, 0, 100), gp_Pnt(1, 15, 130), 1e-6);
    EXPECT_TRUE(ShapeHandle::get_full_aabb(new AIS_Shape(TopoDS_Shape())).IsVoid());
    EXPECT_TRUE(ShapeHandle::getShapes(opencascade::handle<AIS_Shape>(), true).empty());

    TopTools_IndexedMapOfShape faces, edges;
    ShapeHandle::GetAllFace(root, faces);
    ShapeHandle::GetAllEdge(root, edges);
    // The map keeps one entry per shape, so an edge shared by two faces counts once: 2 * 6 faces
    // and 2 * 12 edges.
    EXPECT_EQ(faces.Extent(), 12);
    EXPECT_EQ(edges.Extent(), 24);
    // The same placed faces on every call, until the tree moves.
    ShapeHandle::GetAllFace(root, faces);
    // Locations compare by the identity of their transformation objects, not by their numbers.
    // Placements built anew on the second call would count as new faces and bring this to 24.
    EXPECT_EQ(faces.Extent(), 12);
    EXPECT_TRUE(ShapeHandle::getShapes(root, true)[0].IsEqual(placed[0]));

    const TopoDS_Compound merged = ShapeHandle::getMergeShp(root);
    int parts = 0;
    // The iterator visits direct children only, so this counts one part per leaf and not the faces
    // below.
    for (TopoDS_Iterator it(merged); it.More(); it.Next())
        ++parts;
    EXPECT_EQ(parts, 2);
    expectBox(Solids::boundingBox(merged), gp_Pnt(-20, 0, 100), gp_Pnt(1, 15, 130), 1e-6);

    int kept = 0;
    const TopoDS_Compound some = ShapeHandle::mergeShps({TopoDS_Shape(), Solids::box(1, 1, 1)});
    for (TopoDS_Iterator it(some); it.More(); it.Next())
        ++kept;
    EXPECT_EQ(kept, 1);
}

TEST(ShapeHandleModel, ScaledPlacementsAreAppliedToTheGeometry)
{
    gp_Trsf scaled;
    scaled.SetScale(gp_Pnt(0, 0, 0), 2.0);
    opencascade::handle<AIS_Shape> leaf = new AIS_Shape(Solids::box(1, 2, 3));
    leaf->SetLocalTransformation(new TopLoc_Datum3D(scaled));
    const std::vector<TopoDS_Shape> placed = ShapeHandle::getShapes(leaf, true);
    ASSERT_EQ(placed.size(), 1u);
    expectBox(Solids::boundingBox(placed[0]), gp_Pnt(0, 0, 0), gp_Pnt(2, 4, 6), 1e-6);
}

TEST(ShapeHandleModel, CheckTopoDS)
{
    EXPECT_FALSE(ShapeHandle::CheckTopoDS(TopoDS_Shape()));
    const TopoDS_Shape box = Solids::box(1, 2, 3);
    EXPECT_TRUE(ShapeHandle::CheckTopoDS(box));
    TopExp_Explorer face(box, TopAbs_FACE);
    // A lone face passes although it bounds nothing. The same face wrapped in a shell and a solid
    // is refused below.
    EXPECT_TRUE(ShapeHandle::CheckTopoDS(face.Current()));

    // A solid bounded by a single face is not closed.
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face.Current());
    TopoDS_Solid open;
    builder.MakeSolid(open);
    builder.Add(open, shell);
    EXPECT_FALSE(ShapeHandle::CheckTopoDS(open));
}

TEST(ShapeHandleArrows, TraceArrowHasItsTipAtTheOriginAndItsShaftAlongZ)
{
    const TopoDS_Shape arrow = ShapeHandle::geneTraceArrow(0.2, 50.0);
    EXPECT_TRUE(BRepCheck_Analyzer(arrow).IsValid());
    const Bnd_Box box = Solids::boundingBox(arrow);
    ASSERT_FALSE(box.IsVoid());
    EXPECT_NEAR(box.CornerMin().Z(), 0.0, 1e-9);
    EXPECT_NEAR(box.CornerMax().Z(), 50.0, 1e-9);
    // The head is wider than the shaft.
    EXPECT_GT(box.CornerMax().X(), 0.2 * 2);
    // A bare shaft of radius 0.2 and length 40 has a volume of about 5.03, which serves as a lower
    // bound for the whole arrow of length 50.
    EXPECT_GT(volume(arrow), M_PI * 0.2 * 0.2 * 40.0);

    const Bnd_Box longer = Solids::boundingBox(ShapeHandle::geneTraceArrow(0.2, 100.0));
    EXPECT_NEAR(longer.CornerMax().Z(), 100.0, 1e-9);
    // Doubling the length must leave the width alone, so the head does not grow with the arrow.
    EXPECT_NEAR(longer.CornerMax().X(), box.CornerMax().X(), 1e-9);

    EXPECT_THROW(ShapeHandle::geneTraceArrow(0.0, 50.0), Standard_ConstructionError);
    EXPECT_THROW(ShapeHandle::geneTraceArrow(0.2, -1.0), Standard_ConstructionError);
}

TEST(ShapeHandleArrows, LineArrowHeadEndsAtTheTip)
{
    const TopoDS_Shape head = ShapeHandle::MakeLineArrowHead(gp_Pnt(0, 0, 10), gp::DX(), M_PI / 6, 5.0);
    // The angle is measured from the axis to the side of the cone. With 30 degrees and a height of
    // 5 the base radius is about 2.89, and the base lies at x -5, behind the tip.
    const double radius = 5.0 * std::tan(M_PI / 6);
    expectBox(Solids::boundingBox(head), gp_Pnt(-5, -radius, 10 - radius), gp_Pnt(0, radius, 10 + radius), 1e-6);
    EXPECT_NEAR(volume(head), M_PI * radius * radius * 5.0 / 3.0, 1e-6);
    // At a right angle the tangent has no finite value and no cone exists, and a height of zero
    // leaves no solid.
    EXPECT_THROW(ShapeHandle::MakeLineArrowHead(gp_Pnt(0, 0, 0), gp::DX(), M_PI / 2, 5.0), Standard_ConstructionError);
    EXPECT_THROW(ShapeHandle::MakeLineArrowHead(gp_Pnt(0, 0, 0), gp::DX(), M_PI / 6, 0.0), Standard_ConstructionError);
}
