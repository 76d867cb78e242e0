/*
 * Checks a workpiece by giving it a shape and a placement, running one operation and comparing the
 * result with geometry worked out separately from the same shape. The operations are finding the
 * faces beside a weld edge, finding similar seams, exporting meshes, saving and loading, measuring
 * the box and swapping to a second shape. A recurring question is in which frame a result is
 * given: faces and boxes include the placement, while exported meshes leave it out. Exports go to
 * scratch files that the fixture removes, and messages are caught from standard output.
 */
#include "workpieces/model/TWorkpiece.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/kernel/WeldParts.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/TWeldPath.h"

using ViewShapes::translation;

namespace {

void expectBox(const Bnd_Box& box, const gp_Pnt& low, const gp_Pnt& high, double tol)
{
    // Reading the corners of a void box throws, so the helper stops here. The fatal check leaves
    // this function only; the calling test goes on.
    ASSERT_FALSE(box.IsVoid());
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, low.X(), tol);
    EXPECT_NEAR(y0, low.Y(), tol);
    EXPECT_NEAR(z0, low.Z(), tol);
    EXPECT_NEAR(x1, high.X(), tol);
    EXPECT_NEAR(y1, high.Y(), tol);
    EXPECT_NEAR(z1, high.Z(), tol);
}

gp_Pnt corner(const Bnd_Box& box, bool high)
{
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return high ? gp_Pnt(x1, y1, z1) : gp_Pnt(x0, y0, z0);
}

// The vertices and faces of an OBJ file, counted from its lines, and the box
// of its vertices.
struct ObjCount {
    int vertices = 0;
    int faces = 0;
    Bnd_Box box;
};

// A file that cannot be opened gives no lines, and so zero counts and a void box, which the
// callers' checks then report.
ObjCount readObj(const std::string& path)
{
    ObjCount count;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The space in the prefix keeps normals (vn) and texture points (vt) out of the count, and
        // rfind with position 0 looks at the start of the line alone.
        if (line.rfind("v ", 0) == 0) {
            ++count.vertices;
            double x, y, z;
            // A vertex line is counted in any case, but it widens the box only if all three
            // numbers can be read.
            if (std::sscanf(line.c_str(), "v %lf %lf %lf", &x, &y, &z) == 3)
                count.box.Add(gp_Pnt(x, y, z));
        } else if (line.rfind("f ", 0) == 0) {
            ++count.faces;
        }
    }
    return count;
}

// End points of every edge of the shape, in exploration order.
std::vector<gp_Pnt> edgeEnds(const TopoDS_Shape& shape)
{
    std::vector<gp_Pnt> ends;
    // An edge shared by two faces is visited once for each, so points repeat. Two walks over the
    // same shape use the same order, which lets callers compare the lists by index.
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(e.Current()), a, b);
        ends.push_back(BRep_Tool::Pnt(a));
        ends.push_back(BRep_Tool::Pnt(b));
    }
    return ends;
}

class WorkpieceTest : public ::testing::Test {
protected:
    std::string scratch(const std::string& stem) const
    {
        // The process id keeps test processes that run at the same time from writing to one
        // another's files.
        return ::testing::TempDir() + stem + "_" + std::to_string(::getpid()) + ".obj";
    }
    // Runs after a failed check too. Removing a file that was not written merely fails, and the
    // result is ignored.
    void TearDown() override
    {
        for (const std::string& file : files)
            std::remove(file.c_str());
    }
    std::string objFile(const std::string& stem)
    {
        // The name is noted before anything is written, so a half-finished export is cleaned up as
        // well.
        files.push_back(scratch(stem));
        return files.back();
    }

    std::vector<std::string> files;
};

} // namespace

TEST_F(WorkpieceTest, AddWeldFaceGivesThePathTheFacesAtThePlacement)
{
    const TopoDS_Shape solid = Solids::tJoint();
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(solid));
    const gp_Trsf placed = translation(0, 0, 250);
    workpiece.setLocTransformation(placed);
    // The map from edges to faces is built from the shape set above, so it comes after
    // SetViewShape and before the first lookup.
    workpiece.setEdgeFaceMap();
    TWeldSeam seam;

    // This edge belongs to no solid. The lookup must report that and leave the weld path without
    // faces.
    TopoDS_Edge stray = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 2, 3)).Edge();
    ::testing::internal::CaptureStdout();
    workpiece.addWeldFace(stray, &seam);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "No Face Match Weld!");
    EXPECT_TRUE(seam.getWeldPath()->getAdjFaces().empty());

    // The edge is given in the solid's own coordinates, at z = 10, although the workpiece stands
    // 250 higher. The lookup works on the unplaced shape, and the placement appears on the faces
    // it returns.
    TopoDS_Edge inside = Solids::findEdge(solid, gp_Pnt(0, 45, 10), gp_Pnt(200, 45, 10));
    workpiece.addWeldFace(inside, &seam);
    const std::vector<TopoDS_Face>& faces = seam.getWeldPath()->getAdjFaces();
    ASSERT_EQ(faces.size(), 2u);
    for (const TopoDS_Face& face : faces)
        EXPECT_TRUE(gpHandle::sameTrsf(face.Location().Transformation(), placed, 1e-12));
}

// An assembly as a reader gives it: a placed group holding a placed
// sub-group, holding a placed leaf whose L block carries its own location.
// The faces land where the block stands in the world, as the shape layer's
// faces of the edge do.
TEST_F(WorkpieceTest, AddWeldFacePlacesTheFacesOfANestedPlacedLeaf)
{
    // This location sits inside the shape itself, apart from the placements of the tree nodes, and
    // is easily lost when faces are looked up.
    const gp_Trsf own = translation(0, 0, 10);
    const TopoDS_Shape block = Solids::lSolid().Moved(TopLoc_Location(own));
    // The right-hand factor acts first: the group is turned about Z and then lifted by 100.
    const gp_Trsf groupPlace = translation(0, 0, 100) * ViewShapes::rotationZ(30);
    const gp_Trsf subPlace = translation(20, 0, 0);
    const gp_Trsf leafPlace = translation(0, 0, 50);
    opencascade::handle<TViewShape> group = new TViewShape();
    opencascade::handle<TViewShape> sub = new TViewShape();
    // A small box comes first, so the wanted block is not simply the first child.
    sub->AddChild(new TViewShape(Solids::box(5, 5, 5)));
    sub->AddChild(ViewShapes::leaf(block, leafPlace));
    sub->SetLocalTransformation(subPlace);
    group->AddChild(sub);
    TWorkpiece workpiece;
    workpiece.SetViewShape(group);
    workpiece.setLocTransformation(groupPlace);
    workpiece.setEdgeFaceMap();

    // The inside corner as the block stores it (its own location included).
    const TopoDS_Edge stored = Solids::findEdge(
        block, Solids::lSolidCornerStart().Transformed(own), Solids::lSolidCornerEnd().Transformed(own));
    // The lookup gets a copy, and the original is used again below for the shape layer's own
    // search.
    TopoDS_Edge corner = stored;
    TWeldSeam seam;
    workpiece.addWeldFace(corner, &seam);
    const std::vector<TopoDS_Face>& faces = seam.getWeldPath()->getAdjFaces();
    ASSERT_EQ(faces.size(), 2u);
    // From the outermost placement to the innermost. The turn about Z and the shift along X leave
    // heights alone, so the lifts of 10, 50 and 100 add 160 to the corner's height.
    const gp_Trsf world = groupPlace * subPlace * leafPlace * own;
    const std::vector<TopoDS_Shape> expected = group->GetAdjacentFaceFaromTopoDSEdge(stored);
    ASSERT_EQ(expected.size(), 2u);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_TRUE(gpHandle::sameTrsf(faces[i].Location().Transformation(), world, 1e-9)) << i;
        // Same TShape means the very same face and not merely an equal one; comparing by index
        // also requires the same order.
        EXPECT_EQ(faces[i].TShape(), expected[i].TShape()) << i;
        EXPECT_TRUE(gpHandle::sameTrsf(expected[i].Location().Transformation(), world, 1e-9)) << i;
    }
    // The corner line runs at z = 50 + 10 + 50 + 100 in the world.
    const Bnd_Box box = ViewShapes::boundingBox(faces[0]);
    EXPECT_FALSE(box.IsOut(Solids::lSolidCornerStart().Transformed(world)));
    EXPECT_NEAR(Solids::lSolidCornerStart().Transformed(world).Z(), 210.0, 1e-9);
}

TEST_F(WorkpieceTest, SimilarSeamsAreTheParallelInsideCornersTurnedTheSeamsWay)
{
    const TopoDS_Shape solid = Solids::tJoint();
    // The workpiece shares the solid's geometry by handle, so the end points are copied now to
    // reveal any change made in place later.
    const std::vector<gp_Pnt> before = edgeEnds(solid);
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(solid));
    TWeldSeam seam;
    // The seam runs against the edge's own direction.
    seam.getWeldPath()->init(TGeoCurve(gp_Pnt(200, 55, 10), gp_Pnt(0, 55, 10)), workpiece.GetViewShape());

    const std::vector<TGeoCurve> similar = workpiece.getSimilarWeldCurves(&seam);
    // The seam's own edge at y = 55 is counted along with its parallel at y = 45.
    ASSERT_EQ(similar.size(), 2u);
    std::vector<double> ys;
    for (const TGeoCurve& curve : similar) {
        EXPECT_NEAR(curve.getStartPt().X(), 200.0, 1e-7);
        EXPECT_NEAR(curve.getEndPt().X(), 0.0, 1e-7);
        EXPECT_NEAR(curve.getStartPt().Z(), 10.0, 1e-7);
        ys.push_back(curve.getStartPt().Y());
    }
    // The order of the results is not part of what is checked, so the values are sorted before
    // being compared.
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[0], 45.0, 1e-7);
    EXPECT_NEAR(ys[1], 55.0, 1e-7);

    // The workpiece's own geometry is untouched.
    const std::vector<gp_Pnt> after = edgeEnds(solid);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_LT(after[i].Distance(before[i]), 1e-12) << "edge end " << i;
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());

    // The tray's floor corners: 180 long ones only (the 100 long differ by
    // more than 10, the upright ones are 70).
    TWorkpiece tray;
    tray.SetViewShape(new TViewShape(WeldParts::openTray()));
    TWeldSeam floor;
    floor.getWeldPath()->init(
        TGeoCurve(WeldParts::trayFloorCornerStart(), WeldParts::trayFloorCornerEnd()), tray.GetViewShape());
    EXPECT_EQ(tray.getSimilarWeldCurves(&floor).size(), 2u);
}

TEST_F(WorkpieceTest, ObjExportCountsWhatItWrites)
{
    TopoDS_Shape box = ViewShapes::box(10, 20, 30);
    // The export writes the stored triangulation and does not create one, so the box has to be
    // meshed first; the unmeshed part further down shows the refusal.
    BRepMesh_IncrementalMesh(box, 1.0);
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(box));
    const gp_Trsf placed = translation(5, 0, 0);
    workpiece.setLocTransformation(placed);

    const std::string upper = objFile("upper");
    ASSERT_TRUE(workpiece.ExportObjWorkpieceModel(upper));
    // A box has 6 faces of 2 triangles each, 12 in all. This export leaves out one face and writes
    // 10, while the whole export writes the 12.
    EXPECT_EQ(readObj(upper).faces, 10);
    const std::string whole = objFile("whole");
    ASSERT_TRUE(workpiece.ExportWholeObjWorkpieceModel(whole));
    const ObjCount all = readObj(whole);
    EXPECT_EQ(all.faces, 12);
    // The workpiece stands at x = 5 to 15, but the file has 0 to 10: the mesh is written in the
    // part's own frame.
    expectBox(all.box, gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 30), 1e-9);
    // Exporting in the part's frame must not leave the workpiece moved, so the placement is
    // compared exactly.
    EXPECT_TRUE(gpHandle::sameTrsf(workpiece.getTransformation(), placed, 0.0));

    // An unmeshed part and an unwritable file write nothing, say so and keep
    // the placement.
    TWorkpiece bare;
    bare.SetViewShape(new TViewShape(ViewShapes::box(1, 1, 1)));
    const std::string none = objFile("none");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(bare.ExportWholeObjWorkpieceModel(none));
    EXPECT_FALSE(workpiece.ExportWholeObjWorkpieceModel("/nonexistent-folder/x.obj"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
        "Cannot export the workpiece mesh to " + none
            + "\nCannot export the workpiece mesh to /nonexistent-folder/x.obj\n");
    // A refused export must not leave an empty file behind.
    EXPECT_FALSE(std::ifstream(none).good());
    EXPECT_TRUE(gpHandle::sameTrsf(workpiece.getTransformation(), placed, 0.0));
}

TEST_F(WorkpieceTest, LocatedAssemblyIsWrittenWhereItsPartsAre)
{
    const TopoDS_Shape assembly = Solids::locatedSolids();
    BRepMesh_IncrementalMesh(assembly, 1.0);
    TWorkpiece workpiece;
    workpiece.SetViewShape(ViewShapes::leaf(assembly, translation(0, 0, 40)));
    const std::string whole = objFile("assembly");
    ASSERT_TRUE(workpiece.ExportWholeObjWorkpieceModel(whole));
    const ObjCount written = readObj(whole);
    EXPECT_EQ(written.faces, 24);
    // The expected box is taken from the assembly without the lift of 40. The leaf's placement
    // must be missing from the file, while the locations inside the assembly must be kept.
    const Bnd_Box expected = ViewShapes::boundingBox(assembly);
    expectBox(written.box, corner(expected, false), corner(expected, true), 1e-9);
}

TEST_F(WorkpieceTest, RecordRoundTripAndRefusedRecords)
{
    TWorkpiece workpiece;
    workpiece.SetViewShape(ViewShapes::placedGroup().group);
    const gp_Trsf placed = workpiece.getTransformation();
    Json::Value json;
    workpiece.ToJson(json);
    // Passing the record through text makes the numbers go through printing and parsing, as they
    // would in a saved file.
    json = JsonText::roundTrip(json);
    EXPECT_EQ(json["type"].asString(), "step");

    TWorkpiece loaded;
    ASSERT_TRUE(loaded.FromJson(json));
    EXPECT_EQ(loaded.Uuid(), workpiece.Uuid());
    EXPECT_TRUE(gpHandle::sameTrsf(loaded.getTransformation(), placed, 1e-12));
    EXPECT_TRUE(gpHandle::sameTrsf(loaded.getInitTrsf(), placed, 1e-12));
    EXPECT_EQ(loaded.GetViewShape()->childCount(), 2);
    EXPECT_EQ(loaded.GetViewShape()->SelectionMode(), 0);
    // The loaded placement also becomes the initial one, so a reset right after loading moves
    // nothing.
    loaded.resetPos();
    EXPECT_TRUE(gpHandle::sameTrsf(loaded.getTransformation(), placed, 1e-12));
    Json::Value again;
    loaded.ToJson(again);
    EXPECT_EQ(again["Trsf"], json["Trsf"]);
    EXPECT_EQ(again["data"]["childs"].size(), json["data"]["childs"].size());

    Json::Value broken = json;
    // The record keeps its identifier but loses its shape, so the message below can still name the
    // workpiece.
    broken["data"] = Json::Value(Json::objectValue);
    broken["data"]["data"] = "not a shape";
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(loaded.FromJson(broken));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
        "Workpiece record without a readable shape: " + workpiece.Uuid().to_string() + "\n");
    // The refused record must not take away the shape already loaded, whose two children are still
    // there.
    EXPECT_EQ(loaded.GetViewShape()->childCount(), 2);
}

TEST_F(WorkpieceTest, BoundingBoxOfAPlacedBoxAndOfAGroup)
{
    TWorkpiece box;
    box.SetViewShape(ViewShapes::leaf(ViewShapes::box(10, 20, 30), translation(100, 0, 0)));
    // The box of length 10 placed at x = 100 spans 100 to 110. The wider tolerance leaves room for
    // the small gap a bounding box may carry.
    expectBox(box.getBBX(), gp_Pnt(100, 0, 0), gp_Pnt(110, 20, 30), 1e-3);

    TWorkpiece group;
    const ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    group.SetViewShape(placed.group);
    const Bnd_Box expected = ViewShapes::worldBox(placed.group);
    expectBox(group.getBBX(), corner(expected, false), corner(expected, true), 1e-3);
    // Without a shape the result is a void box, not an error.
    EXPECT_TRUE(TWorkpiece().getBBX().IsVoid());
}

TEST_F(WorkpieceTest, SwappingToTheUnfusedShapeKeepsPlacementsAndNeedsNoWelds)
{
    TWorkpiece workpiece;
    workpiece.SetViewShape(ViewShapes::leaf(ViewShapes::box(10, 10, 10), translation(0, 0, 20)));
    // Stores the height of 20 as the state to return to. It must come before the move by 30, or
    // the reset at the end would keep that move.
    workpiece.GetViewShape()->updateInitState();
    const opencascade::handle<TViewShape> fused = workpiece.GetViewShape();
    const opencascade::handle<TViewShape> unfused = ViewShapes::leaf(ViewShapes::box(10, 10, 5));
    workpiece.SetUnFusedViewShape(unfused);
    workpiece.transformBy(translation(30, 0, 0));

    TWeldSeam seam;
    workpiece.addWeld(&seam);
    // While a weld is attached the swap is refused and the fused shape stays, since the weld
    // refers to that shape's geometry.
    EXPECT_FALSE(workpiece.ChangedViewShapeModel());
    EXPECT_EQ(workpiece.GetViewShape(), fused);
    workpiece.deleteWeld(&seam);
    EXPECT_FALSE(workpiece.checkWeld(&seam));

    ASSERT_TRUE(workpiece.ChangedViewShapeModel());
    EXPECT_EQ(workpiece.GetViewShape(), unfused);
    // The two shapes trade places, so the fused one stays available for a swap back.
    EXPECT_EQ(workpiece.GetUnFusedViewShape(), fused);
    // The second shape was made without a placement; it takes over the lift of 20 and the move of
    // 30 from the first.
    EXPECT_TRUE(gpHandle::sameTrsf(workpiece.getTransformation(), translation(30, 0, 20), 1e-12));
    EXPECT_GT(workpiece.getEdgeFaceMap().Extent(), 0);
    // The initial state moves over as well: the reset undoes the 30 and keeps the 20, although it
    // was stored on the other shape.
    workpiece.resetPos();
    EXPECT_TRUE(gpHandle::sameTrsf(workpiece.getTransformation(), translation(0, 0, 20), 1e-12));
}
