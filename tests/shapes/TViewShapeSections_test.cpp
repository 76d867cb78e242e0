// Seam sections: probe-circle sections, adjacent faces along a curve, the
// weld-vector pair and the concavity tests.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bravix/ShapeHandleCurves.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/ViewShapes.h"
#include "shapes/TViewShape.h"

namespace {

using Handle_TViewShape = opencascade::handle<TViewShape>;

std::vector<TopoDS_Shape> allFaces(const Handle_TViewShape& view)
{
    TViewShape::ShapeMap map;
    view->getAllFace(map);
    std::vector<TopoDS_Shape> faces;
    for (int i = 1; i <= map.Extent(); ++i)
        faces.push_back(map(i));
    return faces;
}

gp_Pln planeOf(const TopoDS_Shape& face)
{
    return BRepAdaptor_Surface(TopoDS::Face(face)).Plane();
}

// Point of a probe circle of radius 5 about the origin in the XY plane.
gp_Pnt onCircle(double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return gp_Pnt(5.0 * std::cos(a), 5.0 * std::sin(a), 0.0);
}

struct Pair {
    bool found;
    int first;
    int second;
};

Pair weldVector(const Handle_TViewShape& view, const gp_Pnt& centre, const std::vector<gp_Pnt>& points)
{
    Pair pair {false, 0, 0};
    pair.found = view->GetWeldVectorFromSectionPoints(centre, points, pair.first, pair.second);
    return pair;
}

// Sections of the probe circle at the curve's middle with every face.
std::vector<gp_Pnt> middleSection(
    const Handle_TViewShape& view, const opencascade::handle<Geom_Curve>& curve, std::vector<int>& faceIndices)
{
    const double middle = 0.5 * (curve->FirstParameter() + curve->LastParameter());
    return TViewShape::GetCircleAndFaceSection(
        ShapeHandle::makeProbeCircle(curve, middle, 5.0), allFaces(view), faceIndices);
}

Pair weldVectorAtMiddle(const Handle_TViewShape& view, const opencascade::handle<Geom_Curve>& curve)
{
    std::vector<int> faceIndices;
    const std::vector<gp_Pnt> points = middleSection(view, curve, faceIndices);
    return weldVector(view, curve->Value(0.5 * (curve->FirstParameter() + curve->LastParameter())), points);
}

// A model whose triangles no probe ray in the XY plane can meet.
Handle_TViewShape farModel()
{
    return new TViewShape(ViewShapes::box(1, 1, 1, gp_Pnt(0, 0, -1000)));
}

// Thin plates that probe circles about the Y axis cross only for y within 1
// of a plate's centre (two faces each, z = +-1).
TopoDS_Shape markerPlates(std::initializer_list<double> centres)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (double c : centres)
        builder.Add(compound, ViewShapes::box(7, 2, 2, gp_Pnt(3, c - 1, -1)));
    return compound;
}

// A block x in [-20, 20], z in [-20, 6], 100 long along +Y, with a trough of
// radius 6 cut along its top: the trough's floor runs along the Y axis. A
// small bar sunk into the block below the floor gives the probe circle about
// the Y axis two more faces, at x = +-1.
TopoDS_Shape troughWithSunkBar()
{
    const TopoDS_Shape block = ViewShapes::box(40, 100, 26, gp_Pnt(-20, 0, -20));
    const TopoDS_Shape cylinder
        = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -1, 6), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)), 6.0, 102.0).Shape();
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, BRepAlgoAPI_Cut(block, cylinder).Shape());
    builder.Add(compound, ViewShapes::box(2, 100, 4, gp_Pnt(-1, 0, -7)));
    return compound;
}

std::vector<double> planeYs(const std::vector<TopoDS_Shape>& faces)
{
    std::vector<double> ys;
    for (const TopoDS_Shape& face : faces)
        ys.push_back(BRepAdaptor_Surface(TopoDS::Face(face)).Value(0.5, 0.5).Y());
    return ys;
}

} // namespace

TEST(CircleSection, InsideCornerOfLSolidCutsEachCornerFaceOnceAndPrintsNothing)
{
    Handle_TViewShape view = new TViewShape(Solids::lSolid());
    const std::vector<TopoDS_Shape> faces = allFaces(view);
    const opencascade::handle<Geom_Curve> corner
        = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());

    testing::internal::CaptureStdout();
    std::vector<int> faceIndices {7, 7, 7};
    const std::vector<gp_Pnt> points = middleSection(view, corner, faceIndices);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(faceIndices.size(), 2u);
    EXPECT_NE(faceIndices[0], faceIndices[1]);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(points[k].Distance(gp_Pnt(50, 50, 50)), 5.0, 1e-7);
        EXPECT_LT(planeOf(faces[faceIndices[k]]).Distance(points[k]), 1e-7);
    }
    EXPECT_NEAR(points[0].Distance(points[1]), 5.0 * std::sqrt(2.0), 1e-7);

    // The one-face form agrees, and no faces give no points.
    const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(corner, 50.0, 5.0);
    EXPECT_EQ(TViewShape::GetCircleAndOneFaceSection(circle, faces[faceIndices[0]]).size(), 1u);
    EXPECT_TRUE(TViewShape::GetCircleAndFaceSection(circle, {}, faceIndices).empty());
    EXPECT_TRUE(faceIndices.empty());
}

TEST(CircleSection, FailedSectionReportsWithLineEndAndSkipsOnlyThatFace)
{
    Handle_TViewShape view = new TViewShape(Solids::lSolid());
    const opencascade::handle<Geom_Curve> corner
        = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(corner, 50.0, 5.0);
    const std::vector<TopoDS_Shape> corners = view->GetAdjacentFace(corner);
    ASSERT_EQ(corners.size(), 2u);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(TViewShape::GetCircleAndOneFaceSection(circle, TopoDS_Shape()).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error at checkWireSection\n");

    // The section object kept for the list goes on with the faces after a
    // failed one.
    std::vector<int> faceIndices;
    testing::internal::CaptureStdout();
    const std::vector<gp_Pnt> points = TViewShape::GetCircleAndFaceSection(
        circle, {TopoDS_Shape(), corners[0], TopoDS_Shape(), corners[1]}, faceIndices);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error at checkWireSection\nerror at checkWireSection\n");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(faceIndices, (std::vector<int> {1, 3}));
}

TEST(AdjacentFaces, MiddleProbeOfABoxEdgeFindsItsTwoFaces)
{
    Handle_TViewShape view = new TViewShape(Solids::cube10());
    const std::vector<TopoDS_Shape> faces = view->GetAdjacentFace(Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    ASSERT_EQ(faces.size(), 2u);
    for (const TopoDS_Shape& face : faces)
        EXPECT_LT(planeOf(face).Distance(gp_Pnt(5, 0, 0)), 1e-9);
}

TEST(AdjacentFaces, StepOutsideItsBoundsGivesNothing)
{
    Handle_TViewShape view = new TViewShape(markerPlates({0, 25, 50}));
    const opencascade::handle<Geom_Curve> axis = Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(0, 100, 0));
    EXPECT_TRUE(view->GetAllAdjacentFace(axis, 1e-5).empty());
    EXPECT_TRUE(view->GetAllAdjacentFace(axis, 0.6).empty());
    EXPECT_TRUE(view->GetAllAdjacentFace(axis, -0.1).empty());
}

TEST(AdjacentFaces, ProbesRunFromTheFirstParameterByTheStep)
{
    Handle_TViewShape view = new TViewShape(markerPlates({0, 25, 50}));
    const opencascade::handle<Geom_Curve> axis = Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(0, 100, 0));
    struct Case {
        double step;
        std::vector<double> plates; // in first-met order, two faces each
    };
    for (const Case& c : {Case {0.5, {0, 50}}, Case {0.25, {0, 25, 50}}, Case {0.1, {0, 50}}}) {
        std::vector<double> expected;
        for (double y : c.plates)
            expected.insert(expected.end(), {y, y});
        const std::vector<double> ys = planeYs(view->GetAllAdjacentFace(axis, c.step));
        ASSERT_EQ(ys.size(), expected.size()) << "step " << c.step;
        for (std::size_t k = 0; k < ys.size(); ++k)
            EXPECT_NEAR(ys[k], expected[k], 1.0) << "step " << c.step;
    }
}

TEST(AdjacentFaces, CullingByBoxesFindsWhatSectioningEveryFaceFinds)
{
    Handle_TViewShape view = new TViewShape(Solids::plateWithBosses(9));
    const std::vector<TopoDS_Shape> faces = allFaces(view);
    const opencascade::handle<Geom_Curve> foot = Solids::segment(gp_Pnt(10, 10, 0), gp_Pnt(30, 10, 0));

    TopTools_IndexedMapOfShape everyFace;
    for (double u = foot->FirstParameter(); u < foot->LastParameter(); u += 0.1 * 20.0) {
        const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(foot, u, 5.0);
        for (const TopoDS_Shape& face : faces)
            if (!TViewShape::GetCircleAndOneFaceSection(circle, face).empty())
                everyFace.Add(face);
    }
    const std::vector<TopoDS_Shape> culled = view->GetAllAdjacentFace(foot, 0.1);
    ASSERT_EQ(static_cast<int>(culled.size()), everyFace.Extent());
    for (std::size_t k = 0; k < culled.size(); ++k)
        EXPECT_TRUE(culled[k].IsSame(everyFace(static_cast<int>(k) + 1)));
    EXPECT_GE(culled.size(), 3u); // plate top, boss side, boss bottom (and the start end face)
}

TEST(AdjacentFaces, CurvesWithoutAFiniteRangeEndAtOnce)
{
    Handle_TViewShape view = new TViewShape(Solids::cube10());
    const opencascade::handle<Geom_Curve> line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0));
    EXPECT_TRUE(view->GetAllAdjacentFace(line, 0.1).empty());
    EXPECT_TRUE(view->GetAdjacentFace(line).empty());
    EXPECT_FALSE(view->IsConcaveEdge(line));
    EXPECT_FALSE(view->IsConcaveEdgeABS(line, false, {}));

    // Steps too small to move such large parameters on: one probe, no hang.
    const opencascade::handle<Geom_Curve> far = new Geom_TrimmedCurve(line, 1e18, 1e18 + 512.0);
    EXPECT_TRUE(view->GetAllAdjacentFace(far, 0.1).empty());
}

TEST(WeldVector, InsideCornerOfLSolidGivesTheCornerPair)
{
    Handle_TViewShape view = new TViewShape(Solids::lSolid());
    const Pair pair = weldVectorAtMiddle(view, Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()));
    EXPECT_TRUE(pair.found);
    EXPECT_EQ(pair.first, 0);
    EXPECT_EQ(pair.second, 1);
}

TEST(WeldVector, OuterEdgesOfBoxesGiveNoPair)
{
    // The 200 block is far thicker than the ray's reach: its bisector ray
    // starts inside the material and must count as blocked all the same.
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Pnt a, b;
    };
    for (const Case& c : {Case {"box 10", Solids::cube10(), gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)},
             Case {"block 200", Solids::block200(), gp_Pnt(0, 0, 0), gp_Pnt(200, 0, 0)},
             Case {"block 200 top", Solids::block200(), gp_Pnt(0, 200, 200), gp_Pnt(200, 200, 200)}}) {
        Handle_TViewShape view = new TViewShape(c.shape);
        const opencascade::handle<Geom_Curve> edge = Solids::segment(c.a, c.b);
        std::vector<int> faceIndices;
        ASSERT_EQ(middleSection(view, edge, faceIndices).size(), 2u) << c.name;
        const Pair pair = weldVectorAtMiddle(view, edge);
        EXPECT_FALSE(pair.found) << c.name;
        EXPECT_EQ(pair.first, 0) << c.name;
        EXPECT_EQ(pair.second, 0) << c.name;
        EXPECT_FALSE(view->IsConcaveEdge(edge)) << c.name;
    }
}

TEST(WeldVector, MirroredPlacementKeepsMaterialAndFreeSpaceApart)
{
    // A mirrored leaf turns its faces inside out unless the triangles are
    // wound again: the inside corner must stay concave and the outer edges
    // of the thick block must stay blocked.
    gp_Trsf mirror;
    mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Pnt a, b;
        bool concave;
    };
    for (const Case& c : {Case {"L corner", Solids::lSolid(), gp_Pnt(-50, 0, 50), gp_Pnt(-50, 100, 50), true},
             Case {"L outer", Solids::lSolid(), gp_Pnt(-150, 0, 0), gp_Pnt(-150, 100, 0), false},
             Case {"block 200", Solids::block200(), gp_Pnt(0, 0, 0), gp_Pnt(0, 200, 0), false},
             Case {"block 200 far", Solids::block200(), gp_Pnt(-200, 0, 200), gp_Pnt(-200, 200, 200), false}}) {
        Handle_TViewShape group = new TViewShape();
        group->AddChild(ViewShapes::leaf(c.shape, mirror));
        EXPECT_EQ(group->IsConcaveEdge(Solids::segment(c.a, c.b)), c.concave) << c.name;
    }
}

TEST(WeldVector, ThinTallWallDoesNotStealTheCornerPair)
{
    // A wall 3 thick on a base: the two wall faces also give a pair (about
    // 37 degrees) whose bisector ray starts inside the wall. It must be
    // refused, or its smaller angle would replace the corner pair.
    BRep_Builder builder;
    TopoDS_Compound joint;
    builder.MakeCompound(joint);
    builder.Add(joint, ViewShapes::box(200, 100, 10));
    builder.Add(joint, ViewShapes::box(200, 3, 150, gp_Pnt(0, 45, 10)));
    Handle_TViewShape view = new TViewShape(joint);
    const opencascade::handle<Geom_Curve> corner = Solids::segment(gp_Pnt(0, 45, 10), gp_Pnt(200, 45, 10));

    std::vector<int> faceIndices;
    const std::vector<gp_Pnt> points = middleSection(view, corner, faceIndices);
    ASSERT_GE(points.size(), 4u);
    const Pair pair = weldVector(view, gp_Pnt(100, 45, 10), points);
    ASSERT_TRUE(pair.found);
    const gp_Pnt onBase(100, 40, 10), onWall(100, 45, 15);
    const gp_Pnt& a = points[pair.first];
    const gp_Pnt& b = points[pair.second];
    EXPECT_TRUE((a.Distance(onBase) < 1e-7 && b.Distance(onWall) < 1e-7)
        || (a.Distance(onWall) < 1e-7 && b.Distance(onBase) < 1e-7));
}

TEST(WeldVector, BareTwoFaceModelIsReadByItsTriangleCount)
{
    // Four triangles make a tree of depth 0; the model still has triangles.
    Handle_TViewShape view = new TViewShape(Solids::twoFaceL());
    BRepExtrema_TriangleSet triangles;
    view->Triangle(triangles);
    ASSERT_EQ(triangles.Size(), 4);
    EXPECT_EQ(triangles.BVH()->Depth(), 0);

    const Pair pair = weldVectorAtMiddle(view, Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(0, 100, 0)));
    EXPECT_TRUE(pair.found);
    EXPECT_EQ(pair.first, 0);
    EXPECT_EQ(pair.second, 1);
}

TEST(WeldVector, NoTrianglesLeavesTheIndicesAndNoPointsResetsThem)
{
    Handle_TViewShape empty = new TViewShape();
    int first = 3, second = 4;
    EXPECT_FALSE(empty->GetWeldVectorFromSectionPoints(gp_Pnt(), {onCircle(0), onCircle(90)}, first, second));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);

    Handle_TViewShape view = farModel();
    EXPECT_FALSE(view->GetWeldVectorFromSectionPoints(gp_Pnt(), {}, first, second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST(WeldVector, PairAngleBoundsAndScanOrder)
{
    Handle_TViewShape view = farModel();
    struct Case {
        std::vector<double> degrees;
        Pair expected;
    };
    const std::vector<Case> cases = {
        {{0, 171.001}, {false, 0, 0}}, // 171 degrees or more is no corner
        {{0, 170.99}, {true, 0, 1}}, {{0, 22.49}, {false, 0, 0}}, // less than 22.5 is no corner
        {{0, 22.51}, {true, 0, 1}}, {{0, 180}, {false, 0, 0}}, // two crossings of one flat face
        {{0, 90, 120}, {true, 1, 2}}, // the later, smaller angle replaces the right angle
        {{0, 60, 100}, {true, 1, 2}}, // 60 then 40 degrees: the smaller wins
        {{0, 91, 200}, {true, 0, 1}}, // 91 taken at once; (1, 2) encloses 109, not smaller
        {{0, 50, 80}, {true, 1, 2}}, // (0,1) 50, (0,2) 80 not smaller, (1,2) 30
    };
    for (const Case& c : cases) {
        std::vector<gp_Pnt> points;
        for (double d : c.degrees)
            points.push_back(onCircle(d));
        const Pair pair = weldVector(view, gp_Pnt(0, 0, 0), points);
        EXPECT_EQ(pair.found, c.expected.found) << c.degrees.back();
        EXPECT_EQ(pair.first, c.expected.first) << c.degrees.back();
        EXPECT_EQ(pair.second, c.expected.second) << c.degrees.back();
    }
}

TEST(WeldVector, TriangleCacheKeepsItsTrianglesUntilCleared)
{
    Handle_TViewShape view = new TViewShape(Solids::cube10());
    auto maxX = [&view] {
        BRepExtrema_TriangleSet triangles;
        view->Triangle(triangles);
        double x = -1e100;
        for (int i = 0; i < triangles.Size(); ++i) {
            BVH_Vec3d a, b, c;
            triangles.GetVertices(i, a, b, c);
            x = std::max({x, a.x(), b.x(), c.x()});
        }
        return x;
    };
    EXPECT_NEAR(maxX(), 10.0, 1e-9);
    view->SetLocalTransformation(new TopLoc_Datum3D(ViewShapes::translation(100, 0, 0)));
    EXPECT_NEAR(maxX(), 10.0, 1e-9);
    view->ClearTriangle();
    EXPECT_NEAR(maxX(), 110.0, 1e-9);
}

TEST(ValidFaces, InsideCornerGivesItsTwoCornerFaces)
{
    Handle_TViewShape view = new TViewShape(Solids::lSolid());
    const std::vector<TopoDS_Shape> faces
        = view->GetAdjacentValidFace(Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_FALSE(faces[0].IsSame(faces[1]));
    for (const TopoDS_Shape& face : faces)
        EXPECT_LT(planeOf(face).Distance(gp_Pnt(50, 50, 50)), 1e-9);
}

TEST(ValidFaces, TwoPointsOnOneFaceGiveThatFaceTwice)
{
    // The circle about the trough's floor crosses the trough face twice
    // (about 131 degrees apart, bisector up into the open trough) and the
    // sunk bar's sides; every pair with a bar point leads into material.
    Handle_TViewShape view = new TViewShape(troughWithSunkBar());
    const opencascade::handle<Geom_Curve> floor = Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(0, 100, 0));
    ASSERT_EQ(view->GetAdjacentFace(floor).size(), 3u);

    const std::vector<TopoDS_Shape> faces = view->GetAdjacentValidFace(floor);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(faces[0].IsSame(faces[1]));
    EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(faces[0])).GetType(), GeomAbs_Cylinder);
    EXPECT_TRUE(view->IsConcaveEdge(floor));
}

TEST(Concavity, LengthThresholdsOfTheSampledTest)
{
    // Samples halve from the middle toward the point 5 from the start; two
    // samples with a pair are needed, and strict wants 40 or more.
    struct Case {
        double length;
        bool strict;
        bool concave;
    };
    for (const Case c : {Case {39, true, false}, Case {39, false, true}, Case {40, true, true}, Case {19, false, false},
             Case {20, false, false}, Case {21, false, true}}) {
        Handle_TViewShape view = new TViewShape(Solids::lSolid(c.length));
        const opencascade::handle<Geom_Curve> corner
            = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd(c.length));
        EXPECT_EQ(view->IsConcaveEdgeABS(corner, c.strict, {}), c.concave)
            << "length " << c.length << (c.strict ? " strict" : "");
    }
}

TEST(Concavity, SearchEdgeRefusesFaceNormalsNearTheOppositeOfADirection)
{
    // The corner faces' outward normals are +X and +Z.
    Handle_TViewShape view = new TViewShape(Solids::lSolid());
    const opencascade::handle<Geom_Curve> corner
        = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    auto offMinusX = [](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return gp_Vec(-std::cos(a), 0.0, std::sin(a));
    };
    const gp_Vec along(0, 1, 0);
    EXPECT_TRUE(view->IsValidSerchEdge(corner, {along, along}));
    EXPECT_FALSE(view->IsValidSerchEdge(corner, {offMinusX(8.0), along}));
    EXPECT_FALSE(view->IsValidSerchEdge(corner, {along, gp_Vec(0, 0, -1)}));
    EXPECT_TRUE(view->IsValidSerchEdge(corner, {offMinusX(10.0), along}));
    // With any other number of directions the normals play no part.
    EXPECT_TRUE(view->IsValidSerchEdge(corner, {offMinusX(8.0), along, along}));
    EXPECT_TRUE(view->IsValidSerchEdge(corner, {}));
    // Not strict: the directions are not looked at.
    EXPECT_TRUE(view->IsConcaveEdgeABS(corner, false, {offMinusX(0.0), along}));
}

TEST(Concavity, TJointInsideEdgesAreConcaveAndItsOuterEdgesAreNot)
{
    Handle_TViewShape view = new TViewShape(Solids::tJoint());
    const TopoDS_Shape& shape = view->Shape();
    struct Case {
        gp_Pnt a, b;
        bool concave;
    };
    for (const Case& c : {Case {gp_Pnt(0, 45, 10), gp_Pnt(200, 45, 10), true},
             Case {gp_Pnt(0, 55, 10), gp_Pnt(200, 55, 10), true}, Case {gp_Pnt(0, 0, 0), gp_Pnt(200, 0, 0), false},
             Case {gp_Pnt(0, 0, 10), gp_Pnt(200, 0, 10), false}, Case {gp_Pnt(0, 100, 10), gp_Pnt(200, 100, 10), false},
             Case {gp_Pnt(0, 45, 90), gp_Pnt(200, 45, 90), false}, Case {gp_Pnt(0, 55, 90), gp_Pnt(200, 55, 90), false},
             Case {gp_Pnt(0, 45, 10), gp_Pnt(0, 45, 90), false}, Case {gp_Pnt(0, 0, 0), gp_Pnt(0, 100, 0), false}}) {
        const TopoDS_Edge edge = Solids::findEdge(shape, c.a, c.b);
        ASSERT_FALSE(edge.IsNull());
        const opencascade::handle<Geom_Curve> curve = Solids::edgeCurve(edge);
        EXPECT_EQ(view->IsConcaveEdge(curve), c.concave) << c.a.Y() << " " << c.a.Z() << " " << c.b.Z();
        EXPECT_EQ(view->IsConcaveEdgeABS(curve, false, {}), c.concave) << c.a.Y() << " " << c.a.Z();
    }
}
