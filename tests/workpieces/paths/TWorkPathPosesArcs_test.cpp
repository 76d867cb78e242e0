// Pose generation on tight arcs (rods and a bolt shank of radius 5 at the
// 3 mm step) and on a part amid many other leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "bravix/ShapeHandleSeams.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/RoundSeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/CrowdedModels.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

gp_Vec toolAxis(const LocEuler& pose)
{
    return gp_Vec(gpHandle::EulerToRotateTrsf(pose.euler).VectorialPart().Column(3));
}

std::vector<LocEuler> generated(
    const opencascade::handle<TViewShape>& model, const opencascade::handle<Geom_Curve>& seam)
{
    TWorkPath path;
    path.init(TGeoCurve(seam, TUuid::createUuid()), model);
    path.geneWorkPtsOrg();
    return path.getWorkPts();
}

std::size_t samplesOf(const opencascade::handle<Geom_Curve>& curve)
{
    return ShapeHandle::discreteCurves(curve, 3.0, curve->FirstParameter(), curve->LastParameter()).size();
}

// A pose at every sample of the round seam, each pointing into the corner
// between the rod and the plate face along its bisector.
void expectPosesIntoTheCorner(
    const std::vector<LocEuler>& poses, const RoundSeamParts::RoundSeam& seam, const std::string& name)
{
    ASSERT_EQ(poses.size(), samplesOf(seam.curve)) << name;
    const gp_Vec plateNormal(0, 0, seam.plateNormalZ);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::string at = name + ", pose " + std::to_string(i);
        const gp_Pnt& p = poses[i].loc;
        const gp_Vec rodNormal = gp_Vec(p.X(), p.Y(), 0).Normalized();
        const gp_Vec z = toolAxis(poses[i]);
        EXPECT_LT(z.Dot(rodNormal), -0.5) << at;
        EXPECT_LT(z.Dot(plateNormal), -0.5) << at;
        // The bisector of the corner.
        EXPECT_LT((z + (rodNormal + plateNormal) * std::sqrt(0.5)).Magnitude(), 1e-6) << at;
    }
}

} // namespace

TEST(TightArcPoses, EveryPosePointsIntoTheFreeCorner)
{
    struct Case {
        std::string name;
        TopoDS_Shape solid;
        RoundSeamParts::RoundSeam seam;
    };
    std::vector<Case> cases
        = {{"rod in plate", RoundSeamParts::rodInPlate(5.0).solid, RoundSeamParts::rodInPlate(5.0).seam},
            {"bolt shank", RoundSeamParts::boltInPlate().solid, RoundSeamParts::boltInPlate().shankSeam}};
    const RoundSeamParts::RodThroughBracket bracket = RoundSeamParts::rodThroughBracket(5.0);
    for (std::size_t k = 0; k < bracket.seams.size(); ++k)
        cases.push_back({"bracket seam " + std::to_string(k), bracket.solid, bracket.seams[k]});

    for (const Case& c : cases)
        expectPosesIntoTheCorner(generated(new TViewShape(c.solid), c.seam.curve), c.seam, c.name);
}

// The ring seams of a washer with a B-spline bore on a rod, on the
// workpiece's display shape of the parts as separate touching solids and
// fused: raised on the rod, every ring seam is an open inside corner, the
// underside's too although the free-space ray along its bisector meets the
// plate (20 below) within its reach, so that the sections frame no corner
// there and the seam takes the fallback into both faces; lying on the plate,
// the washer fills the corners at its underside, which get no pose.
TEST(TightArcPoses, RingSeamsOfAWasherOnARodPointIntoBothFaces)
{
    for (const double washerBottom : {20.0, 0.0}) {
        const RoundSeamParts::WasherOnRod part = RoundSeamParts::washerOnRod(washerBottom);
        for (const auto& [variant, shape] : {std::pair {"parts", part.parts}, std::pair {"fused", part.fused}}) {
            TWorkpiece workpiece;
            workpiece.SetViewShape(new TViewShape(shape));
            for (const RoundSeamParts::WasherOnRod::RingSeam& ring : part.seams) {
                const std::string name
                    = "washer at " + std::to_string(washerBottom) + ", " + variant + ", " + ring.name;
                const std::vector<LocEuler> poses = generated(workpiece.GetViewShape(), ring.seam.curve);
                if (ring.insideCorner)
                    expectPosesIntoTheCorner(poses, ring.seam, name);
                else
                    EXPECT_TRUE(poses.empty()) << name;
            }
        }
    }
}

TEST(CrowdedModelPoses, OtherLeavesOutOfReachChangeNoPose)
{
    const opencascade::handle<Geom_Curve> corner
        = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    const std::vector<LocEuler> bare = generated(new TViewShape(Solids::lSolid()), corner);
    const opencascade::handle<TViewShape> crowded = CrowdedModels::amidBoxes(Solids::lSolid(), 200);
    ASSERT_EQ(bare.size(), 35u);
    for (int run = 0; run < 2; ++run) { // the second run reads what the first kept
        const std::vector<LocEuler> amid = generated(crowded, corner);
        ASSERT_EQ(amid.size(), bare.size());
        for (std::size_t i = 0; i < bare.size(); ++i) {
            EXPECT_EQ(amid[i].loc.XYZ().IsEqual(bare[i].loc.XYZ(), 0.0), true) << i;
            EXPECT_EQ(amid[i].euler.XYZ().IsEqual(bare[i].euler.XYZ(), 0.0), true) << i;
        }
    }
}
