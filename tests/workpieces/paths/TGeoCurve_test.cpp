/*
 * Checks a curve wrapper through its public calls: building it from an edge, from two points or
 * from an existing curve, then measuring, copying, comparing and storing it. The curve is held by
 * handle, so many checks turn on whether two objects share one geometry or own separate ones.
 * Besides the working curve an object may carry an uncut curve and two truncation faces, and the
 * later cases place the first on the second by editing a JSON record before reading it. The last
 * two cases cover the helpers that join curves into one edge and turn a picked edge into a curve
 * where it is displayed.
 */
#include "workpieces/paths/TGeoCurve.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_NullObject.hxx>
#include <Standard_TypeMismatch.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "bravix/DataHandle.h"
#include "bravix/ShapeHandleCurves.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "shapes/TViewShape.h"
#include "workpieces/paths/GeoCurveUtils.h"

namespace {

using GeomExpect::expectNear;

// The kernel parametrises such an edge by distance from `a`, so its range is 0 to |ab| and
// parameters below can be read as lengths. The points must differ, as Edge() throws when no edge
// could be built.
TopoDS_Edge lineEdge(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// An arc of the circle of `radius` about the origin in the XY plane.
opencascade::handle<Geom_Curve> arc(double radius, double from, double to)
{
    // The parameter of a circle is the angle in radians, so the arc is radius * (to - from) long:
    // radius 20 from 0 to 0.5 gives 10.
    opencascade::handle<Geom_Circle> circle = new Geom_Circle(gp_Circ(gp::XOY(), radius));
    return new Geom_TrimmedCurve(circle, from, to);
}

TGeoCurve arcCurve(double radius, double from, double to)
{
    return TGeoCurve(arc(radius, from, to), TUuid::createUuid());
}

// Integrates the curve between its own bounds, in contrast to getLength(), whose result depends on
// the sampling step.
double exactLength(const TGeoCurve& c)
{
    GeomAdaptor_Curve adaptor(c.getCurve());
    return GCPnts_AbscissaPoint::Length(adaptor);
}

} // namespace

TEST(GeoCurve, EdgeConstructionKeepsOnlyTheEdgesRange)
{
    TGeoCurve c(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    ASSERT_FALSE(c.getCurve().IsNull());
    // Compares handles, so working and uncut curve must be one and the same object here, not
    // merely equal geometry.
    EXPECT_EQ(c.getCurve(), c.GetOriCurve());
    EXPECT_DOUBLE_EQ(c.getStartParam(), 0.0);
    EXPECT_DOUBLE_EQ(c.getEndParam(), 10.0);
    expectNear(c.getCentralPt(), gp_Pnt(5, 0, 0), 1e-9);
    EXPECT_FALSE(c.GetUuid().isNull());
    EXPECT_TRUE(c.GetTruncatedPlane()[0].IsNull());
    EXPECT_TRUE(c.GetTruncatedPlane()[1].IsNull());
    // Points, not intervals, are counted: 101 points of 0.1.
    EXPECT_NEAR(c.getLength(0.1), 10.1, 1e-9);
    // No step, no sampling.
    EXPECT_EQ(c.getLength(0.0), 0.0);
    EXPECT_EQ(c.getLength(-1.0), 0.0);
    EXPECT_TRUE(c.isLine());
}

TEST(GeoCurve, TwoPointCurveIsExactAndHasNoUncutCurve)
{
    TGeoCurve c(gp_Pnt(1, 2, 3), gp_Pnt(1, 12, 3));
    ASSERT_FALSE(c.getCurve().IsNull());
    EXPECT_TRUE(c.GetOriCurve().IsNull());
    // The edge of the same length gives 10.1 for this step; here the result is 10.0, which is one
    // step of 0.1 less. The sampled length may thus differ by a step between two curves of equal
    // length.
    EXPECT_NEAR(c.getLength(0.1), 10.0, 1e-9);
    expectNear(c.getStartPt(), gp_Pnt(1, 2, 3), 1e-9);
    expectNear(c.getEndPt(), gp_Pnt(1, 12, 3), 1e-9);

    const Json::Value json = c.ToJson();
    EXPECT_EQ(json["oriCurve"].asString(), "");
    // Parts that the curve does not have are still written, as strings, so a reader finds the same
    // five keys in either case.
    for (const char* key : {"uuid", "data", "oriCurve", "truncatedPlane1", "truncatedPlane2"})
        EXPECT_TRUE(json[key].isString()) << key;
    TGeoCurve back;
    EXPECT_TRUE(back.read(json));
    EXPECT_TRUE(back.GetOriCurve().IsNull());
    EXPECT_TRUE(back.GetTruncatedPlane()[0].IsNull());
    EXPECT_EQ(back.GetUuid(), c.GetUuid());
}

TEST(GeoCurve, CoincidentPointsOrANullEdgeGiveNoCurve)
{
    EXPECT_TRUE(TGeoCurve(TopoDS_Edge()).getCurve().IsNull());
    TGeoCurve c(gp_Pnt(1, 1, 1), gp_Pnt(1, 1, 1));
    EXPECT_TRUE(c.getCurve().IsNull());
    // The central point is the one query that answers without a curve, with the origin. Length,
    // parameter and end point queries throw instead, so callers have to check getCurve() first.
    expectNear(c.getCentralPt(), gp_Pnt(0, 0, 0), 1e-9);
    EXPECT_THROW(c.getLength(0.1), Standard_NullObject);
    EXPECT_THROW(c.paramToStart(1.0), Standard_NullObject);
    EXPECT_THROW(c.getStartPt(), Standard_NullObject);
    c.Transform(gp_Trsf()); // nothing to move
}

TEST(GeoCurve, CurveConstructionSharesTheCurveAndTakesTheIdentifier)
{
    const TUuid id = TUuid::createUuid();
    opencascade::handle<Geom_Curve> quarter = arc(20, 0, M_PI / 2);
    TGeoCurve c(quarter, id);
    // Handle equality again: the constructor takes the given curve itself, so a later in-place
    // change such as reverse() is also seen by whoever else holds it.
    EXPECT_EQ(c.getCurve(), quarter);
    EXPECT_TRUE(c.GetOriCurve().IsNull());
    EXPECT_EQ(c.GetUuid(), id);
    EXPECT_FALSE(c.isLine());
}

TEST(GeoCurve, ParameterAtDistanceFromEitherEnd)
{
    TGeoCurve line(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)));
    struct Case {
        double d;
        double fromStart;
        double fromEnd;
    };
    // On a line of length 100 a distance of 0.0005 counts as zero and so does NaN. At the far side
    // the result stops 0.1 short of the end: 100 and 250 both give 99.9 from the start and 0.1
    // from the end.
    for (const Case& c :
        {Case {0.0, 0.0, 100.0}, Case {0.0005, 0.0, 100.0}, Case {30.0, 30.0, 70.0}, Case {70.0, 70.0, 30.0},
            Case {100.0, 99.9, 0.1}, Case {250.0, 99.9, 0.1}, Case {std::nan(""), 0.0, 100.0}}) {
        EXPECT_NEAR(line.paramToStart(c.d), c.fromStart, 1e-7) << c.d;
        EXPECT_NEAR(line.paramToEnd(c.d), c.fromEnd, 1e-7) << c.d;
    }
    // Both calls name the same point, since 30 + 70 is the whole length.
    EXPECT_NEAR(line.paramToStart(30), line.paramToEnd(70), 1e-7);
    // Distance over radius gives the angle: 10 / 20 = 0.5, added to the start angle 0 or taken
    // from the end angle.
    EXPECT_NEAR(arcCurve(20, 0, M_PI / 2).paramToStart(10), 0.5, 1e-7);
    EXPECT_NEAR(arcCurve(20, 0, M_PI / 2).paramToEnd(10), M_PI / 2 - 0.5, 1e-7);
    // A curve whose parameter is not its length: the points at the distances.
    TGeoCurve spline(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 40));
    // The parameter itself is not predictable here, so the point it leads to is checked: 3 from
    // the start, and 40 - 3 = 37 for 3 from the end.
    expectNear(spline.getCurve()->Value(spline.paramToStart(3)), gp_Pnt(0, 0, 3), 1e-9);
    expectNear(spline.getCurve()->Value(spline.paramToEnd(3)), gp_Pnt(0, 0, 37), 1e-9);
    expectNear(spline.getCurve()->Value(spline.paramToStart(30)), gp_Pnt(0, 0, 30), 1e-9);
    // Shorter than the end margin: the end parameters.
    TGeoCurve stub(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(0.05, 0, 0)));
    // With a length of 0.05, stopping 0.1 before the end would give -0.05, outside the curve, so
    // the start and end parameters come back unchanged.
    EXPECT_DOUBLE_EQ(stub.paramToStart(1.0), 0.0);
    EXPECT_DOUBLE_EQ(stub.paramToEnd(1.0), 0.05);
}

// The result is the circle's radius only for open arcs. A straight line of length 10 gives 5, half
// its length, and a full circle, whose ends coincide, gives 0 instead of 20, so the value cannot
// tell a line from an arc.
TEST(GeoCurve, ArcRadius)
{
    EXPECT_NEAR(TGeoCurve(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0))).getArcRadius(), 5.0, 1e-9);
    EXPECT_NEAR(arcCurve(20, 0, 2 * M_PI).getArcRadius(), 0.0, 1e-9);
    EXPECT_NEAR(arcCurve(20, 0, M_PI / 2).getArcRadius(), 20.0, 1e-6);
    EXPECT_NEAR(arcCurve(20, 0.3, 1.3).getArcRadius(), 20.0, 1e-6);
    EXPECT_NEAR(arcCurve(20, 0, M_PI).getArcRadius(), 20.0, 1e-9);
}

TEST(GeoCurve, CopyIsDeepAndExactToTheLastBit)
{
    // Coordinates with all their digits, and an uncut curve and a face.
    const gp_Pnt a(0.12345678901234567, -3.3333333333333335, 7.0710678118654755);
    const gp_Pnt b(101.98765432109876, 2.718281828459045, -1.4142135623730951);
    TGeoCurve source(lineEdge(a, b));
    TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0 / 3.0, 2.0, 3.0).Shape();
    // Only the second slot is filled, so that a copy which swaps the slots or fills both is
    // noticed.
    source.GetTruncatedPlane()[1] = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());

    TGeoCurve deep = source.copy();
    EXPECT_EQ(deep.GetUuid(), source.GetUuid());
    EXPECT_NE(deep.getCurve(), source.getCurve());
    // EXPECT_EQ on doubles demands identical values; a copy that went through rounded text would
    // fail on these coordinates.
    EXPECT_EQ(deep.getStartPt().X(), source.getStartPt().X());
    EXPECT_EQ(deep.getStartPt().Y(), source.getStartPt().Y());
    EXPECT_EQ(deep.getEndPt().Z(), source.getEndPt().Z());
    EXPECT_EQ(deep.getEndParam(), source.getEndParam());
    EXPECT_EQ(deep.ToJson(), source.ToJson());
    EXPECT_TRUE(deep.GetTruncatedPlane()[0].IsNull());
    EXPECT_FALSE(deep.GetTruncatedPlane()[1].IsNull());
    // The comparison is strict, so a tolerance of 1e-300 in effect asks for a distance of zero.
    EXPECT_TRUE(deep.isEqual(source, 1e-300));

    // A copy() is independent; a plain copy shares the curve.
    deep.reverse();
    expectNear(source.getStartPt(), a, 1e-9);
    TGeoCurve shared = source;
    // reverse() changes the geometry in place. As `shared` holds the same curve, `source` now
    // starts at b as well, while `deep` was reversed on its own and so runs the same way as
    // `shared`.
    shared.reverse();
    expectNear(source.getStartPt(), b, 1e-9);
    EXPECT_TRUE(deep.isEqual(shared, 1e-9));
}

TEST(GeoCurve, RecordReadsBackToTheSameRecord)
{
    // Directions that the kernel's reader renormalises: lines and an arc
    // with non-round axes, with an uncut curve and a truncation face.
    const gp_Pnt a(0.12345678901234567, -3.3333333333333335, 7.0710678118654755);
    const gp_Pnt b(101.98765432109876, 2.718281828459045, -1.4142135623730951);
    // The two directions are not perpendicular (0.3 * 1.0 - 0.4 * 0.3 = 0.18), so gp_Ax2 computes
    // a perpendicular X direction, whose components have no short decimal form.
    const gp_Ax2 tilted(a, gp_Dir(0.3, 0.4, 0.7), gp_Dir(1.0, -0.3, 0.0));
    opencascade::handle<Geom_Curve> tiltedArc = new Geom_TrimmedCurve(new Geom_Circle(gp_Circ(tilted, 17.3)), 0.1, 2.3);
    TGeoCurve withFace(lineEdge(b, a));
    withFace.GetTruncatedPlane()[0]
        = TopoDS::Face(TopExp_Explorer(BRepPrimAPI_MakeBox(1.0 / 3.0, 2.0, 3.0).Shape(), TopAbs_FACE).Current());
    // The last entry has no curve at all; its record must survive the round trip too.
    std::vector<TGeoCurve> curves = {
        TGeoCurve(lineEdge(a, b)), withFace, TGeoCurve(tiltedArc, TUuid::createUuid()), TGeoCurve(a, b), TGeoCurve()};
    for (int i = 1; i < 20; ++i)
        curves.emplace_back(lineEdge(gp_Pnt(1.1 * i, 0.37 * i * i, -2.9 * i), gp_Pnt(3.3 / i, 7.1 * i, 1.0 / (i + 2))));
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const Json::Value record = curves[i].ToJson();
        TGeoCurve back;
        ASSERT_TRUE(back.read(JsonText::roundTrip(record)));
        // Writing, reading and writing again must reproduce the record exactly, so repeated saving
        // cannot make a curve drift.
        EXPECT_EQ(back.ToJson(), record) << i;
        // An empty curve has no points to compare, so for it the equality of the records is the
        // whole check.
        if (!curves[i].getCurve().IsNull()) {
            EXPECT_TRUE(back.isEqual(curves[i], 1e-12)) << i;
        }
    }
}

TEST(GeoCurve, EqualityCountsDirection)
{
    TGeoCurve c(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    // copy() is needed: with a plain copy the shared geometry would turn round for `c` too and the
    // two would compare equal.
    TGeoCurve reversed = c.copy();
    reversed.reverse();
    EXPECT_FALSE(c.isEqual(reversed, 1e-3));
    TGeoCurve same = c.copy();
    EXPECT_TRUE(c.isEqual(same, 1e-12));
    TGeoCurve moved = c.copy();
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 0.01));
    moved.Transform(shift);
    // The shift equals the tolerance of 0.01 exactly, which is not enough; a slightly larger
    // tolerance accepts it.
    EXPECT_FALSE(c.isEqual(moved, 0.01)); // strictly less than
    EXPECT_TRUE(c.isEqual(moved, 0.0100001));
}

TEST(GeoCurve, Similarity)
{
    TGeoCurve c(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    // Starts as true so that the first check proves that the call writes the flag rather than
    // leaving it as it was.
    bool reversed = true;
    TGeoCurve parallel(lineEdge(gp_Pnt(0, 5, 0), gp_Pnt(10, 5, 0)));
    // The last two arguments bound the difference in length and the angle in degrees. The distance
    // between the curves does not count: these lie 5 apart.
    EXPECT_TRUE(c.isSimilar(parallel, reversed, 0.5, 1.0));
    EXPECT_FALSE(reversed);
    TGeoCurve antiparallel(lineEdge(gp_Pnt(10, 5, 0), gp_Pnt(0, 5, 0)));
    EXPECT_TRUE(c.isSimilar(antiparallel, reversed, 0.5, 1.0));
    EXPECT_TRUE(reversed);
    // Cosine and sine keep the length at 10, so only the angle of 0.05 radians can decide the
    // result.
    TGeoCurve tilted(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10 * std::cos(0.05), 10 * std::sin(0.05), 0)));
    EXPECT_FALSE(c.isSimilar(tilted, reversed, 0.5, 2.0)); // 2.86 degrees apart
    EXPECT_TRUE(c.isSimilar(tilted, reversed, 0.5, 3.0));
    TGeoCurve longer(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(12, 0, 0)));
    // The lengths 10 and 12 differ by 2, more than the 1.0 allowed.
    EXPECT_FALSE(c.isSimilar(longer, reversed, 1.0, 1.0));
    // The arc is also 10 long (radius 10, angle 1) and both tolerances are wide, so what rules it
    // out is that a line is compared with an arc.
    EXPECT_FALSE(c.isSimilar(arcCurve(10, 0, 1), reversed, 100.0, 180.0));
    EXPECT_FALSE(reversed);
}

TEST(GeoCurve, CutParametersOnTheUncutCurve)
{
    TGeoCurve full(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)));
    TGeoCurve part(ShapeHandle::getTrimedCurve(full.getCurve(), 10, 80, 1e-6));
    Json::Value json = full.ToJson();
    // Replaces the working curve only; "oriCurve" still holds the full line. An edge alone cannot
    // give this state, as its construction makes both curves the same.
    json["data"] = part.ToJson()["data"];
    TGeoCurve cut;
    cut.read(json);
    // The ends of the working curve are located on the uncut one: the part was cut from 10 to 80
    // of a line that runs from 0 to 100.
    EXPECT_NEAR(cut.getStartCutParam(), 10.0, 1e-9);
    EXPECT_NEAR(cut.getEndCutParam(), 80.0, 1e-9);
}

TEST(GeoCurve, TopoEdgeOverWorkingOrUncutCurve)
{
    TGeoCurve full(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)));
    Json::Value json = full.ToJson();
    json["data"] = TGeoCurve(ShapeHandle::getTrimedCurve(full.getCurve(), 10, 80, 1e-6)).ToJson()["data"];
    TGeoCurve cut;
    cut.read(json);
    double f = 0.0, l = 0.0;
    BRep_Tool::Range(cut.getTopoEdge(false), f, l);
    // The width of the range equals the length on a line, 80 - 10 = 70, wherever the range happens
    // to start.
    EXPECT_NEAR(l - f, 70.0, 1e-9);
    BRep_Tool::Range(cut.getTopoEdge(true), f, l);
    EXPECT_NEAR(l - f, 100.0, 1e-9);
    // A curve made from two points has no uncut curve to build the edge from.
    EXPECT_THROW(TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).getTopoEdge(true), Standard_NullObject);
}

TEST(GeoCurve, ReadingAFaceRecordThatIsNoFaceFails)
{
    TGeoCurve c(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    Json::Value json = c.ToJson();
    // A readable shape of the wrong kind, so it is the type of the shape that makes the read fail.
    json["truncatedPlane1"] = DataHandle::TopoDSToChar(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 1)));
    TGeoCurve back;
    EXPECT_THROW(back.read(json), Standard_TypeMismatch);
    EXPECT_NE(back.GetUuid(), c.GetUuid()); // a read that fails changes nothing
}

TEST(GeoCurveUtils, CombineEdgeJoinsTouchingCurves)
{
    std::vector<TGeoCurve> curves = {TGeoCurve(lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0))),
        TGeoCurve(lineEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0)))};
    TopoDS_Edge out;
    ASSERT_TRUE(GeoCurveUtils::combineEdge(curves, out));
    // Two sides of 10 each, joined at (10, 0, 0), make one edge of length 20.
    EXPECT_NEAR(ShapeHandle::getLength(out), 20.0, 1e-6);

    const TopoDS_Edge untouched = lineEdge(gp_Pnt(5, 5, 5), gp_Pnt(6, 6, 6));
    TopoDS_Edge kept = untouched;
    // The new curve starts at (50, 50, 0), away from the last end at (10, 10, 0), so the chain is
    // broken.
    curves.push_back(TGeoCurve(lineEdge(gp_Pnt(50, 50, 0), gp_Pnt(60, 50, 0))));
    EXPECT_FALSE(GeoCurveUtils::combineEdge(curves, kept));
    // On failure the output keeps what it held. IsSame compares the underlying shape and its
    // placement, so an equal but rebuilt edge would not pass.
    EXPECT_TRUE(kept.IsSame(untouched));
    EXPECT_FALSE(GeoCurveUtils::combineEdge({}, kept));
    EXPECT_FALSE(GeoCurveUtils::combineEdge({TGeoCurve()}, kept));
    EXPECT_TRUE(kept.IsSame(untouched));
}

TEST(GeoCurveUtils, PickedEdgeBecomesABoundedCurveWhereItIsShown)
{
    opencascade::handle<TViewShape> shown = new TViewShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 100));
    shown->SetLocalTransformation(new TopLoc_Datum3D(shift));
    // The edge is given in the coordinates of the shape, before its placement 100 up; the
    // resulting curve has to include that placement.
    const TopoDS_Edge picked = lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    opencascade::handle<StdSelect_BRepOwner> owner = new StdSelect_BRepOwner(picked, shown, 0);

    TGeoCurve c = GeoCurveUtils::detect_owner_to_curve(owner);
    EXPECT_TRUE(c.GetOriCurve().IsNull());
    expectNear(c.getStartPt(), gp_Pnt(0, 0, 100), 1e-9);
    expectNear(c.getEndPt(), gp_Pnt(10, 0, 100), 1e-9);
    // The line under an edge is unbounded, so a length of 10 shows that the edge's range was
    // applied to it.
    EXPECT_NEAR(exactLength(c), 10.0, 1e-9);

    opencascade::handle<StdSelect_BRepOwner> faceOwner
        = new StdSelect_BRepOwner(TopExp_Explorer(shown->Shape(), TopAbs_FACE).Current(), shown, 0);
    EXPECT_THROW(GeoCurveUtils::detect_owner_to_curve(faceOwner), Standard_TypeMismatch);

    // A child of a placed group is shown at the group's placement and its own.
    opencascade::handle<TViewShape> part = new TViewShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    gp_Trsf along;
    along.SetTranslation(gp_Vec(5, 0, 0));
    part->SetLocalTransformation(new TopLoc_Datum3D(along));
    shown->AddChild(part);
    TGeoCurve inGroup = GeoCurveUtils::detect_owner_to_curve(new StdSelect_BRepOwner(picked, part, 0));
    // Group and own placement add up: (0, 0, 0) moves by (0, 0, 100) and (5, 0, 0) to (5, 0, 100).
    expectNear(inGroup.getStartPt(), gp_Pnt(5, 0, 100), 1e-9);
    expectNear(inGroup.getEndPt(), gp_Pnt(15, 0, 100), 1e-9);
    // A general owner carries no shape, so it is refused in the same way as a face.
    EXPECT_THROW(GeoCurveUtils::detect_owner_to_curve(new SelectMgr_EntityOwner(shown, 0)), Standard_TypeMismatch);
}
