#include "workpieces/model/TGetLocalModelMesh.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/kernel/WeldParts.h"
#include "fixtures/model/ViewShapes.h"
#include "shapes/TCollisionBox.h"

namespace {

using ViewShapes::box;
using ViewShapes::leaf;
using ViewShapes::translation;

// The OBJ as a reader outside the library sees it: vertices, and the
// vertices that faces use.
struct Obj {
    std::vector<gp_Pnt> vertices;
    int faces = 0;
    std::vector<gp_Pnt> used;
};

Obj readObj(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    Obj obj;
    std::vector<int> indices;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "v") {
            double x, y, z;
            fields >> x >> y >> z;
            obj.vertices.emplace_back(x, y, z);
        } else if (tag == "f") {
            ++obj.faces;
            for (std::string corner; fields >> corner;)
                indices.push_back(std::stoi(corner.substr(0, corner.find('/'))) - 1);
        }
    }
    for (int i : indices)
        obj.used.push_back(obj.vertices.at(i));
    return obj;
}

std::string objPath(const std::string& name)
{
    return testing::TempDir() + "camera_mesh_" + name + ".obj";
}

// Placement of a camera at `eye` looking along `look`.
gp_Trsf camera(const gp_Pnt& eye, const gp_Dir& look)
{
    gp_Trsf placement;
    placement.SetTransformation(gp_Ax3(eye, look));
    return placement.Inverted();
}

int faceCount(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

// A 100 x 100 x 20 slab centred on the Z axis, top face at z = 20.
opencascade::handle<TViewShape> slab(double size = 100.0)
{
    return leaf(box(size, size, 20, gp_Pnt(-size / 2, -size / 2, 0)));
}

} // namespace

TEST(TGetLocalModelMesh, KeepsTheFacesTurnedTowardsARotatedCamera)
{
    const struct {
        const char* name;
        double slabSize;
        gp_Pnt eye;
        gp_Dir look;
        int axis; // coordinate fixed on the face seen
        double value; // its value
    } cases[] = {
        {"from above", 100, gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1), 3, 20.0},
        {"from the side", 100, gp_Pnt(-400, 0, 10), gp_Dir(1, 0, 0), 1, -50.0},
        // Larger than the view: the cut through the material is no face of the part.
        {"a part larger than the view", 2000, gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1), 3, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGetLocalModelMesh view(camera(c.eye, c.look), slab(c.slabSize));
        EXPECT_TRUE(view.ViewDirection().IsEqual(c.look, 1e-12));
        const std::string path = objPath(c.name[0] == 'f' ? "slab" : "large");
        const TopoDS_Shape visible = view.BuildAndGetShape(path);
        EXPECT_EQ(faceCount(visible), 1);
        const Obj obj = readObj(path);
        ASSERT_GT(obj.faces, 0);
        for (const gp_Pnt& p : obj.used)
            ASSERT_NEAR(p.Coord(c.axis), c.value, 1e-6);
    }
}

TEST(TGetLocalModelMesh, FacingThreshold)
{
    // A square face through the origin whose normal makes `angle` degrees
    // with the view direction -Z; the face is kept beyond 91 degrees.
    const struct {
        double angle;
        bool kept;
    } cases[] = {{89.0, false}, {90.5, false}, {91.5, true}, {135.0, true}, {180.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const double tilt = (180.0 - c.angle) * M_PI / 180.0; // of the normal from +Z, about X
        gp_Pln plane(gp::Origin(), gp_Dir(0, -std::sin(tilt), std::cos(tilt)));
        const TopoDS_Shape face = BRepBuilderAPI_MakeFace(plane, -50, 50, -50, 50).Shape();
        TGetLocalModelMesh view(camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1)), leaf(face));
        testing::internal::CaptureStdout();
        EXPECT_EQ(faceCount(view.BuildAndGetShape(objPath("tilted"))), c.kept ? 1 : 0);
        testing::internal::GetCapturedStdout();
    }
}

TEST(TGetLocalModelMesh, DropsTheFloorHiddenByAWall)
{
    // Above the near wall (y in [0, 10], top at 80), looking at the floor's
    // middle: the floor z = 10 is hidden for y below about 60.8.
    const gp_Pnt eye(100, -150, 300);
    TGetLocalModelMesh view(camera(eye, gp_Dir(gp_Vec(eye, gp_Pnt(100, 60, 10)))), leaf(WeldParts::openTray()));
    const std::string path = objPath("tray");
    const TopoDS_Shape visible = view.BuildAndGetShape(path);

    // The shell still holds the whole floor in view.
    Bnd_Box floorInShell;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(visible, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        Bnd_Box b;
        BRepBndLib::Add(faces(i), b);
        if (b.CornerMax().Z() - b.CornerMin().Z() < 1e-6 && std::abs(b.CornerMin().Z() - 10.0) < 1e-6)
            floorInShell.Add(b);
    }
    ASSERT_FALSE(floorInShell.IsVoid());
    EXPECT_NEAR(floorInShell.CornerMin().Y(), 10.0, 1e-3);

    double nearest = 1e9, farthest = -1e9;
    int floorCorners = 0;
    for (const gp_Pnt& p : readObj(path).used) {
        if (std::abs(p.Z() - 10.0) > 1e-6 || p.Y() < 10.0 - 1e-6) // not on the floor
            continue;
        ++floorCorners;
        nearest = std::min(nearest, p.Y());
        farthest = std::max(farthest, p.Y());
    }
    ASSERT_GT(floorCorners, 0);
    // A kept triangle reaches at most one sampling step into the shadow.
    EXPECT_GT(nearest, 60.8 - 5.0);
    EXPECT_LT(nearest, 60.8 + 5.0);
    EXPECT_NEAR(farthest, 110.0, 1e-6);
}

TEST(TGetLocalModelMesh, FollowsTheWorkpieceAndIgnoresAProxyShape)
{
    // A proxy built first stores its own (unplaced) shape as entity shape.
    const opencascade::handle<TViewShape> part = slab();
    part->transformBy(translation(0, 0, 30));
    part->CreateCollisionBox(TopBox_FullOBB);
    const TopoDS_Shape proxyShape = part->GetEntityShape();

    TGetLocalModelMesh view(camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1)), part);
    const std::string path = objPath("moved");
    for (double top : {50.0, 100.0}) {
        SCOPED_TRACE(top);
        view.BuildAndGetShape(path);
        const Obj obj = readObj(path);
        ASSERT_GT(obj.faces, 0);
        for (const gp_Pnt& p : obj.used)
            ASSERT_NEAR(p.Z(), top, 1e-6);
        part->transformBy(translation(0, 0, 50));
    }
    EXPECT_TRUE(part->GetEntityShape().IsSame(proxyShape));

    // Without an entity shape the workpiece compound is stored as one.
    const opencascade::handle<TViewShape> bare = slab();
    TGetLocalModelMesh(camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1)), bare);
    EXPECT_EQ(bare->GetEntityShape().ShapeType(), TopAbs_COMPOUND);
}

TEST(TGetLocalModelMesh, NothingInViewWritesAnEmptyMesh)
{
    TGetLocalModelMesh view(camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, 1)), slab());
    const std::string path = objPath("empty");
    testing::internal::CaptureStdout();
    const TopoDS_Shape visible = view.BuildAndGetShape(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "\xCE\xDE\xCF\xE0\xBD\xBB\xC4\xA3\xD0\xCD\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\n");
    EXPECT_TRUE(visible.IsNull());
    const Obj obj = readObj(path);
    EXPECT_EQ(obj.faces, 0);
    EXPECT_TRUE(obj.vertices.empty());

    // A workpiece without geometry is nothing in view either.
    TGetLocalModelMesh nothing(camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1)), new TViewShape());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(nothing.BuildAndGetShape(path).IsNull());
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
    EXPECT_FALSE(nothing.IsObstructedByShape(gp_Lin(gp::Origin(), gp::DZ()), 1e3));
}

TEST(TGetLocalModelMesh, HostViewingVolumeAndLineOfSight)
{
    // The host's volume: a 400-cube, placed so that it holds the slab's top.
    const opencascade::handle<TViewShape> volume = leaf(box(400, 400, 400, gp_Pnt(-200, -200, 0)));
    volume->SetLocalTransformation(translation(0, 0, 10));
    TGetLocalModelMesh view(volume, gp_Ax2(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1)), slab());
    const std::string path = objPath("host");
    const TopoDS_Shape visible = view.BuildAndGetShape(path);
    EXPECT_EQ(faceCount(visible), 1);
    for (const gp_Pnt& p : readObj(path).used)
        ASSERT_NEAR(p.Z(), 20.0, 1e-6);

    const gp_Lin down(gp_Pnt(0, 0, 100), gp_Dir(0, 0, -1));
    EXPECT_FALSE(view.IsObstructedByShape(down, 50.0)); // the slab lies 80 away
    EXPECT_TRUE(view.IsObstructedByShape(down, 100.0));
}

TEST(TGetLocalModelMesh, RefusesBadInput)
{
    gp_Trsf scaled = camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1));
    scaled.SetScaleFactor(2.0);
    EXPECT_THROW(TGetLocalModelMesh(scaled, slab()), std::invalid_argument);
    gp_Trsf mirrored;
    mirrored.SetMirror(gp::XOY());
    EXPECT_THROW(TGetLocalModelMesh(mirrored, slab()), std::invalid_argument);
    EXPECT_THROW(TGetLocalModelMesh(gp_Trsf(), opencascade::handle<TViewShape>()), std::invalid_argument);
    EXPECT_THROW(TGetLocalModelMesh(new TViewShape(), gp_Ax2(), slab()), std::invalid_argument);

    TGetLocalModelMesh view(camera(gp_Pnt(0, 0, 400), gp_Dir(0, 0, -1)), slab());
    EXPECT_THROW(view.BuildAndGetShape(testing::TempDir() + "no/such/folder/x.obj"), std::runtime_error);
}
