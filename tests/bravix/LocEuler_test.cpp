/*
 * Pins one angle convention, R = Rx * Ry * Rz, across the conversions between poses, placements,
 * frames and tool axes. The expected matrices come from handRotation, which uses plain sines and
 * cosines and none of the tested code, so an error shared by a conversion and its inverse still
 * shows. The face normal tests then check the frames computed on box and cylinder faces: origin on
 * the face, Z pointing out of the material.
 */
#include "bravix/LocEuler.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "bravix/gpHandle.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix multiply(const Matrix& a, const Matrix& b)
{
    // The braces set all entries to zero, which the sums below build on.
    Matrix m {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[i][j] += a[i][k] * b[k][j];
    return m;
}

// R = Rx(a) * Ry(b) * Rz(c), written out by hand.
Matrix handRotation(double a, double b, double c)
{
    const Matrix rx = {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
    const Matrix ry = {{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
    const Matrix rz = {{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}};
    return multiply(multiply(rx, ry), rz);
}

// Checks the 3 x 3 part and leaves the translation to the caller. The kernel counts rows and
// columns from 1, the arrays from 0.
void expectRotation(const gp_Trsf& trsf, const Matrix& expected, double tol = 1e-12)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(trsf.Value(i + 1, j + 1), expected[i][j], tol) << "at (" << i + 1 << "," << j + 1 << ")";
}

// SetValues takes the matrix row by row with the translation as fourth column. It needs a
// determinant other than 0; a rotation has 1.
gp_Trsf placementOf(const Matrix& r, const gp_XYZ& t)
{
    gp_Trsf trsf;
    trsf.SetValues(
        r[0][0], r[0][1], r[0][2], t.X(), r[1][0], r[1][1], r[1][2], t.Y(), r[2][0], r[2][1], r[2][2], t.Z());
    return trsf;
}

// At ry = pi/2 the rotation depends on rx + rz, at -pi/2 on rx - rz. So (0.4, pi/2, 0) and (0,
// pi/2, 0.4) are the same rotation, and the angles read back may differ from those put in.
struct AngleCase {
    double rx, ry, rz;
    bool gimbal; // ry = +-pi/2: only a sum of the other two is defined
};

const double kPi = 3.141592653589793;

// Cases not marked as gimbal must keep ry strictly between -pi/2 and pi/2 and the other two
// between -pi and pi, because they are compared angle by angle. (0, 2, 0), for example, is the
// same rotation as (pi, 1.14, pi) and could come back in that form.
const std::vector<AngleCase> kAngles = {
    {0, 0, 0, false},
    {kPi / 2, 0, 0, false},
    {0, kPi / 2 - 1e-3, 0, false},
    {0, 0, kPi / 2, false},
    {0.3, 0.5, 0.7, false},
    {-2.5, 1.2, 3.0, false},
    {3.1, -1.5, -3.1, false},
    {kPi / 4, -kPi / 3, kPi / 6, false},
    {0.4, kPi / 2, 0.0, true},
    {-1.0, -kPi / 2, 0.0, true},
};

} // namespace

TEST(EulerConvention, EveryConversionAgreesWithRotationsBuiltByHand)
{
    for (const AngleCase& c : kAngles) {
        SCOPED_TRACE(testing::Message() << "angles " << c.rx << ", " << c.ry << ", " << c.rz);
        const gp_Pnt angles(c.rx, c.ry, c.rz);
        const Matrix r = handRotation(c.rx, c.ry, c.rz);

        const gp_Trsf rotation = gpHandle::EulerToRotateTrsf(angles);
        expectRotation(rotation, r);
        EXPECT_NEAR(rotation.TranslationPart().Modulus(), 0.0, 1e-15);

        // Back to angles: the same rotation, and the same angles where they are unique.
        const gp_XYZ move(10.5, -3.25, 7.0);
        gp_Pnt pos, back;
        gpHandle::TrsfToEuler(placementOf(r, move), pos, back);
        // The position is the translation itself and needs no arithmetic, so it is compared
        // exactly.
        EXPECT_EQ(pos.XYZ().X(), move.X());
        EXPECT_EQ(pos.XYZ().Y(), move.Y());
        EXPECT_EQ(pos.XYZ().Z(), move.Z());
        // Comparing rotations works for the gimbal cases too. The tolerance is wider than above
        // because near ry = pi/2 the angles are sensitive to rounding: at 1e-3 from it, errors
        // grow about a thousandfold.
        expectRotation(gpHandle::EulerToRotateTrsf(back), r, 1e-9);
        if (!c.gimbal) {
            EXPECT_NEAR(back.X(), c.rx, 1e-9);
            EXPECT_NEAR(back.Y(), c.ry, 1e-9);
            EXPECT_NEAR(back.Z(), c.rz, 1e-9);
        }

        // The tool axis is the third column, wherever the pose is.
        const gp_Vec z = gpHandle::Euler2Vec(angles, gp_Pnt(100, 200, 300));
        EXPECT_NEAR(z.X(), r[0][2], 1e-12);
        EXPECT_NEAR(z.Y(), r[1][2], 1e-12);
        EXPECT_NEAR(z.Z(), r[2][2], 1e-12);

        const gp_Pnt at(1.0, 2.0, 3.0);
        const gp_Trsf placed = gpHandle::locEulerToTrsf(LocEuler(at, angles));
        expectRotation(placed, r);
        EXPECT_TRUE(gp_Pnt(placed.TranslationPart()).IsEqual(at, 0.0));
        EXPECT_TRUE(gpHandle::sameTrsf(placed, gpHandle::locEuler2Trsf(LocEuler(at, angles)), 0.0));
    }
}

TEST(EulerConvention, SingleTurnsMoveTheToolAxisAsExpected)
{
    // The tool axis is R * (0, 0, 1) = (sin ry, -sin rx * cos ry, cos rx * cos ry). rz does not
    // occur in it, so a turn about Z leaves the axis in place, and rx = pi/2 gives (0, -1, 0).
    struct Case {
        gp_Pnt angles;
        gp_Vec toolZ;
    } cases[] = {
        {gp_Pnt(0, 0, 0), gp_Vec(0, 0, 1)},
        {gp_Pnt(kPi / 2, 0, 0), gp_Vec(0, -1, 0)},
        {gp_Pnt(0, kPi / 2, 0), gp_Vec(1, 0, 0)},
        {gp_Pnt(0, 0, kPi / 2), gp_Vec(0, 0, 1)},
        {gp_Pnt(kPi, 0, 0), gp_Vec(0, 0, -1)},
    };
    for (const Case& c : cases) {
        const gp_Vec z = gpHandle::Euler2Vec(c.angles, gp_Pnt(0, 0, 0));
        EXPECT_TRUE(z.IsEqual(c.toolZ, 1e-12, 1e-12)) << z.X() << " " << z.Y() << " " << z.Z();
    }
}

TEST(EulerConvention, FrameAndPoseOperationsUseTheSameConvention)
{
    // Ax2ToTrsf maps the frame's local axes to the world.
    const gp_Ax2 frame(gp_Pnt(5, 6, 7), gp_Dir(-1, 0, -1), gp_Dir(0, 1, 0));
    // The three checks fix the direction of the mapping: the inverse would take the frame's
    // location to the origin instead of the origin to the location.
    const gp_Trsf local = gpHandle::Ax2ToTrsf(frame);
    EXPECT_TRUE(gp_Pnt(0, 0, 0).Transformed(local).IsEqual(frame.Location(), 1e-12));
    EXPECT_TRUE(gp_Vec(1, 0, 0).Transformed(local).IsEqual(gp_Vec(frame.XDirection()), 1e-12, 1e-12));
    EXPECT_TRUE(gp_Vec(0, 0, 1).Transformed(local).IsEqual(gp_Vec(frame.Direction()), 1e-12, 1e-12));
    gp_Pnt pos, angles;
    gpHandle::TrsfToEuler(local, pos, angles);
    EXPECT_TRUE(gpHandle::Euler2Vec(angles, pos).IsEqual(gp_Vec(frame.Direction()), 1e-12, 1e-12));
    EXPECT_TRUE(gpHandle::sameTrsf(gpHandle::locEulerToTrsf(LocEuler(pos, angles)), local, 1e-12));

    // A half turn about the tool's own Z flips X and Y and keeps Z.
    const gp_Pnt start(0.3, -0.4, 1.1);
    // The turn multiplies from the right, R * Rz(pi), which negates the first two columns.
    // Multiplied from the left it would be a turn about the world's Z and negate the first two
    // rows.
    const gp_Pnt turned = gpHandle::eulerFromPose(gp_Pnt(0, 0, kPi), start);
    const gp_Trsf before = gpHandle::EulerToRotateTrsf(start);
    const gp_Trsf after = gpHandle::EulerToRotateTrsf(turned);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_NEAR(after.Value(row, 1), -before.Value(row, 1), 1e-12);
        EXPECT_NEAR(after.Value(row, 2), -before.Value(row, 2), 1e-12);
        EXPECT_NEAR(after.Value(row, 3), before.Value(row, 3), 1e-12);
    }

    // Transform moves the pose by T: the new placement is T * old.
    gp_Trsf t;
    // The axis does not pass through the origin, so T both turns and shifts, and T * old differs
    // from old * T.
    t.SetRotation(gp_Ax1(gp_Pnt(1, 1, 0), gp_Dir(0, 1, 1)), 0.8);
    LocEuler pose(gp_Pnt(3, 4, 5), gp_Pnt(0.1, 0.2, 0.3));
    // Computed before the call below, which changes the pose in place.
    const gp_Trsf expected = t * gpHandle::locEulerToTrsf(pose);
    pose.Transform(t);
    EXPECT_TRUE(gpHandle::sameTrsf(gpHandle::locEulerToTrsf(pose), expected, 1e-12));
}

TEST(FaceNormal, ZAxisIsTheOutwardNormalOfEveryBoxFace)
{
    const gp_Pnt corner(1, 2, 3);
    // Three different sizes, so the distance from the centre tells which pair of faces a frame
    // belongs to.
    const gp_XYZ size(10, 20, 30);
    const gp_XYZ centre = corner.XYZ() + 0.5 * size;
    gp_Trsf placement;
    placement.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1)), 0.9);
    // Must follow SetRotation, which would overwrite the translation.
    placement.SetTranslationPart(gp_Vec(50, -20, 5));

    for (bool placed : {false, true}) {
        TopoDS_Shape box = BRepPrimAPI_MakeBox(corner, size.X(), size.Y(), size.Z()).Shape();
        // Moving the box gives it a location and leaves its surfaces as they are, so the normal is
        // right only if the face's location is applied.
        if (placed)
            box.Move(TopLoc_Location(placement));
        const gp_Trsf toWorld = placed ? placement : gp_Trsf();
        int faces = 0;
        for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next(), ++faces) {
            const TopoDS_Face& face = TopoDS::Face(it.Current());
            const gp_Trsf frame = gpHandle::CalculateFaceNormalTrsf(face);
            const gp_Pnt origin(frame.TranslationPart());
            const gp_Vec normal(frame.HVectorialPart().Column(3));

            // Along one box axis, pointing away from the centre, from the middle of the face.
            const gp_Pnt worldCentre = gp_Pnt(centre).Transformed(toWorld);
            const gp_Vec outward(worldCentre, origin);
            int axesAlong = 0;
            for (int axis = 1; axis <= 3; ++axis) {
                // The comparisons turn into 1 or 0 and give the unit vector of the axis. A vector
                // is turned by the placement but not shifted.
                const gp_Vec boxAxis = gp_Vec(gp_XYZ(axis == 1, axis == 2, axis == 3)).Transformed(toWorld);
                if (std::abs(std::abs(boxAxis.Dot(normal)) - 1.0) < 1e-12) {
                    ++axesAlong;
                    // The dot product equals half the size only if the normal points away from the
                    // centre; the equal magnitude then puts the origin at the middle of the face.
                    // For the X faces both are 5.
                    EXPECT_NEAR(outward.Dot(normal), 0.5 * size.Coord(axis), 1e-9);
                    EXPECT_NEAR(outward.Magnitude(), 0.5 * size.Coord(axis), 1e-9);
                }
            }
            EXPECT_EQ(axesAlong, 1);
            // Determinant 1 means a right-handed frame without scale.
            EXPECT_NEAR(frame.HVectorialPart().Determinant(), 1.0, 1e-12);

            // The reversed face gets the reversed normal.
            const gp_Trsf flipped = gpHandle::CalculateFaceNormalTrsf(face.Reversed());
            EXPECT_TRUE(gp_Vec(flipped.HVectorialPart().Column(3)).IsEqual(-normal, 1e-12, 1e-12));
        }
        EXPECT_EQ(faces, 6);
    }
}

TEST(FaceNormal, CurvedFaceAndBadInput)
{
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5.0, 10.0).Shape();
    bool sawLateral = false;
    for (TopExp_Explorer it(cylinder, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        // Skips the flat ends; the box test covers planes.
        if (BRep_Tool::Surface(face)->IsKind(STANDARD_TYPE(Geom_Plane)))
            continue;
        sawLateral = true;
        const gp_Trsf frame = gpHandle::CalculateFaceNormalTrsf(face);
        const gp_XYZ p = frame.TranslationPart();
        // The cylinder stands on the Z axis, so the outward normal at a point is its (x, y) part,
        // whose length is the radius 5.
        const gp_Vec radial(p.X(), p.Y(), 0.0);
        EXPECT_NEAR(radial.Magnitude(), 5.0, 1e-9);
        EXPECT_TRUE(gp_Vec(frame.HVectorialPart().Column(3)).IsEqual(radial.Normalized(), 1e-9, 1e-9));
    }
    // Without this the test would pass even if the loop had skipped all faces.
    EXPECT_TRUE(sawLateral);

    // A null shape and a shape that is not a face are both refused by an exception, so no default
    // frame can be mistaken for a result.
    EXPECT_THROW(gpHandle::CalculateFaceNormalTrsf(TopoDS_Shape()), Standard_ConstructionError);
    EXPECT_THROW(gpHandle::CalculateFaceNormalTrsf(cylinder), Standard_ConstructionError);
}
