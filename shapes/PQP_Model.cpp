/*
 * Collects triangles into an FCL hierarchy and tests two finished models for overlap or closeness.
 * The ids run parallel to the hierarchy's triangles, so an insertion position finds both the
 * caller's id and the corners. Queries between models need EndModel to have succeeded on both.
 */
#include "shapes/PQP_Model.h"

#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/distance.h>

#include <stdexcept>

namespace {

fcl::Vector3d vec(const double* p)
{
    return fcl::Vector3d(p[0], p[1], p[2]);
}

fcl::Transform3d isometry(const gp_Trsf& trsf)
{
    fcl::Transform3d out = fcl::Transform3d::Identity();
    // Value() folds the scale in; placements of display shapes are rigid.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out.linear()(r, c) = trsf.Value(r + 1, c + 1);
        out.translation()(r) = trsf.Value(r + 1, 4);
    }
    return out;
}

} // namespace

PQP_Model::PQP_Model() : model(std::make_shared<Hierarchy>()) { }

int PQP_Model::BeginModel(int expectedTriangles)
{
    // A finished hierarchy is replaced, not reset, so a copy of the pointer taken from Model()
    // keeps the old triangles.
    if (IsEnded())
        model = std::make_shared<Hierarchy>();
    ids.clear();
    const int triangles = expectedTriangles > 0 ? expectedTriangles : 8;
    // Each triangle brings its own three vertices, none shared: the default of 8 reserves 24.
    return model->beginModel(triangles, 3 * triangles);
}

int PQP_Model::AddTri(const double* p1, const double* p2, const double* p3, int id)
{
    const int result = model->addTriangle(vec(p1), vec(p2), vec(p3));
    // A refused triangle gets no id, otherwise later ids would shift against the hierarchy's
    // triangles.
    if (result == fcl::BVH_OK)
        ids.push_back(id);
    return result;
}

int PQP_Model::EndModel()
{
    if (ids.empty())
        return fcl::BVH_ERR_BUILD_EMPTY_MODEL;
    return model->endModel();
}

bool PQP_Model::IsEnded() const
{
    return model->build_state == fcl::BVH_BUILD_STATE_PROCESSED;
}

std::array<PQP_Model::Point, 3> PQP_Model::Tri(int index) const
{
    if (index < 0 || index >= NumTris())
        throw std::out_of_range("PQP_Model::Tri: no such triangle");
    const fcl::Triangle& t = model->tri_indices[index];
    std::array<Point, 3> out;
    for (int k = 0; k < 3; ++k) {
        const fcl::Vector3d& v = model->vertices[t[k]];
        out[k] = {v.x(), v.y(), v.z()};
    }
    return out;
}

bool ModelsCollide(
    const PQP_Model& a, const gp_Trsf& placeA, const PQP_Model& b, const gp_Trsf& placeB, double clearance)
{
    if (!a.IsEnded() || !b.IsEnded())
        throw std::invalid_argument("ModelsCollide: a model is not ended");
    const fcl::Transform3d ta = isometry(placeA), tb = isometry(placeB);
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    if (fcl::collide(a.Model().get(), ta, b.Model().get(), tb, request, result) > 0)
        return true;
    // Written as a negation so that a NaN clearance also ends here, with overlap alone deciding.
    if (!(clearance > 0.0))
        return false;
    fcl::DistanceRequestd distanceRequest;
    fcl::DistanceResultd distance;
    fcl::distance(a.Model().get(), ta, b.Model().get(), tb, distanceRequest, distance);
    // The comparison is strict: with a clearance of 2, a gap of 1.9 counts and a gap of exactly 2
    // does not.
    return distance.min_distance < clearance;
}
