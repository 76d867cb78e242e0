/*
 * Tests the arrows that show a work path's poses in the view. Poses are set on the path,
 * GenePoseLineViewShape builds the shape from them, and the tests inspect its children: their
 * number, placement and colour. Building leaves the shape hidden until it is displayed. An
 * observer counts clears and updates, because a rebuild must remove old arrows once without wiping
 * the new ones later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bravix/gpHandle.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/model/ClearingObserver.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

using GeomExpect::expectNear;

// The last angle grows with the index, so the poses differ in orientation as well as position and
// an arrow placed with another pose's angles can be noticed.
std::vector<LocEuler> posesAlongX(int n)
{
    std::vector<LocEuler> poses;
    for (int i = 0; i < n; ++i)
        poses.emplace_back(gp_Pnt(10.0 * i, 5, 0), gp_Pnt(0.3, -0.2, 0.1 * i));
    return poses;
}

std::vector<opencascade::handle<TViewShape>> children(const opencascade::handle<TViewShape>& shape)
{
    std::vector<opencascade::handle<TViewShape>> list;
    for (const opencascade::handle<PrsMgr_PresentableObject>& child : shape->Children())
        list.push_back(opencascade::handle<TViewShape>::DownCast(child));
    return list;
}

// Unit length, so that multiplying by 100 or 130 below gives a true distance.
gp_Vec toolAxis(const LocEuler& pose)
{
    return gpHandle::Euler2Vec(pose.euler, pose.loc).Normalized();
}

} // namespace

TEST(PoseLine, OneArrowPerPosePlusTheAxesMarker)
{
    for (int n : {0, 1, 4}) {
        TWorkPath path;
        path.setWorkPts(posesAlongX(n));
        path.GenePoseLineViewShape();
        const opencascade::handle<TViewShape> line = path.GetPoseLineViewShape();
        // The marker exists only when there is a pose to stand on: 0 poses give 0 children, 1
        // gives 2, and 4 give 5.
        EXPECT_EQ(line->childCount(), n == 0 ? 0 : n + 1) << n;
        EXPECT_FALSE(line->IsVisible()) << n;
        EXPECT_FALSE(line->NeedClear()) << n;
    }
}

TEST(PoseLine, ArrowsStandOnThePosesAlongTheToolAxis)
{
    TWorkPath path;
    const std::vector<LocEuler> poses = posesAlongX(3);
    path.setWorkPts(poses);
    path.GenePoseLineViewShape();
    const std::vector<opencascade::handle<TViewShape>> parts = children(path.GetPoseLineViewShape());
    ASSERT_EQ(parts.size(), 4u);
    // Order: the first arrow, the marker, then the other arrows.
    const opencascade::handle<TViewShape> arrows[] = {parts[0], parts[2], parts[3]};
    for (int i = 0; i < 3; ++i) {
        const gp_Trsf placed = arrows[i]->Transformation();
        // The first arrow is twice as long as the others, which marks the start of the path.
        const double length = i == 0 ? 100.0 : 50.0;
        // In its own frame an arrow has its tip at the origin and its tail up the z axis. Once
        // placed, the tail lies behind the pose, so the arrow points along the tool axis at the
        // pose.
        expectNear(gp::Origin().Transformed(placed), poses[i].loc, 1e-9, "tip");
        expectNear(gp_Pnt(0, 0, length).Transformed(placed), poses[i].loc.Translated(-length * toolAxis(poses[i])),
            1e-9, "tail");
    }
    // The marker stands 130 back along the first pose's tool axis, turned
    // like the tool.
    const gp_Trsf marker = parts[1]->Transformation();
    expectNear(gp::Origin().Transformed(marker), poses[0].loc.Translated(-130.0 * toolAxis(poses[0])), 1e-9);
    EXPECT_EQ(parts[1]->childCount(), 3);
    // Transforming a vector applies the rotation without the shift. The marker's z runs along the
    // tool axis, opposite to the z of the arrows.
    const gp_Vec markerZ = gp_Vec(0, 0, 1).Transformed(marker);
    EXPECT_LE((markerZ - toolAxis(poses[0])).Magnitude(), 1e-12);
}

TEST(PoseLine, ColourFollowsTheColourChoice)
{
    const auto arrowColor = [](TWorkPath& path) {
        path.setWorkPts(posesAlongX(2));
        path.GenePoseLineViewShape();
        // With two poses the children are arrow, marker, arrow, so the last one is an arrow and
        // not the marker.
        return children(path.GetPoseLineViewShape()).back()->getColor();
    };
    TWorkPath fresh;
    const Quantity_Color grey = arrowColor(fresh);
    EXPECT_NEAR(grey.Red(), 45.0 / 255.0, 1e-6);
    EXPECT_NEAR(grey.Green(), 45.0 / 255.0, 1e-6);

    TWorkPath loaded;
    Json::Value json;
    fresh.ToJson(json);
    // Loading a record changes the arrow colour from grey to green, even when the record comes
    // from a path that draws in grey.
    loaded.FromJson(json);
    EXPECT_TRUE(arrowColor(loaded).IsEqual(Quantity_Color(Quantity_NOC_GREEN)));

    struct Case {
        int choice;
        Quantity_NameOfColor color;
    };
    // Choices outside the known ones, here 9 and -1, fall back to yellow, the same colour as
    // choice 2.
    for (const Case& c : {Case {1, Quantity_NOC_RED}, Case {2, Quantity_NOC_YELLOW}, Case {3, Quantity_NOC_YELLOWGREEN},
             Case {9, Quantity_NOC_YELLOW}, Case {-1, Quantity_NOC_YELLOW}}) {
        TWorkPath path;
        path.setPoseLineColor(c.choice);
        EXPECT_TRUE(arrowColor(path).IsEqual(Quantity_Color(c.color))) << c.choice;
    }
}

TEST(PoseLine, RebuildReplacesTheOldArrowsOnce)
{
    TWorkPath path;
    ClearingObserver view;
    path.AddObserver(&view);
    path.setWorkPts(posesAlongX(3));
    path.GenePoseLineViewShape();
    // Holding these handles keeps the old arrows alive, so a new arrow cannot reuse an old address
    // and spoil the comparison below.
    const std::vector<opencascade::handle<TViewShape>> first = children(path.GetPoseLineViewShape());

    path.setWorkPts(posesAlongX(5));
    path.GenePoseLineViewShape();
    const std::vector<opencascade::handle<TViewShape>> second = children(path.GetPoseLineViewShape());
    ASSERT_EQ(second.size(), 6u);
    for (const opencascade::handle<TViewShape>& old : first) {
        // The old arrows must be detached from the line, not just missing from its child list.
        EXPECT_TRUE(old->Parent() == nullptr);
        for (const opencascade::handle<TViewShape>& now : second)
            EXPECT_NE(old, now);
    }
    EXPECT_EQ(view.clears, 2);

    // Showing it, and deleting it from the view, leave the poses alone.
    path.DisplayPoseLineViewShape(true);
    EXPECT_TRUE(path.GetPoseLineViewShape()->IsVisible());
    EXPECT_EQ(path.GetPoseLineViewShape()->childCount(), 6);
    path.DeletePoseLineViewShape();
    EXPECT_EQ(path.GetPoseLineViewShape()->childCount(), 0);
    EXPECT_EQ(path.getWorkPts().size(), 5u);
}

TEST(PoseLine, BuiltBeforeTheObserverCameSurvivesTheFirstUpdate)
{
    TWorkPath path;
    path.setWorkPts(posesAlongX(3));
    path.GenePoseLineViewShape();
    path.GenePoseLineViewShape(); // no old arrows stay beside the new ones
    // Three poses give 3 + 1 = 4 children; arrows left from the first build would make it 8.
    EXPECT_EQ(path.GetPoseLineViewShape()->childCount(), 4);

    ClearingObserver view;
    path.AddObserver(&view);
    path.DisplayPoseLineViewShape(true);
    EXPECT_EQ(view.updates, 1);
    // A clear still pending from the builds made without an observer would be sent now and remove
    // the current arrows.
    EXPECT_EQ(view.clears, 0);
    EXPECT_EQ(path.GetPoseLineViewShape()->childCount(), 4);
}

TEST(PoseLine, ReversingHidesIt)
{
    TWorkPath path;
    ClearingObserver view;
    path.AddObserver(&view);
    path.setWorkPts(posesAlongX(2));
    path.GenePoseLineViewShape();
    path.DisplayPoseLineViewShape(true);
    // The count is taken after displaying, so exactly one further update must come from
    // reverseDir.
    const int updates = view.updates;
    path.reverseDir();
    EXPECT_FALSE(path.GetPoseLineViewShape()->IsVisible());
    EXPECT_EQ(view.updates, updates + 1);
}
