// The seam-probe unit: the available-edge window, the face-reach filter
// against sectioning every face, and the box that holds a seam's probes.
#include "shapes/SeamProbe.h"

#include <BRepBndLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fixtures/Solids.h"
#include "shapes/TViewShape.h"

namespace {

std::vector<TopoDS_Shape> allFaces(const opencascade::handle<TViewShape>& view)
{
    TViewShape::ShapeMap map;
    view->getAllFace(map);
    std::vector<TopoDS_Shape> faces;
    for (int i = 1; i <= map.Extent(); ++i)
        faces.push_back(map(i));
    return faces;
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
        EXPECT_EQ(SeamProbe::isAvailableEdge(c.degrees, c.length), c.available) << c.degrees << " " << c.length;
}

TEST(SeamProbe, SectionsInReachAreThoseOfEveryFace)
{
    // A plate with bosses: along the foot of the first boss and across the
    // plate, the filtered section gives every face's points in face order.
    const opencascade::handle<TViewShape> view = new TViewShape(Solids::plateWithBosses(9));
    const std::vector<TopoDS_Shape> faces = allFaces(view);
    const SeamProbe::FaceReach reach(faces);
    for (const opencascade::handle<Geom_Curve>& seam : {Solids::segment(gp_Pnt(10, 10, 0), gp_Pnt(30, 10, 0)),
             Solids::segment(gp_Pnt(0, 30, 0), gp_Pnt(120, 30, 0))}) {
        for (double u = seam->FirstParameter(); u <= seam->LastParameter(); u += 2.5) {
            gp_Pnt point;
            gp_Vec tangent;
            seam->D1(u, point, tangent);
            std::vector<int> every, filtered;
            const std::vector<gp_Pnt> all
                = SeamProbe::sectionWithFaces(SeamProbe::circleAt(point, tangent), faces, every);
            const std::vector<gp_Pnt> near = SeamProbe::sectionAt(reach, point, tangent, filtered);
            ASSERT_EQ(near.size(), all.size()) << u;
            EXPECT_EQ(filtered, every) << u;
            for (std::size_t k = 0; k < all.size(); ++k)
                EXPECT_EQ(near[k].Distance(all[k]), 0.0) << u;
        }
    }
}

TEST(SeamProbe, ProbedBoxHoldsEveryProbeCircleOfTheSeam)
{
    const opencascade::handle<Geom_Curve> arc
        = new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(3, 4, 5), gp_Dir(1, 1, 1)), 7.0), 0.5, 4.0);
    for (const opencascade::handle<Geom_Curve>& seam : {Solids::segment(gp_Pnt(0, 0, 0), gp_Pnt(30, 40, 0)), arc}) {
        const Bnd_Box box = SeamProbe::probedBox(seam);
        const double range = seam->LastParameter() - seam->FirstParameter();
        for (int k = 0; k <= 20; ++k) {
            const double u = seam->FirstParameter() + range * k / 20.0;
            gp_Pnt point;
            gp_Vec tangent;
            seam->D1(u, point, tangent);
            Bnd_Box circle;
            BRepBndLib::Add(SeamProbe::circleAt(point, tangent), circle, false);
            double x0, y0, z0, x1, y1, z1, a0, b0, c0, a1, b1, c1;
            box.Get(x0, y0, z0, x1, y1, z1);
            circle.Get(a0, b0, c0, a1, b1, c1);
            EXPECT_TRUE(x0 <= a0 && y0 <= b0 && z0 <= c0 && a1 <= x1 && b1 <= y1 && c1 <= z1) << k;
        }
    }
}
