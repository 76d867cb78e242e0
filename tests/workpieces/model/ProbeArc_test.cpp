#include "workpieces/model/ProbeArc.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ElCLib.hxx>
#include <gp_Ax1.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "fixtures/kernel/Solids.h"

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
