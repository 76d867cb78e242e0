/*
 * Checks the frame computed where a line meets a face: its translation is the meeting point and
 * its Z axis the outward normal. A miss gives the identity transformation instead of an error, and
 * the tests rely on this both as an expected result and as a way to pick a wanted face out of a
 * solid.
 */
#include "bravix/ShapeHandlePicking.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

namespace {

// The face of `shape` that a vertical line through (5, 5) meets at height z.
TopoDS_Shape faceAt(const TopoDS_Shape& shape, double z)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const gp_Pnt probe = gp_Pnt(5, 5, z);
        const gp_Trsf frame = ShapeHandle::getTrsfFromShape(gp_Pnt(5, 5, 100), gp_Dir(0, 0, -1), it.Current());
        // Side faces run parallel to the line and give the identity, whose translation of (0, 0,
        // 0) cannot equal (5, 5, z).
        if (frame.TranslationPart().IsEqual(probe.XYZ(), 1e-9)) {
            return it.Current();
        }
    }
    return TopoDS_Shape();
}

TEST(ShapeHandlePicking, FrameSitsWhereTheLineMeetsTheFaceWithItsOutwardNormal)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const TopoDS_Shape top = faceAt(box, 10);
    const TopoDS_Shape bottom = faceAt(box, 0);
    ASSERT_FALSE(top.IsNull());
    ASSERT_FALSE(bottom.IsNull());
    const gp_Trsf atTop = ShapeHandle::getTrsfFromShape(gp_Pnt(3, 4, 50), gp_Dir(0, 0, -1), top);
    EXPECT_TRUE(atTop.TranslationPart().IsEqual(gp_XYZ(3, 4, 10), 1e-9));
    EXPECT_TRUE(gp_Dir(0, 0, 1).Transformed(atTop).IsEqual(gp_Dir(0, 0, 1), 1e-9));
    // The bottom's outward normal points down, whichever way the line runs.
    const gp_Trsf atBottom = ShapeHandle::getTrsfFromShape(gp_Pnt(3, 4, 50), gp_Dir(0, 0, 1), bottom);
    // The start is at z 50 and the direction points up, so the bottom lies behind it. The line
    // counts in both directions, not as a ray.
    EXPECT_TRUE(atBottom.TranslationPart().IsEqual(gp_XYZ(3, 4, 0), 1e-9));
    EXPECT_TRUE(gp_Dir(0, 0, 1).Transformed(atBottom).IsEqual(gp_Dir(0, 0, -1), 1e-9));
}

TEST(ShapeHandlePicking, FirstMeetingComingAlongTheLine)
{
    // A line across a cylinder's side meets it twice: the first meeting is
    // the one on the side the line comes from.
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 20).Shape();
    TopoDS_Shape side;
    for (TopExp_Explorer it(cylinder, TopAbs_FACE); it.More() && side.IsNull(); it.Next()) {
        // The line runs parallel to both end discs at z 10, so only the curved side gives a frame.
        if (ShapeHandle::getTrsfFromShape(gp_Pnt(-50, 0, 10), gp_Dir(1, 0, 0), it.Current()).Form() != gp_Identity) {
            side = it.Current();
        }
    }
    ASSERT_FALSE(side.IsNull());
    EXPECT_NEAR(
        ShapeHandle::getTrsfFromShape(gp_Pnt(-50, 0, 10), gp_Dir(1, 0, 0), side).TranslationPart().X(), -5, 1e-7);
    EXPECT_NEAR(
        ShapeHandle::getTrsfFromShape(gp_Pnt(50, 0, 10), gp_Dir(-1, 0, 0), side).TranslationPart().X(), 5, 1e-7);
}

TEST(ShapeHandlePicking, MissOrNoFaceGivesTheIdentity)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const TopoDS_Shape top = faceAt(box, 10);
    // The line does cross the plane of the top, but at (30, 30), outside the 10 by 10 face.
    EXPECT_EQ(ShapeHandle::getTrsfFromShape(gp_Pnt(30, 30, 50), gp_Dir(0, 0, -1), top).Form(), gp_Identity);
    TopExp_Explorer edge(box, TopAbs_EDGE);
    EXPECT_EQ(ShapeHandle::getTrsfFromShape(gp_Pnt(0, 0, 50), gp_Dir(0, 0, -1), edge.Current()).Form(), gp_Identity);
    EXPECT_EQ(ShapeHandle::getTrsfFromShape(gp_Pnt(0, 0, 50), gp_Dir(0, 0, -1), TopoDS_Shape()).Form(), gp_Identity);
}

} // namespace
