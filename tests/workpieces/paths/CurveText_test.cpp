/*
 * Checks which curve texts CurveText::isComplete accepts. Curves built in memory go through the
 * kernel's own writer, so the accepted texts have its exact format, and shorter texts are then cut
 * from them. Handwritten texts cover values that the writer would not give for these curves, and
 * one goes through TGeoCurve::read.
 */
#include "workpieces/paths/CurveText.h"

#include <GC_MakeArcOfCircle.hxx>
#include <GeomTools.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "workpieces/paths/TGeoCurve.h"

namespace {

std::string textOf(const opencascade::handle<Geom_Curve>& curve)
{
    std::ostringstream out;
    // 17 significant digits are enough to restore any double exactly.
    out.precision(17);
    GeomTools::Write(curve, out);
    return out.str();
}

opencascade::handle<Geom_Curve> bspline()
{
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(10, 5, 0);
    poles(3) = gp_Pnt(20, -5, 0);
    poles(4) = gp_Pnt(30, 0, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // Four poles of degree 3 need multiplicities that add up to 4 + 3 + 1 = 8; 4 at each end makes
    // the curve start and end on its outer poles.
    mults(1) = 4;
    mults(2) = 4;
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

} // namespace

TEST(CurveText, WholeRecordsPassAndEveryTruncationIsRefused)
{
    const opencascade::handle<Geom_Curve> line = new Geom_Line(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1));
    const opencascade::handle<Geom_Curve> kinds[] = {
        line,
        new Geom_TrimmedCurve(line, 0, 10),
        opencascade::handle<Geom_Curve>(GC_MakeArcOfCircle(gp_Pnt(0, 0, 0), gp_Pnt(5, 5, 0), gp_Pnt(10, 0, 0)).Value()),
        bspline(),
        new Geom_TrimmedCurve(new Geom_OffsetCurve(bspline(), 2.0, gp_Dir(0, 0, 1)), 0.25, 0.75),
    };
    for (const opencascade::handle<Geom_Curve>& curve : kinds) {
        const std::string text = textOf(curve);
        SCOPED_TRACE(text);
        EXPECT_TRUE(CurveText::isComplete(text));
        // Cut at every token boundary: none of the shorter texts is a curve.
        for (std::size_t cut = text.find_last_not_of(" \n"); cut > 0; --cut) {
            // Cuts fall on separators only, as a cut inside a number can leave a valid one (10
            // becomes 1). Starting at the last non-blank character keeps the full record out: "1 2
            // 3\n" is cut at 3 and 1.
            if (text[cut] == ' ' || text[cut] == '\n') {
                EXPECT_FALSE(CurveText::isComplete(text.substr(0, cut))) << "cut at " << cut;
            }
        }
    }
}

TEST(CurveText, AbsurdValuesAreRefused)
{
    for (const std::string& text : {std::string(), std::string("12 0 0"), std::string("1 0 0 0 nan 0 1"),
             std::string("7 0 0 99 4 2"), std::string("7 0 0 3 2000000000 2"), std::string("6 0 -1")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CurveText::isComplete(text));
    }
    // A curve record that is no curve reads as none.
    TGeoCurve curve;
    Json::Value record(Json::objectValue);
    record["data"] = "8 0 10\n";
    // The read succeeds although the curve is null, so the result alone does not tell a caller
    // that there is a curve.
    EXPECT_TRUE(curve.read(record));
    EXPECT_TRUE(curve.getCurve().IsNull());
}
