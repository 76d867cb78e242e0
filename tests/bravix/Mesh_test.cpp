/*
 * Checks the triangle mesh type, the two ways to fill it and its export as OBJ text. Winding is
 * tested by geometry: the normal of a triangle, taken from the order of its vertices, must point
 * away from the centre of the box. This works because a box is convex. ShapeToMesh starts from a
 * shape, PolysToMesh from triangulations the caller has collected, and both return a mesh that the
 * caller owns.
 */
#include "bravix/Mesh.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Not normalised: the length is twice the area of the triangle, and the direction follows the
// right-hand rule over its vertex order.
gp_Vec triangleNormal(const Mesh& mesh, const std::array<int, 3>& t)
{
    const auto point = [&mesh](int i) { return gp_Pnt(mesh.vertices[i][0], mesh.vertices[i][1], mesh.vertices[i][2]); };
    return gp_Vec(point(t[0]), point(t[1])).Crossed(gp_Vec(point(t[0]), point(t[2])));
}

gp_Pnt centroid(const Mesh& mesh, const std::array<int, 3>& t)
{
    gp_XYZ sum(0, 0, 0);
    for (int i : t)
        sum += gp_XYZ(mesh.vertices[i][0], mesh.vertices[i][1], mesh.vertices[i][2]);
    return gp_Pnt(sum / 3.0);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Mesh, OwnsItsArraysAndCopiesDeeply)
{
    Mesh mesh(2, 4);
    EXPECT_EQ(mesh.triangleCount(), 2);
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.normals.size(), 4u);
    mesh.vertices[1] = {1.0, 2.0, 3.0};
    // The copy is changed after it is made, so arrays shared between the two would show up in
    // mesh.
    Mesh copy = mesh;
    copy.vertices[1][0] = 9.0;
    EXPECT_EQ(mesh.vertices[1][0], 1.0);
    EXPECT_THROW(Mesh(-1, 3), std::invalid_argument);
}

TEST(Mesh, ShapeToMeshGivesAClosedOutwardWoundMeshInWorldCoordinates)
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape();
    gp_Trsf placement;
    placement.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.5);
    placement.SetTranslationPart(gp_Vec(100, 0, 0));
    box.Move(TopLoc_Location(placement));

    const std::unique_ptr<Mesh> mesh(ShapeToMesh(box)); // meshes the box first
    // Six flat faces of two triangles each.
    ASSERT_EQ(mesh->triangleCount(), 12);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    // The centre moves with the same placement as the box, so vertices left in the box's own
    // coordinates would be measured from the wrong point.
    const gp_Pnt centre = gp_Pnt(5, 10, 15).Transformed(placement);
    double area = 0.0;
    for (const auto& t : mesh->triangles) {
        const gp_Vec n = triangleNormal(*mesh, t);
        area += 0.5 * n.Magnitude();
        EXPECT_GT(n.Dot(gp_Vec(centre, centroid(*mesh, t))), 0.0) << "triangle wound inward";
    }
    // 2 * (200 + 600 + 300) = 2200. Together with the winding check this catches missing, doubled
    // or misplaced triangles.
    EXPECT_NEAR(area, 2 * (10 * 20 + 20 * 30 + 10 * 30), 1e-9);

    // A null shape gives an empty mesh, not a null pointer or an exception.
    const std::unique_ptr<Mesh> empty(ShapeToMesh(TopoDS_Shape()));
    EXPECT_EQ(empty->triangleCount(), 0);
    EXPECT_EQ(empty->vertexCount(), 0);
}

TEST(Mesh, PolysToMeshKeepsStoredNodesAndFlipsReversedFaces)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // Has to run first: the faces carry no triangulation until the box is meshed.
    BRepMesh_IncrementalMesh(box, 1.0, false, 0.5, false);
    std::vector<Handle(Poly_Triangulation)> triangulations;
    std::vector<bool> reversed;
    std::vector<gp_Dir> outward;
    int triangles = 0, nodes = 0;
    for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        triangulations.push_back(BRep_Tool::Triangulation(face, location));
        // A triangulation is stored for the surface, not for the face's orientation. On a reversed
        // face its triangles wind inward, and the flag tells PolysToMesh to flip them.
        reversed.push_back(face.Orientation() == TopAbs_REVERSED);
        triangles += triangulations.back()->NbTriangles();
        nodes += triangulations.back()->NbNodes();
    }
    const std::unique_ptr<Mesh> mesh(PolysToMesh(triangulations, reversed, triangles, nodes));
    ASSERT_EQ(mesh->triangleCount(), triangles);
    ASSERT_EQ(mesh->vertexCount(), nodes);
    const gp_Pnt centre(5, 5, 5);
    for (const auto& t : mesh->triangles)
        EXPECT_GT(triangleNormal(*mesh, t).Dot(gp_Vec(centre, centroid(*mesh, t))), 0.0);

    // The totals and the list of flags must agree with the triangulations: one triangle too many,
    // or no flags at all, is refused.
    EXPECT_THROW(PolysToMesh(triangulations, reversed, triangles + 1, nodes), std::invalid_argument);
    EXPECT_THROW(PolysToMesh(triangulations, {}, triangles, nodes), std::invalid_argument);
    const std::unique_ptr<Mesh> none(PolysToMesh({}, {}, 0, 0));
    EXPECT_EQ(none->triangleCount(), 0);
}

TEST(Mesh, ExportOBJWritesVerticesNormalsAndOneBasedFaces)
{
    Mesh mesh(1, 3);
    // A line break inside the name would split the record, so it is written as a space.
    mesh.name = "part\nname";
    mesh.vertices = {{{0.0, 0.0, 0.0}}, {{1.0 / 3.0, 0.0, 0.0}}, {{0.0, 1.0, 0.0}}};
    mesh.normals = {{{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}};
    mesh.triangles = {{{0, 1, 2}}};
    const std::string path = testing::TempDir() + "bravix_mesh_test.obj";
    ASSERT_TRUE(ExportOBJ(mesh, path));
    // Vertex indices 0, 1, 2 become 1, 2, 3, as OBJ counts from 1. The empty field between the
    // slashes is the texture coordinate, which the mesh does not have.
    EXPECT_EQ(readFile(path),
        "o part name\n"
        "v 0 0 0\nv 0.33333333333333331 0 0\nv 0 1 0\n"
        "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
        "f 1//1 2//2 3//3\n");

    // With three vertices the valid indices are 0 to 2.
    mesh.triangles[0][2] = 3; // no such vertex: nothing is written
    EXPECT_FALSE(ExportOBJ(mesh, path));
    // The file from the first export must survive, so the indices have to be checked before the
    // file is opened for writing, which would empty it.
    EXPECT_FALSE(readFile(path).empty());
    std::remove(path.c_str());
    EXPECT_FALSE(ExportOBJ(Mesh(0, 0), testing::TempDir() + "no-such-dir/mesh.obj"));
}
