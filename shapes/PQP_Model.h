#pragma once

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>
#include <gp_Trsf.hxx>

#include <array>
#include <memory>
#include <vector>

// Triangle model of a collision proxy, built with BeginModel, AddTri for each
// triangle and EndModel, over a bounding-volume hierarchy of oriented boxes
// (FCL). Coordinates are those the proxy gives (its display shape's own
// frame); place the model with the proxy's placement for world queries.
// Results of the build calls are FCL's: 0 for success, negative for a call
// out of order.
class PQP_Model {
public:
    using Hierarchy = fcl::BVHModel<fcl::OBBRSSd>;
    using Point = std::array<double, 3>;

    PQP_Model();
    PQP_Model(const PQP_Model&) = delete;
    PQP_Model& operator=(const PQP_Model&) = delete;

    // Starts an empty model; `expectedTriangles` only sizes the storage.
    // A model that was ended is emptied first.
    int BeginModel(int expectedTriangles = 8);
    // Adds one triangle (three points of three doubles) under the caller's id.
    int AddTri(const double* p1, const double* p2, const double* p3, int id);
    // Builds the hierarchy; the model answers queries from then on. A model
    // without triangles cannot be ended.
    int EndModel();

    // Whether EndModel completed the model.
    bool IsEnded() const;
    int NumTris() const { return static_cast<int>(ids.size()); }
    // Id given with the triangle at insertion position `index`.
    int TriId(int index) const { return ids.at(index); }
    std::array<Point, 3> Tri(int index) const;
    // The hierarchy, for the host's own FCL queries.
    const std::shared_ptr<Hierarchy>& Model() const { return model; }

private:
    std::shared_ptr<Hierarchy> model;
    std::vector<int> ids;
};

// Whether the two ended models, each placed by its rigid placement, come
// closer than `clearance` (touching or overlapping always counts); FCL's
// collision query, then its distance query when the clearance is positive.
bool ModelsCollide(
    const PQP_Model& a, const gp_Trsf& placeA, const PQP_Model& b, const gp_Trsf& placeB, double clearance);
