/*
 * Refines a mesh in passes. Each pass asks an EdgeSplitter for the midpoints of every triangle's
 * edges and lets splitTriangle replace the triangle by one to four pieces; the passes end when one
 * adds no vertex. Vertices are only appended, so existing indices stay valid throughout.
 */
#include "bravix/MeshRefine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

using Vertex = std::array<double, 3>;

double distance(const Vertex& a, const Vertex& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class EdgeSplitter {
public:
    EdgeSplitter(Mesh& mesh, double maxEdge) : m_mesh(mesh), m_maxEdge(maxEdge) { }

    // Midpoint vertex of the edge, made once per edge; -1 when the edge is
    // short enough.
    int midpoint(int a, int b)
    {
        if (distance(m_mesh.vertices[a], m_mesh.vertices[b]) <= m_maxEdge)
            return -1;
        // Neighbours usually walk their shared edge in opposite directions; sorting makes (7, 3)
        // and (3, 7) the same key, so both get the same midpoint.
        const std::pair<int, int> key = std::minmax(a, b);
        const auto found = m_midpoints.find(key);
        if (found != m_midpoints.end())
            return found->second;
        const int index = m_mesh.vertexCount();
        m_mesh.vertices.push_back(mean(m_mesh.vertices[a], m_mesh.vertices[b]));
        // True only if the mesh had one normal per vertex before the push above; otherwise the
        // normals are left as they are.
        if (m_mesh.normals.size() + 1 == m_mesh.vertices.size()) {
            Vertex n = mean(m_mesh.normals[a], m_mesh.normals[b]);
            const double length = distance(n, {0.0, 0.0, 0.0});
            // Opposite normals average to zero, and that zero is kept rather than divided by.
            if (length > 0.0)
                n = {n[0] / length, n[1] / length, n[2] / length};
            m_mesh.normals.push_back(n);
        }
        m_midpoints.emplace(key, index);
        return index;
    }

private:
    static Vertex mean(const Vertex& a, const Vertex& b)
    {
        return {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0};
    }

    Mesh& m_mesh;
    double m_maxEdge;
    std::map<std::pair<int, int>, int> m_midpoints;
};

// The triangle (a, b, c) with midpoints mab, mbc, mca (-1 where not split),
// replaced by its pieces.
void splitTriangle(std::array<int, 3> t, std::array<int, 3> m, std::vector<std::array<int, 3>>& out)
{
    const int splits = (m[0] >= 0) + (m[1] >= 0) + (m[2] >= 0);
    if (splits == 0) {
        out.push_back(t);
        return;
    }
    if (splits == 3) {
        // Three corner pieces and the middle one, all in the winding of t.
        out.push_back({t[0], m[0], m[2]});
        out.push_back({m[0], t[1], m[1]});
        out.push_back({m[2], m[1], t[2]});
        out.push_back({m[0], m[1], m[2]});
        return;
    }
    // Rotate so that edge (a, b) is split and, with two splits, (b, c) too.
    while (m[0] < 0 || (splits == 2 && m[1] < 0)) {
        // Turning both arrays together keeps the winding and m[i] on the edge from t[i]. With m =
        // {-1, 8, 9} one turn gives {8, 9, -1}.
        t = {t[1], t[2], t[0]};
        m = {m[1], m[2], m[0]};
    }
    if (splits == 1) {
        out.push_back({t[0], m[0], t[2]});
        out.push_back({m[0], t[1], t[2]});
        return;
    }
    // Cuts off the corner between the two split edges; the remaining quadrilateral is divided
    // along the diagonal from t[0] to m[1].
    out.push_back({m[0], t[1], m[1]});
    out.push_back({t[0], m[0], m[1]});
    out.push_back({t[0], m[1], t[2]});
}

} // namespace

void refineMesh(Mesh& mesh, double maxEdge)
{
    // Written as a negation so that NaN is turned away too.
    if (!(maxEdge > 0.0))
        return;
    for (bool split = true; split;) {
        // Each pass halves the long edges once: length 10 with a limit of 3 becomes 5, then 2.5.
        EdgeSplitter splitter(mesh, maxEdge);
        std::vector<std::array<int, 3>> refined;
        refined.reserve(mesh.triangles.size());
        const int before = mesh.vertexCount();
        for (const std::array<int, 3>& t : mesh.triangles)
            splitTriangle(t,
                {splitter.midpoint(t[0], t[1]), splitter.midpoint(t[1], t[2]), splitter.midpoint(t[2], t[0])}, refined);
        mesh.triangles = std::move(refined);
        split = mesh.vertexCount() > before;
    }
}
