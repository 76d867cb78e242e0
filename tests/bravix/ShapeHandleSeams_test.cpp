#include "bravix/ShapeHandleSeams.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/kernel/WeldParts.h"

namespace {

// The face of the part with the most wires: the plate's top with a hole per
// upright.
TopoDS_Face holedFace(const TopoDS_Shape& part)
{
    TopoDS_Face best;
    int most = 0;
    for (TopExp_Explorer face(part, TopAbs_FACE); face.More(); face.Next()) {
        int wires = 0;
        for (TopExp_Explorer wire(face.Current(), TopAbs_WIRE); wire.More(); wire.Next())
            ++wires;
        if (wires > most) {
            most = wires;
            best = TopoDS::Face(face.Current());
        }
    }
    return best;
}

// A kept probe of the face classifies as a classifier built on the face.
void expectProbeClassifiesAsTheFace(const TopoDS_Face& face)
{
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    std::vector<gp_Pnt2d> points;
    constexpr int kGrid = 40;
    for (int i = 0; i <= kGrid; ++i) {
        for (int j = 0; j <= kGrid; ++j)
            points.emplace_back(u0 + (u1 - u0) * i / kGrid, v0 + (v1 - v0) * j / kGrid);
    }
    for (TopExp_Explorer edge(face, TopAbs_EDGE); edge.More(); edge.Next()) {
        double first = 0.0, last = 0.0;
        const opencascade::handle<Geom2d_Curve> pcurve
            = BRep_Tool::CurveOnSurface(TopoDS::Edge(edge.Current()), face, first, last);
        for (const double share : {0.0, 0.3, 0.5}) {
            const gp_Pnt2d on = pcurve->Value(first + share * (last - first));
            for (const double du : {-0.05, 0.0, 0.05})
                points.emplace_back(on.X() + du, on.Y() - du);
        }
    }
    const std::unique_ptr<ShapeHandle::FaceProbe> kept = ShapeHandle::faceExplorer(face);
    int inside = 0, differ = 0;
    for (const double tol : {1e-7, 1e-3}) {
        for (const gp_Pnt2d& point : points) {
            const TopAbs_State alone = BRepClass_FaceClassifier(face, point, tol).State();
            const TopAbs_State probed = kept->state(point, tol);
            if (probed != alone && differ++ < 3)
                ADD_FAILURE() << "at " << point.X() << ", " << point.Y() << " tol " << tol << ": " << probed << " for "
                              << alone;
            inside += alone == TopAbs_IN;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inside, 0);
}

} // namespace

// A kept probe classifies every point as a classifier built on the face
// alone does: on a grid over the face, on its edges and just off them, one
// probe serving all of them in turn (holes classified on their own, only
// near the point), for the face as stored, reversed (as the bottom face of a
// solid is) and placed (as the faces of a placed part are).
TEST(ShapeHandleSeams, KeptExplorerClassifiesAsTheFaceAlone)
{
    const TopoDS_Face stored = holedFace(WeldParts::plateWithUprights(10));
    ASSERT_FALSE(stored.IsNull());
    gp_Trsf placement;
    placement.SetTransformation(gp_Ax3(gp_Pnt(250, -40, 1e3), gp_Dir(1, 1, 1), gp_Dir(1, -1, 0)));
    for (const TopoDS_Face& face :
        {stored, TopoDS::Face(stored.Reversed()), TopoDS::Face(stored.Moved(TopLoc_Location(placement))),
            TopoDS::Face(stored.Reversed().Moved(TopLoc_Location(placement)))}) {
        SCOPED_TRACE(std::string(face.Orientation() == TopAbs_REVERSED ? "reversed" : "forward")
            + (face.Location().IsIdentity() ? "" : ", placed"));
        expectProbeClassifiesAsTheFace(face);
    }
}

// With kept explorers, getBisector gives at every edge of the part, at its
// ends and middle, the candidates it gives building its own.
TEST(ShapeHandleSeams, KeptExplorersGiveTheSameBisectors)
{
    const TopoDS_Shape part = WeldParts::plateWithUprights(3);
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    TopExp::MapShapesAndAncestors(part, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    std::vector<TopoDS_Face> all;
    for (TopExp_Explorer face(part, TopAbs_FACE); face.More(); face.Next())
        all.push_back(TopoDS::Face(face.Current()));
    std::vector<std::unique_ptr<ShapeHandle::FaceProbe>> kept;
    std::vector<ShapeHandle::FaceProbe*> explorers;
    for (const TopoDS_Face& face : all) {
        kept.push_back(ShapeHandle::faceExplorer(face));
        explorers.push_back(kept.back().get());
    }
    int found = 0;
    for (int i = 1; i <= facesOfEdge.Extent(); ++i) {
        const TopoDS_Edge edge = TopoDS::Edge(facesOfEdge.FindKey(i));
        const BRepAdaptor_Curve curve(edge);
        for (const double share : {0.0, 0.5, 1.0}) {
            gp_Pnt p;
            gp_Vec t;
            curve.D1(curve.FirstParameter() + share * (curve.LastParameter() - curve.FirstParameter()), p, t);
            const std::vector<gp_Vec> fresh = ShapeHandle::getBisector(edge, t, p, all);
            const std::vector<gp_Vec> reused = ShapeHandle::getBisector(edge, t, p, all, explorers);
            ASSERT_EQ(reused.size(), fresh.size());
            for (std::size_t k = 0; k < fresh.size(); ++k) {
                EXPECT_EQ(reused[k].X(), fresh[k].X());
                EXPECT_EQ(reused[k].Y(), fresh[k].Y());
                EXPECT_EQ(reused[k].Z(), fresh[k].Z());
            }
            found += static_cast<int>(fresh.size());
        }
    }
    EXPECT_GT(found, 0);
}

// The outward normal where a point lies on the face, its boundary included,
// following the face's orientation and placement; none in a hole or off the
// surface.
TEST(ShapeHandleSeams, NormalOnFaceWhereThePointLiesOnIt)
{
    const TopoDS_Face top = holedFace(WeldParts::plateWithUprights(1));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp::DX()), M_PI / 2);
    struct Case {
        const char* name;
        TopoDS_Face face;
        gp_Trsf at;
        gp_Vec normal;
    };
    for (const Case& c : {
             Case {"stored", top, gp_Trsf(), gp_Vec(0, 0, 1)},
             Case {"reversed", TopoDS::Face(top.Reversed()), gp_Trsf(), gp_Vec(0, 0, -1)},
             Case {"placed", TopoDS::Face(top.Moved(TopLoc_Location(turn))), turn, gp_Vec(0, -1, 0)},
         }) {
        const std::unique_ptr<ShapeHandle::FaceProbe> probe = ShapeHandle::faceExplorer(c.face);
        const auto normalAt
            = [&](const gp_Pnt& p) { return ShapeHandle::normalOnFace(c.face, *probe, p.Transformed(c.at), 1e-3); };
        for (const gp_Pnt& on : {gp_Pnt(50, 10, 10), gp_Pnt(20, 25, 10), gp_Pnt(50, 30, 10.0005)}) {
            const std::optional<gp_Vec> normal = normalAt(on);
            ASSERT_TRUE(normal.has_value()) << c.name << " " << on.X() << ", " << on.Y();
            EXPECT_LT((*normal - c.normal).Magnitude(), 1e-12) << c.name;
        }
        // In the upright's hole, beside the plate, and above it.
        for (const gp_Pnt& off : {gp_Pnt(50, 25, 10), gp_Pnt(120, 10, 10), gp_Pnt(50, 10, 10.5)})
            EXPECT_FALSE(normalAt(off).has_value()) << c.name << " " << off.X() << ", " << off.Y();
    }
}
