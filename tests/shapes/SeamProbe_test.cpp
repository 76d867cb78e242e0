// The seam-probe unit: the available-edge window, the face-reach filter
// against sectioning every face, the box that holds a seam's probes, and the
// faces and triangles a display shape keeps for its probes.
#include "shapes/SeamProbe.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bravix/ShapeHandleCurves.h"
#include "fixtures/kernel/RoundSeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/CrowdedModels.h"
#include "fixtures/model/ViewShapes.h"
#include "shapes/TViewShape.h"

namespace {

std::vector<TopoDS_Shape> allFaces(const opencascade::handle<TViewShape>& view)
{
    TViewShape::ShapeMap map;
    view->getAllFace(map);
    return std::vector<TopoDS_Shape>(map.cbegin(), map.cend());
}

} // namespace

TEST(SeamProbe, AvailableEdgeWindowIsOpenAndNeedsALongerEdge)
{
    struct Case {
        double degrees, length;
        bool available;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c :
        {Case {70.0, 10.0, false}, Case {70.001, 10.0, true}, Case {109.999, 10.0, true}, Case {110.0, 10.0, false},
            Case {90.0, 5.0, false}, Case {90.0, 5.000001, true}, Case {nan, 10.0, false}, Case {90.0, nan, false}})
        EXPECT_EQ(korvel::SeamProbe::isAvailableEdge(c.degrees, c.length), c.available) << c.degrees << " " << c.length;
}

TEST(SeamProbe, SectionsInReachAreThoseOfEveryFace)
{
    // A plate with bosses (along the foot of the first boss and across the
    // plate) and a rod in a plate (around its foot): the filtered section
    // gives every face's points in face order.
    struct Case {
        TopoDS_Shape shape;
        opencascade::handle<Geom_Curve> seam;
    };
    const RoundSeamParts::RodInPlate rod = RoundSeamParts::rodInPlate(5.0);
    for (const Case& c : {Case {Solids::plateWithBosses(9), Solids::segment(gp_Pnt(10, 10, 0), gp_Pnt(30, 10, 0))},
             Case {Solids::plateWithBosses(9), Solids::segment(gp_Pnt(0, 30, 0), gp_Pnt(120, 30, 0))},
             Case {rod.solid, rod.seam.curve}}) {
        const std::vector<TopoDS_Shape> faces = allFaces(new TViewShape(c.shape));
        const korvel::SeamProbe::FaceReach reach(faces);
        const opencascade::handle<Geom_Curve>& seam = c.seam;
        for (double u = seam->FirstParameter(); u <= seam->LastParameter(); u += 2.5) {
            gp_Pnt point;
            gp_Vec tangent;
            seam->D1(u, point, tangent);
            std::vector<int> every, filtered;
            const std::vector<gp_Pnt> all
                = korvel::SeamProbe::sectionWithFaces(korvel::SeamProbe::circleAt(point, tangent), faces, every);
            const std::vector<gp_Pnt> near = korvel::SeamProbe::sectionAt(reach, point, tangent, filtered);
            ASSERT_EQ(near.size(), all.size()) << u;
            EXPECT_EQ(filtered, every) << u;
            for (std::size_t k = 0; k < all.size(); ++k)
                EXPECT_EQ(near[k].Distance(all[k]), 0.0) << u;
            // Sectioning the faces one by one gives the same points, which
            // the concavity tests take from the probe that found the faces.
            const korvel::SeamProbe::Crossings met
                = korvel::SeamProbe::facesMet(reach, korvel::SeamProbe::circleAt(point, tangent));
            ASSERT_EQ(met.points.size(), all.size()) << u;
            for (std::size_t k = 0; k < all.size(); ++k) {
                EXPECT_EQ(met.points[k].Distance(all[k]), 0.0) << u;
                EXPECT_TRUE(met.faces[met.faceIndices[k]].IsSame(faces[every[k]])) << u;
            }
        }
    }
}

TEST(SeamProbe, ProbedBoxHoldsEveryProbeCircleOfTheSeam)
{
    const opencascade::handle<Geom_Curve> arc
        = new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(3, 4, 5), gp_Dir(1, 1, 1)), 7.0), 0.5, 4.0);
    for (const opencascade::handle<Geom_Curve>& seam : {Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(30, 40, 0)), arc}) {
        const Bnd_Box box = korvel::SeamProbe::probedBox(seam);
        const double range = seam->LastParameter() - seam->FirstParameter();
        for (int k = 0; k <= 20; ++k) {
            const double u = seam->FirstParameter() + range * k / 20.0;
            gp_Pnt point;
            gp_Vec tangent;
            seam->D1(u, point, tangent);
            Bnd_Box circle;
            BRepBndLib::Add(korvel::SeamProbe::circleAt(point, tangent), circle, false);
            double x0, y0, z0, x1, y1, z1, a0, b0, c0, a1, b1, c1;
            box.Get(x0, y0, z0, x1, y1, z1);
            circle.Get(a0, b0, c0, a1, b1, c1);
            EXPECT_TRUE(x0 <= a0 && y0 <= b0 && z0 <= c0 && a1 <= x1 && b1 <= y1 && c1 <= z1) << k;
        }
    }
}

namespace {

// The faces met by probes along the curve, as GetAllAdjacentFace probes,
// sectioning every face of the shape as it stands.
std::vector<TopoDS_Shape> everyFaceMet(
    const opencascade::handle<TViewShape>& view, const opencascade::handle<Geom_Curve>& curve, double step)
{
    const std::vector<TopoDS_Shape> faces = allFaces(view);
    const double range = curve->LastParameter() - curve->FirstParameter();
    TopTools_IndexedMapOfShape met;
    for (double u = curve->FirstParameter(); u < curve->LastParameter(); u += step * range) {
        const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(curve, u, korvel::SeamProbe::kRadius);
        for (const TopoDS_Shape& face : faces)
            if (!korvel::SeamProbe::sectionWithFace(circle, face).empty())
                met.Add(face);
    }
    std::vector<TopoDS_Shape> found;
    for (int i = 1; i <= met.Extent(); ++i)
        found.push_back(met(i));
    return found;
}

void expectSameShapes(
    const std::vector<TopoDS_Shape>& actual, const std::vector<TopoDS_Shape>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_TRUE(actual[k].IsEqual(expected[k])) << what << " " << k;
}

std::vector<double> triangleCoordinates(const opencascade::handle<TViewShape>& view)
{
    BRepExtrema_TriangleSet triangles;
    view->Triangle(triangles);
    std::vector<double> coordinates;
    for (int i = 0; i < triangles.Size(); ++i) {
        BVH_Vec3d a, b, c;
        triangles.GetVertices(i, a, b, c);
        coordinates.insert(coordinates.end(), {a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), c.x(), c.y(), c.z()});
    }
    return coordinates;
}

} // namespace

TEST(SeamProbeCache, KeptFacesFollowEveryChangeOfTheLeaves)
{
    // The L-shaped solid amid boxes; its corner is probed again after each
    // change, with no call that drops caches, and must find what probing
    // every face of the shape as it then stands finds.
    const opencascade::handle<TViewShape> group = CrowdedModels::amidBoxes(Solids::lSolid(), 40);
    const opencascade::handle<TViewShape> part = ViewShapes::leaf(Solids::lSolid());
    const opencascade::handle<Geom_Curve> corner
        = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    const opencascade::handle<Geom_Curve> moved = Solids::segment(gp_Pnt(1050, 0, 50), gp_Pnt(1050, 100, 50));
    std::size_t count = 0;
    const auto check = [&](const opencascade::handle<Geom_Curve>& curve, const char* what) {
        const std::vector<TopoDS_Shape> found = group->GetAllAdjacentFace(curve, 0.1);
        expectSameShapes(found, everyFaceMet(group, curve, 0.1), what);
        count = found.size();
    };
    check(corner, "as built");
    EXPECT_EQ(count, 3u);
    check(corner, "again");
    // The last box (corner at (1780, 0, 0)) moved into the corner, on the
    // horizontal leg at x = 52.
    opencascade::handle<TViewShape> box;
    group->forEachChild([&box](TViewShape& child) { box = &child; });
    box->SetLocalTransformation(new TopLoc_Datum3D(ViewShapes::translation(52 - 1780, 40, 50)));
    check(corner, "box moved in");
    EXPECT_GT(count, 3u);
    const std::size_t withBox = count;
    // The whole group moved: the corner is elsewhere.
    group->SetLocalTransformation(new TopLoc_Datum3D(ViewShapes::translation(1000, 0, 0)));
    check(corner, "group moved away");
    EXPECT_EQ(count, 0u);
    check(moved, "group moved");
    EXPECT_EQ(count, withBox);
    // A leaf added, beside the moved box.
    group->AddChild(ViewShapes::leaf(ViewShapes::box(10, 10, 10, gp_Pnt(52, 75, 50))));
    check(moved, "leaf added");
    EXPECT_GT(count, withBox);
}

TEST(SeamProbeCache, KeptTrianglesAreThoseARebuildGives)
{
    const TopoDS_Shape rod = RoundSeamParts::rodInPlate(5.0).solid;
    const opencascade::handle<TViewShape> group = CrowdedModels::amidBoxes(rod, 5);
    const std::vector<double> built = triangleCoordinates(group);
    group->ClearTriangle();
    EXPECT_EQ(triangleCoordinates(group), built);
    const opencascade::handle<TViewShape> fresh = CrowdedModels::amidBoxes(rod, 5);
    EXPECT_EQ(triangleCoordinates(fresh), built);

    // New meshes on unchanged leaves are picked up after a clear.
    for (const TopoDS_Shape& leaf : group->getShapes(false))
        BRepMesh_IncrementalMesh(leaf, 0.01, false, 0.05, false);
    EXPECT_EQ(triangleCoordinates(group), built); // kept until cleared
    group->ClearTriangle();
    EXPECT_GT(triangleCoordinates(group).size(), built.size());
}
