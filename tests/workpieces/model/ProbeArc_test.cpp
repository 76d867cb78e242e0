#include "workpieces/model/ProbeArc.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ElCLib.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "fixtures/kernel/Solids.h"
#include "fixtures/kernel/WeldParts.h"

namespace {

gp_Trsf turnAbout(const gp_Pnt& point, double degrees)
{
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(point, gp_Dir(0, 1, 0)), degrees * M_PI / 180.0);
    return turn;
}

// A probe of radius 5 in the plane y = 1 around (x, 1, z).
gp_Circ probeAt(double x, double z)
{
    return gp_Circ(gp_Ax2(gp_Pnt(x, 1, z), gp_Dir(0, 1, 0)), 5.0);
}

// An L of two plates 3 thick, 100 long along +Y: a floor x in [0, 100],
// z in [0, 3] and a wall x in [0, 3], z in [0, 100]. Its inside corner is
// the line x = 3, z = 3; a probe of radius 5 there also finds free space
// behind the plates.
TopoDS_Shape thinL()
{
    BRepBuilderAPI_MakePolygon outline;
    for (const auto& [x, z] :
        {std::pair {0.0, 0.0}, {100.0, 0.0}, {100.0, 3.0}, {3.0, 3.0}, {3.0, 100.0}, {0.0, 100.0}})
        outline.Add(gp_Pnt(x, 0.0, z));
    outline.Close();
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, 100, 0)).Shape();
}

bool insideSolid(const TopoDS_Shape& solid, const gp_Pnt& point)
{
    BRepClass3d_SolidClassifier classifier(solid, point, 1e-7);
    return classifier.State() == TopAbs_IN;
}

} // namespace

// The free stretch of the circle, wherever the circle's parameter origin
// falls: inside it (the L turned by -45 or -20 degrees), on its end (not
// turned), or outside it.
TEST(ProbeArc, FreeStretchOfCircles)
{
    const gp_Pnt corner = Solids::lSolidCornerStart();
    const struct {
        const char* what;
        TopoDS_Shape material;
        gp_Circ circle;
        double span;
    } cases[] = {
        {"inside corner", Solids::lSolid(), probeAt(50, 50), M_PI / 2},
        {"inside corner turned -45", BRepBuilderAPI_Transform(Solids::lSolid(), turnAbout(corner, -45)).Shape(),
            probeAt(50, 50), M_PI / 2},
        {"inside corner turned -20", BRepBuilderAPI_Transform(Solids::lSolid(), turnAbout(corner, -20)).Shape(),
            probeAt(50, 50), M_PI / 2},
        {"inside corner turned 120", BRepBuilderAPI_Transform(Solids::lSolid(), turnAbout(corner, 120)).Shape(),
            probeAt(50, 50), M_PI / 2},
        {"inside corner of thin plates", thinL(), probeAt(3, 3), M_PI / 2},
        {"outside edge of a cube", Solids::cube10(), probeAt(10, 10), 1.5 * M_PI},
        {"touching a cube", Solids::cube10(), probeAt(5, 15), 2 * M_PI},
        {"away from the part", Solids::lSolid(), probeAt(100, 100), 2 * M_PI},
        {"faces bounding no solid", Solids::twoFaceL(), probeAt(0, 0), 2 * M_PI},
    };
    for (const auto& c : cases) {
        const ProbeArc::Arc arc = ProbeArc::outside(c.circle, c.material);
        EXPECT_NEAR(arc.span(), c.span, 1e-6) << c.what;
        EXPECT_EQ(arc.whole(), c.span == 2 * M_PI) << c.what;
        // The stretch opens onto the centre: its middle direction is free
        // close to the seam.
        const gp_Pnt middle = ElCLib::Value(arc.from + arc.span() / 2, c.circle);
        const gp_Pnt nearSeam = c.circle.Location().Translated(0.05 * gp_Vec(c.circle.Location(), middle));
        EXPECT_FALSE(insideSolid(c.material, nearSeam)) << c.what;
        for (double t : {0.01, 0.5, 0.99})
            EXPECT_FALSE(insideSolid(c.material, ElCLib::Value(arc.from + t * arc.span(), c.circle))) << c.what << t;
    }
}

TEST(ProbeArc, ACircleInTheMaterialHasNoFreeStretch)
{
    try {
        ProbeArc::outside(probeAt(20, 20), Solids::lSolid());
        ADD_FAILURE() << "a probe in the material has no free side";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
}

// Probing circles one after another against one kept material gives what
// probing each against the shape gives: around the middle and the ends of
// every edge of a plate with uprights, where the circles meet the plate's
// holed top face, the uprights and nothing.
TEST(ProbeArc, KeptMaterialProbesAsTheShape)
{
    const TopoDS_Shape part = WeldParts::plateWithUprights(3);
    const ProbeArc::Material kept(part);
    int probes = 0;
    int open = 0;
    for (TopExp_Explorer it(part, TopAbs_EDGE); it.More(); it.Next()) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(it.Current()));
        for (const double share : {0.1, 0.5, 0.9}) {
            gp_Pnt p;
            gp_Vec t;
            curve.D1(curve.FirstParameter() + share * (curve.LastParameter() - curve.FirstParameter()), p, t);
            const gp_Circ circle(gp_Ax2(p, gp_Dir(t)), 5.0);
            bool freshThrew = false;
            bool keptThrew = false;
            ProbeArc::Arc fresh {0.0, 0.0};
            ProbeArc::Arc again {0.0, 0.0};
            try {
                fresh = ProbeArc::outside(circle, part);
            } catch (const std::out_of_range&) {
                freshThrew = true;
            }
            try {
                again = ProbeArc::outside(circle, kept);
            } catch (const std::out_of_range&) {
                keptThrew = true;
            }
            ASSERT_EQ(keptThrew, freshThrew);
            EXPECT_EQ(again.from, fresh.from);
            EXPECT_EQ(again.to, fresh.to);
            ++probes;
            open += !freshThrew && !fresh.whole();
        }
    }
    EXPECT_GT(probes, 100);
    EXPECT_GT(open, 0);
}
