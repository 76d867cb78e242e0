/*
 * Builds small triangle models through the begin, add and end sequence, checks what the steps
 * return and keep, and then tests two ended models for collision at given placements.
 */
#include "shapes/PQP_Model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two triangles of a unit square in the plane z = 0, under ids 7 and 3.
void addSquare(PQP_Model& model)
{
    // The ids are out of order and unlike the indices, so a model that returned the index as id
    // would fail.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0}, d[3] = {0, 1, 0};
    model.AddTri(a, b, c, 7);
    model.AddTri(a, c, d, 3);
}

gp_Trsf shift(double z)
{
    gp_Trsf t;
    t.SetTranslation(gp_Vec(0, 0, z));
    return t;
}

} // namespace

TEST(PQP_Model, BuildSequenceKeepsTrianglesAndIds)
{
    PQP_Model model;
    EXPECT_EQ(model.BeginModel(8), 0);
    addSquare(model);
    EXPECT_FALSE(model.IsEnded());
    EXPECT_EQ(model.EndModel(), 0);
    EXPECT_TRUE(model.IsEnded());
    ASSERT_EQ(model.NumTris(), 2);
    EXPECT_EQ(model.TriId(0), 7);
    EXPECT_EQ(model.TriId(1), 3);
    EXPECT_EQ(model.Tri(1)[2], (PQP_Model::Point {0, 1, 0}));
    EXPECT_THROW(model.Tri(2), std::out_of_range);

    // A triangle after the end is refused; a new begin starts empty.
    const double p[3] = {0, 0, 0};
    EXPECT_LT(model.AddTri(p, p, p, 9), 0);
    EXPECT_EQ(model.NumTris(), 2);
    model.BeginModel();
    EXPECT_EQ(model.NumTris(), 0);
    EXPECT_FALSE(model.IsEnded());
    EXPECT_LT(model.EndModel(), 0); // nothing to end
    EXPECT_FALSE(model.IsEnded());
}

TEST(PQP_Model, CollisionAndClearanceAtPlacements)
{
    PQP_Model a, b;
    for (PQP_Model* m : {&a, &b}) {
        m->BeginModel();
        addSquare(*m);
        m->EndModel();
    }
    // With the squares 0.5 apart, a clearance of 0.6 reports a collision and one of 0.4 does not;
    // touching at 0 counts even without clearance.
    const struct {
        double z, clearance;
        bool collide;
    } cases[] = {{0.0, 0.0, true}, {0.5, 0.0, false}, {0.5, 0.6, true}, {0.5, 0.4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " " << c.clearance);
        EXPECT_EQ(ModelsCollide(a, gp_Trsf(), b, shift(c.z), c.clearance), c.collide);
    }
    PQP_Model open;
    open.BeginModel();
    // A model that was begun but not ended is refused with an exception, not treated as empty.
    EXPECT_THROW(ModelsCollide(a, gp_Trsf(), open, gp_Trsf(), 0.0), std::invalid_argument);
}
