// Curve helpers and the ray test that the seam-geometry queries rest on.
#include "bravix/ShapeHandleCurves.h"

#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "bravix/BVH_Ray.h"
#include "fixtures/kernel/Solids.h"

namespace {

// The overload without a location argument folds the edge's own placement into the returned curve.
// With an identity placement it hands back the very handle the edge stores, which the pointer
// comparison and the in-place Reverse further down count on.
opencascade::handle<Geom_Curve> curveOf(const TopoDS_Edge& edge, double& first, double& last)
{
    return BRep_Tool::Curve(edge, first, last);
}

// FindFromKey throws when the edge is not a key, so the two points must name an edge of this very
// shape. Keys match by IsSame, which ignores orientation. The unique form of the map lists a face
// once per edge, even where the face runs along that edge twice.
double dihedralDegrees(const TopoDS_Shape& shape, const gp_Pnt& a, const gp_Pnt& b)
{
    TopTools_IndexedDataMapOfShapeListOfShape map;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, map);
    const TopoDS_Edge edge = Solids::findEdge(shape, a, b);
    return ShapeHandle::getDihedralAngle(edge, map.FindFromKey(edge), shape) * 180.0 / M_PI;
}

} // namespace

TEST(TrimmedCurve, EdgeCarriesABoundedCopyOverTheSortedRange)
{
    const opencascade::handle<Geom_Curve> line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    // Both orders of the same two parameters have to end as the range 2 to 7, with a length of 7 -
    // 2 = 5.
    for (const auto& [u1, u2] : {std::pair {2.0, 7.0}, std::pair {7.0, 2.0}}) {
        const TopoDS_Edge edge = ShapeHandle::getTrimedCurve(line, u1, u2, 1e-6);
        double first = 0.0, last = 0.0;
        const opencascade::handle<Geom_Curve> curve = curveOf(edge, first, last);
        ASSERT_FALSE(curve.IsNull());
        // The source line has no finite ends, so an edge that merely carried the source itself
        // would fail here and at the next check.
        EXPECT_NE(curve.get(), line.get());
        EXPECT_FALSE(Precision::IsInfinite(curve->FirstParameter()));
        EXPECT_DOUBLE_EQ(curve->FirstParameter(), 2.0);
        EXPECT_DOUBLE_EQ(curve->LastParameter(), 7.0);
        EXPECT_DOUBLE_EQ(first, 2.0);
        EXPECT_DOUBLE_EQ(last, 7.0);
        EXPECT_NEAR(ShapeHandle::getLength(edge), 5.0, 1e-12);
    }
}

TEST(TrimmedCurve, ChangingTheResultLeavesTheSourceCurveAlone)
{
    const opencascade::handle<Geom_Curve> source = Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    const TopoDS_Edge edge = ShapeHandle::getTrimedCurve(source, 2.0, 8.0, 1e-6);
    double first = 0.0, last = 0.0;
    // Reverse changes the curve in place. Were the edge still tied to the source, the source would
    // swap its ends and start at (10, 0, 0).
    curveOf(edge, first, last)->Reverse();
    EXPECT_TRUE(source->Value(source->FirstParameter()).IsEqual(gp_Pnt(0, 0, 0), 1e-12));
    EXPECT_TRUE(source->Value(source->LastParameter()).IsEqual(gp_Pnt(10, 0, 0), 1e-12));
}

TEST(TrimmedCurve, EqualParametersTrimNothingAndOutOfRangeIsClamped)
{
    const opencascade::handle<Geom_Curve> source = Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    TopoDS_Edge edge;
    // Geom_TrimmedCurve throws on equal parameters and, for a curve that is not periodic, on
    // parameters outside its range. Here 4 to 4 keeps the whole length of 10, and further down -3
    // to 6 is cut to 0 to 6.
    ASSERT_NO_THROW(edge = ShapeHandle::getTrimedCurve(source, 4.0, 4.0, 1e-6));
    EXPECT_NEAR(ShapeHandle::getLength(edge), 10.0, 1e-12);

    ASSERT_NO_THROW(edge = ShapeHandle::getTrimedCurve(source, -3.0, 6.0, 1e-6));
    EXPECT_NEAR(ShapeHandle::getLength(edge), 6.0, 1e-12);

    // A periodic curve is trimmed over the given turn.
    const opencascade::handle<Geom_Curve> circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2.0);
    edge = ShapeHandle::getTrimedCurve(circle, M_PI, 0.0, 1e-6);
    // Half a turn at radius 2 is 2 pi long, against 4 pi for the whole circle.
    EXPECT_NEAR(ShapeHandle::getLength(edge), 2.0 * M_PI, 1e-9);
}

TEST(EdgeLength, IsTheExactArcLength)
{
    EXPECT_DOUBLE_EQ(
        ShapeHandle::getLength(Solids::findEdge(Solids::box5x10x10(), gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0))), 5.0);
    // Handles count references inside the object itself, so wrapping the raw pointer again shares
    // ownership and the arc outlives the temporary maker.
    const opencascade::handle<Geom_Curve> arc
        = GC_MakeArcOfCircle(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 3.0), 0.0, M_PI / 2, true).Value().get();
    EXPECT_NEAR(ShapeHandle::getLength(ShapeHandle::getTrimedCurve(arc, 0.0, M_PI / 2, 1e-6)), 1.5 * M_PI, 1e-9);
    EXPECT_THROW(ShapeHandle::getLength(Solids::cube10()), Standard_Failure);
}

TEST(DihedralAngle, OpeningOfTheTwoFacesInRadians)
{
    EXPECT_NEAR(dihedralDegrees(Solids::cube10(), gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)), 90.0, 1e-9);
    // The outward normals of a 30 degree wedge are 150 degrees apart, so these angles tell the
    // opening from the angle between normals. The cube edge cannot, since both are 90 there.
    for (double angle : {30.0, 69.9, 110.1, 150.0})
        EXPECT_NEAR(dihedralDegrees(Solids::wedgePrism(angle), gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0)), angle, 1e-9);
    // A concave corner has the same opening as a convex edge.
    EXPECT_NEAR(dihedralDegrees(Solids::lSolid(), Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()), 90.0, 1e-9);
}

TEST(DihedralAngle, NotANumberWithFewerThanTwoFaces)
{
    const TopoDS_Shape box = Solids::cube10();
    const TopoDS_Edge edge = Solids::findEdge(box, gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    TopTools_IndexedDataMapOfShapeListOfShape map;
    TopExp::MapShapesAndUniqueAncestors(box, TopAbs_EDGE, TopAbs_FACE, map);
    NCollection_List<TopoDS_Shape> one;
    // The edge still has two faces in the box. Only the list handed over is cut down, so the
    // result has to follow the list and not the shape.
    one.Append(map.FindFromKey(edge).First());
    EXPECT_TRUE(std::isnan(ShapeHandle::getDihedralAngle(edge, one, box)));
    EXPECT_TRUE(std::isnan(ShapeHandle::getDihedralAngle(edge, NCollection_List<TopoDS_Shape>(), box)));
}

TEST(RayTest, MeetsTrianglesWithinTheReach)
{
    const BVH_Ray ray(Solids::cube10());
    const gp_Lin towards(gp_Pnt(-5, 5, 5), gp_Dir(1, 0, 0)); // the box's face is 5 away
    EXPECT_TRUE(ray.IsInterative(0, 5.0 + 1e-6, towards));
    // The two reaches bracket the distance of 5 by a millionth on each side, which pins the reach
    // as a length along the ray.
    EXPECT_FALSE(ray.IsInterative(0, 5.0 - 1e-6, towards));
    // The box now lies behind the start, and in the next check the ray runs parallel to the near
    // face. Neither may hit, however long the reach.
    EXPECT_FALSE(ray.IsInterative(0, 100.0, gp_Lin(gp_Pnt(-5, 5, 5), gp_Dir(-1, 0, 0))));
    EXPECT_FALSE(ray.IsInterative(0, 100.0, gp_Lin(gp_Pnt(-5, 5, 5), gp_Dir(0, 0, 1))));
    // Leaving a point of the surface outward: the surface itself does not block.
    EXPECT_FALSE(ray.IsInterative(0, 100.0, gp_Lin(gp_Pnt(0, 5, 5), gp_Dir(-1, 0, 0))));
    // One shape went into the ray object, so index 0 is accepted and index 1 is refused with an
    // exception.
    EXPECT_THROW(ray.IsInterative(1, 100.0, towards), Standard_Failure);
}

TEST(RayTest, RayStartingInsideTheMaterialIsBlockedAtAnyReach)
{
    const BVH_Ray ray(Solids::block200());
    const gp_Lin inside(gp_Pnt(100, 1, 1), gp_Dir(0, 1, 1));
    EXPECT_TRUE(ray.IsInterative(0, 1.0, inside));
    EXPECT_TRUE(ray.IsInterative(0, 100.0, gp_Lin(gp_Pnt(1, 1, 1), gp_Dir(1, 1, 1))));
    EXPECT_FALSE(ray.IsInterative(0, 100.0, gp_Lin(gp_Pnt(-1, -1, -1), gp_Dir(-1, -1, -1))));
}

TEST(RayTest, TrianglesFaceOutOfTheMaterialAndCopiesShareTheTree)
{
    const BVH_Ray ray(Solids::lSolid());
    const BRepExtrema_TriangleSet& triangles = ray.TriangleSet();
    // With no triangles the loop would not run and the test would pass without checking anything.
    ASSERT_GT(triangles.Size(), 0);
    // Every triangle's normal points away from the material: a point just
    // outside along it is free, a point just inside is blocked.
    for (int i = 0; i < triangles.Size(); ++i) {
        BVH_Vec3d a, b, c;
        triangles.GetVertices(i, a, b, c);
        // The normal follows the order of the vertices by the right-hand rule. It is normalised so
        // that the 1e-3 steps below are true distances.
        const BVH_Vec3d n = BVH_Vec3d::Cross(b - a, c - a).Normalized();
        const BVH_Vec3d centre = (a + b + c) * (1.0 / 3.0);
        const gp_Pnt out(centre.x() + 1e-3 * n.x(), centre.y() + 1e-3 * n.y(), centre.z() + 1e-3 * n.z());
        const gp_Pnt in(centre.x() - 1e-3 * n.x(), centre.y() - 1e-3 * n.y(), centre.z() - 1e-3 * n.z());
        const gp_Dir dir(n.x(), n.y(), n.z());
        // The triangle is 1e-3 ahead of the inner point but the reach is only 1e-4, so the ray
        // cannot get to it. The hit has to come from the start being inside the material.
        EXPECT_TRUE(ray.IsInterative(0, 1e-4, gp_Lin(in, dir))) << "triangle " << i;
        EXPECT_FALSE(ray.IsInterative(0, 1e-4, gp_Lin(out, dir))) << "triangle " << i;
    }
    BRepExtrema_TriangleSet copy = triangles;
    // The set is copied out before the temporary ray object is destroyed at the end of the
    // statement. Equal tree pointers then show that the tree was shared through both copies.
    BRepExtrema_TriangleSet again = BVH_Ray(copy).TriangleSet();
    EXPECT_EQ(copy.BVH().get(), again.BVH().get());
}

TEST(RayTest, SetCopiedWithItsTreeAnswersAsAFreshRayObject)
{
    // The seam queries test rays straight on a cached copy of a ray object's
    // triangle set, sharing its tree; the answers must be those of a ray
    // object built afresh. Rays start above, inside and beside the bosses.
    const TopoDS_Shape plate = Solids::plateWithBosses(9);
    BRepExtrema_TriangleSet shared = BVH_Ray(plate).TriangleSet();
    const BVH_Ray fresh(plate);
    int blocked = 0, total = 0;
    // The steps give 5, 28, 51, 74 and 97 in x and in y. With 3 heights, 6 directions and 2
    // reaches that makes 5 * 5 * 3 * 6 * 2 = 900 rays.
    for (double x = 5.0; x < 120.0; x += 23.0)
        for (double y = 5.0; y < 120.0; y += 23.0)
            for (double z : {-5.0, 10.0, 30.0})
                for (const gp_Dir& d : {gp_Dir(1, 0, 0), gp_Dir(0, -1, 0), gp_Dir(0, 0, 1), gp_Dir(0, 0, -1),
                         gp_Dir(1, 1, -1), gp_Dir(-1, 2, 0.5)}) {
                    const gp_Lin ray(gp_Pnt(x, y, z), d);
                    for (double reach : {3.0, 100.0}) {
                        const bool expected = fresh.IsInterative(0, reach, ray);
                        EXPECT_EQ(BVH_Ray::RayMeets(shared, reach, ray), expected) << x << " " << y << " " << z;
                        blocked += expected ? 1 : 0;
                        ++total;
                    }
                }
    // Of 900 rays more than 90 and fewer than 810 must be blocked. Otherwise two tests that give
    // one constant answer would agree and prove nothing.
    EXPECT_GT(blocked, total / 10);
    EXPECT_LT(blocked, total - total / 10);
}
