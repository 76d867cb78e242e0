/*
 * Gathers OpenCASCADE triangulations into one indexed mesh and writes a mesh as OBJ text. Both
 * conversion functions feed a MeshBuilder, one add per triangulation, and end with release, which
 * hands over the arrays; they differ in where the placement and the reversed flag come from. Nodes
 * are not merged between triangulations, so two faces that meet at an edge each bring their own
 * vertices for it.
 */
#include "bravix/Mesh.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Trsf.hxx>

#include <iomanip>
#include <memory>
#include <stdexcept>

#include "bravix/FileWrite.h"
#include "bravix/ShapeHandleMeshing.h"

namespace {

// Appends one triangulation to a mesh under construction: nodes moved by
// placement, indices shifted past the nodes already there, triangles wound
// the other way (and normals flipped) for a reversed face.
class MeshBuilder {
public:
    void add(const Poly_Triangulation& triangulation, const gp_Trsf& placement, bool reversed)
    {
        const int offset = static_cast<int>(vertices_.size());
        for (Standard_Integer i = 1; i <= triangulation.NbNodes(); ++i) {
            const gp_Pnt p = triangulation.Node(i).Transformed(placement);
            vertices_.push_back({p.X(), p.Y(), p.Z()});
        }
        // Stays zero when the triangulation has its own normals. The sums are kept in the
        // triangulation's own frame and placed only in the last loop.
        std::vector<gp_XYZ> normals(static_cast<std::size_t>(triangulation.NbNodes()), gp_XYZ(0.0, 0.0, 0.0));
        for (Standard_Integer i = 1; i <= triangulation.NbTriangles(); ++i) {
            Standard_Integer n1, n2, n3;
            triangulation.Triangle(i).Get(n1, n2, n3);
            // Swapped before the cross product below, so a computed normal is flipped along with
            // the winding and only stored normals need an explicit Reverse.
            if (reversed)
                std::swap(n2, n3);
            // Nodes count from 1 here and from 0 in the mesh: with 10 vertices already held, node
            // 1 becomes 10 + 1 - 1 = 10.
            triangles_.push_back({offset + n1 - 1, offset + n2 - 1, offset + n3 - 1});
            if (!triangulation.HasNormals()) {
                // Area-weighted face normals, summed per node.
                const gp_XYZ a = triangulation.Node(n1).XYZ();
                // The cross product is twice as long as the triangle's area, which gives the
                // weighting without a further factor.
                const gp_XYZ normal = (triangulation.Node(n2).XYZ() - a) ^ (triangulation.Node(n3).XYZ() - a);
                for (Standard_Integer n : {n1, n2, n3})
                    normals[static_cast<std::size_t>(n - 1)] += normal;
            }
        }
        for (Standard_Integer i = 1; i <= triangulation.NbNodes(); ++i) {
            gp_XYZ n = normals[static_cast<std::size_t>(i - 1)];
            if (triangulation.HasNormals()) {
                n = triangulation.Normal(i).XYZ();
                if (reversed)
                    n.Reverse();
            }
            // A gp_Vec takes the rotation and scale of the placement but not its translation;
            // normalising afterwards removes the scale.
            gp_Vec v(n);
            v.Transform(placement);
            // A node used by no triangle, or whose normals cancel out, keeps its near-zero vector,
            // because Normalize raises an error on it.
            if (v.Magnitude() > gp::Resolution())
                v.Normalize();
            normals_.push_back({v.X(), v.Y(), v.Z()});
        }
    }

    Mesh* release()
    {
        // The arrays are moved out, so the builder is finished after this call. The unique_ptr
        // holds the mesh until the raw pointer goes to the caller.
        auto mesh = std::make_unique<Mesh>(0, 0);
        mesh->triangles = std::move(triangles_);
        mesh->vertices = std::move(vertices_);
        mesh->normals = std::move(normals_);
        return mesh.release();
    }

private:
    std::vector<std::array<int, 3>> triangles_;
    std::vector<std::array<double, 3>> vertices_;
    std::vector<std::array<double, 3>> normals_;
};

} // namespace

Mesh::Mesh(int triangleCount, int vertexCount)
{
    // Tested before the casts, which would turn -1 into a huge size.
    if (triangleCount < 0 || vertexCount < 0)
        throw std::invalid_argument("Mesh: negative triangle or vertex count");
    triangles.assign(static_cast<std::size_t>(triangleCount), {0, 0, 0});
    vertices.assign(static_cast<std::size_t>(vertexCount), {0.0, 0.0, 0.0});
    normals.assign(static_cast<std::size_t>(vertexCount), {0.0, 0.0, 0.0});
}

Mesh* PolysToMesh(const std::vector<Handle(Poly_Triangulation)>& triangulations, const std::vector<bool>& reversed,
    int triangleTotal, int nodeTotal)
{
    if (reversed.size() != triangulations.size())
        throw std::invalid_argument("PolysToMesh: one reversed flag per triangulation is needed");
    // Summed in a wider type than the int totals, so that many large triangulations cannot
    // overflow before the comparison.
    long long triangles = 0;
    long long nodes = 0;
    for (const auto& triangulation : triangulations) {
        if (triangulation.IsNull())
            throw std::invalid_argument("PolysToMesh: null triangulation");
        triangles += triangulation->NbTriangles();
        nodes += triangulation->NbNodes();
    }
    if (triangles != triangleTotal || nodes != nodeTotal)
        throw std::invalid_argument("PolysToMesh: totals do not match the triangulations");

    MeshBuilder builder;
    // A default gp_Trsf is the identity.
    const gp_Trsf asStored;
    for (std::size_t i = 0; i < triangulations.size(); ++i)
        builder.add(*triangulations[i], asStored, reversed[i]);
    return builder.release();
}

Mesh* ShapeToMesh(const TopoDS_Shape& shape)
{
    MeshBuilder builder;
    if (shape.IsNull())
        return builder.release();

    // Has to come before the loop, which only reads the triangulations stored in the faces and
    // skips a face that still has none.
    ShapeHandle::meshIfNeeded(shape);

    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        // Filled by the call below: the nodes are stored in the face's local frame, and this
        // location takes them to the shape's frame.
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (!triangulation.IsNull())
            builder.add(*triangulation, location.Transformation(), face.Orientation() == TopAbs_REVERSED);
    }
    return builder.release();
}

bool ExportOBJ(const Mesh& mesh, const std::string& path)
{
    // Indices are checked before the writer is called, so a mesh with a bad index writes nothing.
    const int vertexCount = mesh.vertexCount();
    for (const auto& triangle : mesh.triangles) {
        for (int index : triangle) {
            if (index < 0 || index >= vertexCount)
                return false;
        }
    }
    // Faces use one index for both position and normal, so normals are written only if there is
    // one per vertex.
    const bool withNormals = mesh.normals.size() == mesh.vertices.size();
    return bravix::writeTextFile(path, [&](std::ostream& out) {
        out << std::setprecision(17);
        if (!mesh.name.empty()) {
            // A line break in the name would end the "o" line and leave the rest as a line of its
            // own.
            std::string name = mesh.name;
            for (char& c : name) {
                if (c == '\n' || c == '\r')
                    c = ' ';
            }
            out << "o " << name << '\n';
        }
        for (const auto& v : mesh.vertices)
            out << "v " << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
        if (withNormals) {
            for (const auto& n : mesh.normals)
                out << "vn " << n[0] << ' ' << n[1] << ' ' << n[2] << '\n';
        }
        for (const auto& t : mesh.triangles) {
            out << 'f';
            for (int index : t) {
                // OBJ counts from 1: triangle {0, 1, 2} becomes "f 1//1 2//2 3//3" with normals
                // and "f 1 2 3" without.
                out << ' ' << index + 1;
                if (withNormals)
                    out << "//" << index + 1;
            }
            out << '\n';
        }
    });
}
