/*
 * Tests the data kept for one weld end point: its location, tangent, corner settings and attached
 * curves. A sample end with two curves is sent through JSON and through assign, then compared by
 * its record, while direct checks cover what the record leaves out. Damaged input and null or self
 * assignment must leave usable data behind.
 */
#include "workpieces/paths/TWeldPointData.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_Circle.hxx>
#include <Standard_NullObject.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/model/PathRecords.h"

namespace {

using GeomExpect::expectRecordRoundTrip;
using PathRecords::recordOf;

// Uses non-default flags and one curve of each construction kind, so a field or curve form that
// was not carried over shows up.
TWeldPointData cornerEnd()
{
    TWeldPointData data(gp_Pnt(1.0 / 3.0, -2.0 / 7.0, 5.5));
    data.cornerType = -1;
    data.isCrossSearch = true;
    data.curves.push_back(TGeoCurve(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 40.0 / 3.0, 0)).Edge()));
    data.curves.push_back(TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1.0 / 9.0)));
    return data;
}

} // namespace

TEST(WeldPointData, FromACurveTakesPointAndDerivative)
{
    const opencascade::handle<Geom_Curve> circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 20.0);
    const TWeldPointData data(circle, M_PI / 2);
    EXPECT_LT(data.location.Distance(gp_Pnt(0, 20, 0)), 1e-12);
    // The derivative is not normalised: at a quarter turn it is (-20, 0, 0), as long as the
    // radius.
    EXPECT_TRUE(data.tangent.IsEqual(gp_Vec(-20, 0, 0), 1e-12, 1e-12));
    EXPECT_EQ(data.cornerType, 0);
    EXPECT_FALSE(data.isCrossSearch);
    EXPECT_TRUE(data.curves.empty());

    EXPECT_THROW(TWeldPointData(opencascade::handle<Geom_Curve>(), 0.0), Standard_NullObject);
}

TEST(WeldPointData, JsonTextRoundTripGivesTheSameRecord)
{
    const TWeldPointData data = cornerEnd();

    TWeldPointData loaded;
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(data, loaded));
    EXPECT_EQ(loaded.cornerType, -1);
    EXPECT_TRUE(loaded.isCrossSearch);
    ASSERT_EQ(loaded.curves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(loaded.curves[i].GetUuid(), data.curves[i].GetUuid());
    EXPECT_EQ(loaded.location.X(), 1.0 / 3.0);

    const Json::Value freeEnd = recordOf(TWeldPointData(gp_Pnt(1, 2, 3)));
    // An end without curves is written with null, not an empty array, and must read back to the
    // same record.
    EXPECT_TRUE(freeEnd["curves"].isNull());
    TWeldPointData reread;
    reread.FromJson(JsonText::roundTrip(freeEnd));
    EXPECT_EQ(recordOf(reread), freeEnd);
}

TEST(WeldPointData, AssignCopiesTheCurvesDeeply)
{
    TWeldPointData source = cornerEnd();
    source.tangent = gp_Vec(1, 0, 0);

    TWeldPointData copy;
    copy.assign(&source);
    EXPECT_EQ(recordOf(copy), recordOf(source));
    // The tangent is not copied by assign. As the records matched on the line above, it is not
    // part of the record either.
    EXPECT_TRUE(copy.tangent.IsEqual(gp_Vec(0, 0, 0), 0.0, 0.0));

    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(100, 0, 0));
    copy.TransformedByRemap(shift);
    EXPECT_LT(copy.location.Distance(source.location.Translated(gp_Vec(100, 0, 0))), 1e-12);
    // Moving the copy must leave the source at the origin; a shared curve would have moved in
    // both.
    EXPECT_LT(copy.curves[0].getStartPt().Distance(gp_Pnt(100, 0, 0)), 1e-9);
    EXPECT_LT(source.curves[0].getStartPt().Distance(gp_Pnt(0, 0, 0)), 1e-12);

    // Self-assignment must keep both curves; emptying the list before copying from it would lose
    // them.
    copy.assign(&copy);
    EXPECT_EQ(copy.curves.size(), 2u);
}

TEST(WeldPointData, DamagedRecordsLoadWhatTheyCan)
{
    TWeldPointData data(gp_Pnt(1, 2, 3));
    // A record that is not an object is refused, and the old location stays.
    EXPECT_FALSE(data.FromJson(JsonText::parse("[1, 2, 3]")));
    EXPECT_LT(data.location.Distance(gp_Pnt(1, 2, 3)), 1e-12);

    // Each field is judged alone: the number 1 counts as true, a textual corner type gives 0, and
    // curves that are not an array give an empty list, while the location still loads.
    ASSERT_TRUE(data.FromJson(JsonText::parse(R"({"location": [4, 5, 6], "isCrossSearch": 1,
                                                  "cornerType": "corner", "curves": {"a": 1}})")));
    EXPECT_LT(data.location.Distance(gp_Pnt(4, 5, 6)), 1e-12);
    EXPECT_TRUE(data.isCrossSearch);
    EXPECT_EQ(data.cornerType, 0);
    EXPECT_TRUE(data.curves.empty());

    data.assign(nullptr);
    EXPECT_LT(data.location.Distance(gp_Pnt(4, 5, 6)), 1e-12);
}
