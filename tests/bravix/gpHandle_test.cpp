/*
 * Checks the geometry helpers on small curves whose answers can be worked out by hand: whether a
 * curve is straight, where two lines or curves meet, and how far a point lies from a curve. Point
 * addition and tolerant number comparison are checked at the end. Intersections return a bool and
 * put the point in an output argument. Null curve handles are valid input and have defined
 * answers.
 */
#include "bravix/gpHandle.h"

#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a curve of degree 2 with one span. The multiplicity of 3 at both knots makes it start at
// a and end at c, and the sum 3 + 3 equals poles + degree + 1 = 3 + 2 + 1, without which the
// constructor throws. It is straight when the three poles lie on one line.
Handle(Geom_BSplineCurve) bspline(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c)
{
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = a;
    poles(2) = b;
    poles(3) = c;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0.0;
    knots(2) = 1.0;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = 3;
    mults(2) = 3;
    return new Geom_BSplineCurve(poles, knots, mults, 2);
}

} // namespace

TEST(LineTests, IsLineSeesThroughTrimsAndOffsets)
{
    const Handle(Geom_Curve) segment(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(1, 2, 3)).Value());
    const Handle(Geom_Curve) circle = new Geom_Circle(gp_Circ(gp::XOY(), 5.0));
    EXPECT_TRUE(gpHandle::IsLine(segment));
    EXPECT_TRUE(gpHandle::IsLine(new Geom_Line(gp::OZ())));
    // Shifting a straight segment by a constant distance in a fixed direction leaves it straight.
    EXPECT_TRUE(gpHandle::IsLine(new Geom_OffsetCurve(segment, 2.0, gp_Dir(1, 0, 0))));
    // The poles are unevenly spaced but on one line; the next check moves the middle one by 0.1 in
    // y, which bends the curve.
    EXPECT_TRUE(gpHandle::IsLine(bspline(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 1), gp_Pnt(3, 3, 3))));
    EXPECT_FALSE(gpHandle::IsLine(bspline(gp_Pnt(0, 0, 0), gp_Pnt(1, 1.1, 1), gp_Pnt(3, 3, 3))));
    EXPECT_FALSE(gpHandle::IsLine(circle));
    EXPECT_FALSE(
        gpHandle::IsLine(Handle(Geom_Curve)(GC_MakeArcOfCircle(gp_Circ(gp::XOY(), 5.0), 0.0, 1.0, true).Value())));
    EXPECT_FALSE(gpHandle::IsLine(Handle(Geom_Curve)()));
}

TEST(LineTests, LineIntersectionWithinTolerance)
{
    // Starts away from the expected answer, so the check below shows that the call wrote the
    // point.
    gp_Pnt meet(-1, -1, -1);
    const gp_Lin x(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    EXPECT_TRUE(gpHandle::isLineIntersect(x, gp_Lin(gp_Pnt(5, -3, 0), gp_Dir(0, 1, 0)), meet, 1e-4));
    EXPECT_TRUE(meet.IsEqual(gp_Pnt(5, 0, 0), 1e-12));

    // Passing at 5e-5 meets within 1e-4 (in the middle), at 2e-4 it does not.
    EXPECT_TRUE(gpHandle::isLineIntersect(x, gp_Lin(gp_Pnt(5, -3, 5e-5), gp_Dir(0, 1, 0)), meet, 1e-4));
    // The closest points are (5, 0, 0) and (5, 0, 5e-5), and their midpoint has z = 2.5e-5.
    EXPECT_TRUE(meet.IsEqual(gp_Pnt(5, 0, 2.5e-5), 1e-12));
    // A marker value: both refused calls below must leave the output point as it was.
    meet = gp_Pnt(7, 7, 7);
    EXPECT_FALSE(gpHandle::isLineIntersect(x, gp_Lin(gp_Pnt(5, -3, 2e-4), gp_Dir(0, 1, 0)), meet, 1e-4));
    EXPECT_FALSE(gpHandle::isLineIntersect(x, gp_Lin(gp_Pnt(0, 1, 0), gp_Dir(-1, 0, 0)), meet, 1e-4)); // parallel
    EXPECT_TRUE(meet.IsEqual(gp_Pnt(7, 7, 7), 0.0));
}

TEST(LineTests, CurveToCurveAndPointDistance)
{
    gp_Pnt p;
    // Lines that pass each other do not meet; crossing lines meet where they cross.
    const Handle(Geom_Curve) a = new Geom_Line(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1));
    const Handle(Geom_Curve) b = new Geom_Line(gp_Pnt(1, 2, 0), gp_Dir(1, 0, 0)); // passes at 2
    EXPECT_FALSE(gpHandle::CurveToCurve(a, b, p));
    // Starts at x = 1 and reaches the crossing at x = 0 only backwards, at parameter -1, so lines
    // count as endless both ways.
    const Handle(Geom_Curve) c = new Geom_Line(gp_Pnt(1, 0, 3), gp_Dir(1, 0, 0));
    ASSERT_TRUE(gpHandle::CurveToCurve(a, c, p));
    EXPECT_TRUE(p.IsEqual(gp_Pnt(0, 0, 3), 1e-9));

    // Two seam segments sharing an end.
    const Handle(Geom_Curve) s1(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Value());
    const Handle(Geom_Curve) s2(GC_MakeSegment(gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0)).Value());
    ASSERT_TRUE(gpHandle::CurveToCurve(s1, s2, p));
    EXPECT_TRUE(p.IsEqual(gp_Pnt(10, 0, 0), 1e-9));
    const Handle(Geom_Curve) far(GC_MakeSegment(gp_Pnt(0, 5, 5), gp_Pnt(10, 5, 5)).Value());
    EXPECT_FALSE(gpHandle::CurveToCurve(s1, far, p));
    EXPECT_FALSE(gpHandle::CurveToCurve(s1, Handle(Geom_Curve)(), p));

    // Distance to a segment is measured within its range.
    EXPECT_NEAR(gpHandle::PntToCurve(gp_Pnt(5, 3, 0), s1), 3.0, 1e-12);
    // The endless line would be 4 away at x = 13, but the segment stops at x = 10, which gives
    // hypot(3, 4) = 5.
    EXPECT_NEAR(gpHandle::PntToCurve(gp_Pnt(13, 4, 0), s1), 5.0, 1e-12);
    // The point lies on the circle's axis, so all points of the circle are equally near and there
    // is no single closest one.
    EXPECT_NEAR(
        gpHandle::PntToCurve(gp_Pnt(0, 0, 7), new Geom_Circle(gp_Circ(gp::XOY(), 5.0))), std::hypot(5.0, 7.0), 1e-9);
    // Infinity keeps a missing curve from looking like a near one.
    EXPECT_TRUE(std::isinf(gpHandle::PntToCurve(gp_Pnt(0, 0, 0), Handle(Geom_Curve)())));

    EXPECT_TRUE(gpHandle::plusPt(gp_Pnt(1, 2, 3), gp_Vec(1, -2, 0.5)).IsEqual(gp_Pnt(2, 0, 3.5), 0.0));
    // The default tolerance lies between 5e-8 and 2e-7; a third argument replaces it, and a
    // difference equal to it still counts as equal.
    EXPECT_TRUE(gpHandle::fequal(1.0, 1.0 + 1e-7 / 2));
    EXPECT_FALSE(gpHandle::fequal(1.0, 1.0 + 2e-7));
    EXPECT_TRUE(gpHandle::fequal(1.0, 1.5, 0.5));
}
