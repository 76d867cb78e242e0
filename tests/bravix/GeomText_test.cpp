/*
 * Writes curves with the kernel's own writer and checks what GeomText::readCurve makes of the
 * text. Intact texts must give a curve of the same type; texts cut short, damaged by hand or
 * continued past their end must give a null handle. textOf and writtenCurves supply the good
 * texts, and the damaged cases reuse some of them as the basis of larger records.
 */
#include "bravix/GeomText.h"

#include <GeomTools.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/kernel/SeamParts.h"

namespace {

// The text a seam-curve record holds: the kernel's form at 17 digits.
std::string textOf(const opencascade::handle<Geom_Curve>& c)
{
    // The stream's default of 6 digits would round the coordinates; 17 are enough to identify a
    // double.
    std::ostringstream os;
    os.precision(17);
    GeomTools::Write(c, os);
    return os.str();
}

// Curves of every kind a record holds: trimmed lines, arcs and splines of
// workpiece edges, and their untrimmed bases.
std::vector<opencascade::handle<Geom_Curve>> writtenCurves()
{
    // The two directions are perpendicular (0.2 - 0.2 = 0), so the given X direction is kept. The
    // tilt gives the axes coordinates that need all their digits.
    const gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0.2, 0.3, 1), gp_Dir(1, 0, -0.2));
    opencascade::handle<Geom_Curve> line = new Geom_Line(gp_Pnt(0.1, 0.2, 0.3), gp_Dir(1, 2, 3));
    opencascade::handle<Geom_Curve> circle = new Geom_Circle(frame, 20.0 / 3.0);
    opencascade::handle<Geom_Curve> ellipse = new Geom_Ellipse(frame, 8, 3);
    TColgp_Array1OfPnt bezierPoles(1, 3);
    bezierPoles(1) = gp_Pnt(0, 0, 0);
    bezierPoles(2) = gp_Pnt(5, 5, 0);
    bezierPoles(3) = gp_Pnt(10, 0, 0);
    opencascade::handle<Geom_Curve> bezier = new Geom_BezierCurve(bezierPoles);
    // The order matters: the circle at index 1 is picked out by number for the damaged texts.
    // Trimmed and offset curves contain another curve, so their records nest.
    return {line, circle, ellipse, bezier, SeamParts::spline(), new Geom_TrimmedCurve(line, -5, 95.5),
        new Geom_TrimmedCurve(circle, 0.25, 2.5), new Geom_TrimmedCurve(SeamParts::spline(), 1, 29),
        new Geom_OffsetCurve(SeamParts::spline(), 2.5, gp_Dir(0, 0, 1))};
}

} // namespace

TEST(GeomText, WrittenCurvesReadAsTheKernelReadsThem)
{
    for (const opencascade::handle<Geom_Curve>& c : writtenCurves()) {
        const std::string text = textOf(c);
        const opencascade::handle<Geom_Curve> read = GeomText::readCurve(text);
        ASSERT_FALSE(read.IsNull()) << text;
        EXPECT_EQ(read->DynamicType(), c->DynamicType()) << text;
        // Compares the second and third generations of the text, not the first: a gp_Dir is
        // normalised when built, which can change the last digit once.
        EXPECT_EQ(textOf(read), textOf(GeomText::readCurve(textOf(read)))) << text;
    }
    EXPECT_TRUE(GeomText::readCurve("").IsNull());
}

TEST(GeomText, WrittenCurvesCutShortGiveNoCurve)
{
    for (const opencascade::handle<Geom_Curve>& c : writtenCurves()) {
        const std::string text = textOf(c);
        // A cut can fall inside a number and leave a shorter one that still reads well, so the
        // refusal has to come from the fields missing after it.
        for (const double part : {0.25, 0.5, 0.75}) {
            const std::string cut = text.substr(0, static_cast<std::size_t>(text.size() * part));
            EXPECT_TRUE(GeomText::readCurve(cut).IsNull()) << cut;
        }
    }
}

TEST(GeomText, DamagedCurveTextsGiveNoCurve)
{
    const std::string circle = textOf(writtenCurves()[1]);
    const std::string bspline = textOf(SeamParts::spline());
    std::string nested;
    // Each line is the head of a trim from 0 to 1, valid in itself around the circle; 40 of them
    // are refused for their depth.
    for (int i = 0; i < 40; ++i)
        nested += "8 0 1\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Rows aim at one rule each. For a non-periodic spline the multiplicities must add up to poles
    // + degree + 1: with 3 poles of degree 1 that is 5, but the row gives 2 + 2 = 4. Counts must
    // be checked before memory is reserved, since 99999999 poles of 24 bytes would take about 2.4
    // GB.
    const Case cases[] = {
        {"trimmed curve without basis", "8"},
        {"trimmed curve with its range only", "8 0 1"},
        {"offset curve without basis", "9 1 0 0 1"},
        {"22 bytes asking for a degree of 99999999", "6 0 99999999"},
        {"spline asking for 99999999 poles", "7 0 0 3 99999999 2 0 0 0 1 1 1"},
        {"spline of degree 26", "7 0 0 26 2 2 0 0 0 1 1 1 0 27 1 27"},
        {"infinite pole", "6 0 1 0 0 0 inf 0 0"},
        {"pole beyond the cell", "6 0 1 0 0 0 1e300 0 0"},
        {"NaN coordinate", "1 nan 0 0 1 0 0"},
        {"zero direction", "1 0 0 0 0 0 0"},
        {"circle with parallel axes", "2 0 0 0 0 0 1 0 0 1 0 1 0 5"},
        {"negative radius", "2 0 0 0 0 0 1 1 0 0 0 1 0 -5"},
        {"ellipse minor above major", "3 0 0 0 0 0 1 1 0 0 0 1 0 3 5"},
        {"knots that go back", "7 0 0 1 2 2 0 0 0 1 1 1 5 2 1 2"},
        {"multiplicities that do not match the poles", "7 0 0 1 3 2 0 0 0 1 1 1 2 2 2 0 2 1 2"},
        {"zero weight", "6 1 1 0 0 0 0 1 1 1 1"},
        {"trim outside a spline", "8 -5 10\n" + bspline},
        {"empty trim", "8 1 1\n" + circle},
        {"offset of a kinked spline", "9 1 0 0 1\n7 0 0 1 3 3 0 0 0 1 0 0 1 1 0 0 2 1 1 2 2"},
        {"unknown type", "10 0 0 0"},
        {"integer written as a fraction", "7 0 0 3.5 4 2 0 0 0 1 1 1 2 2 2 3 3 3 0 4 30 4"},
        {"text after the curve", circle + " 7"},
        {"number with a plus (found by fuzzing)", "8 0.2 2\n2 1 2 3 0 0.6 0.8 0 0.8 -0.6 +-1 0 0 25\n"},
        {"nested trims beyond any record", nested + circle},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(GeomText::readCurve(c.text).IsNull()) << c.what;
}
