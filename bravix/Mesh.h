#pragma once

#include <Poly_Triangulation.hxx>
#include <Standard_Handle.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <string>
#include <vector>

// Triangle mesh: vertex index triples (0-based), vertex positions and one
// unit normal per vertex. The mesh owns its arrays; copies are deep.
struct Mesh {
    std::string name;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<double, 3>> normals;

    // Arrays of the given sizes, zero-filled. std::invalid_argument for a
    // negative count.
    Mesh(int triangleCount, int vertexCount);

    int triangleCount() const { return static_cast<int>(triangles.size()); }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
};

// One mesh of the triangulations in order, nodes as the triangulations hold
// them (no location applied); a triangulation flagged reversed has its
// triangles wound the other way and its normals flipped. The totals are
// those of the triangulations; std::invalid_argument when they disagree or
// the flags do not match the triangulations. The caller owns the result.
Mesh* PolysToMesh(const std::vector<Handle(Poly_Triangulation)>& triangulations, const std::vector<bool>& reversed,
    int triangleTotal, int nodeTotal);
// Mesh of every face of the shape in world coordinates (face locations
// applied, reversed faces wound outward); faces without a triangulation are
// meshed first (deflection 1.0, angle 0.5). A null shape gives an empty mesh.
// The caller owns the result.
Mesh* ShapeToMesh(const TopoDS_Shape& shape);
// Writes the mesh as a Wavefront OBJ text (17 significant digits). False
// when the file cannot be written; an empty mesh gives a file without faces.
bool ExportOBJ(const Mesh& mesh, const std::string& path);
