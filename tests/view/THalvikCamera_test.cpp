/*
 * Drives the camera operations of a THalvik over a displayed box and checks when they take effect.
 * The lock is taken through static calls and is shared by all threads: while one holds it, camera
 * moves, hover detection and the plane's transparency update are skipped, not queued. The
 * remaining tests cover saved cameras, the computed mode and image dumps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "fixtures/model/ViewShapes.h"
#include "view/ViewTestSupport.h"

namespace {

class THalvikCamera : public ViewTest::OffscreenView {
protected:
    void SetUpScene() override
    {
        const TopoDS_Shape box = ViewShapes::box(100, 100, 100);
        opencascade::handle<TViewShape> shape = ViewShapes::leaf(box);
        shape->SetSelectionMode(4);
        halvik.DisplayViewShape(shape);
        look(gp_Dir(1, -1, 1), box);
    }
    // The lock is not tied to the fixture's halvik, so one left held would carry over into the
    // next test.
    void TearDown() override { THalvik::LockHalvik(false); }

    gp_Pnt eye() { return halvik.view->Camera()->Eye(); }
    // Whether the operation moved the camera.
    bool moves(const std::function<void()>& operation)
    {
        // Eye and scale are both compared because an operation may change just one of them, as a
        // zoom can alter the scale and leave the eye in place.
        const gp_Pnt before = eye();
        const double scale = halvik.view->Scale();
        operation();
        return !eye().IsEqual(before, 1e-9) || std::abs(halvik.view->Scale() - scale) > 1e-12;
    }
};

TEST_F(THalvikCamera, CameraOperationsMoveTheView)
{
    EXPECT_TRUE(moves([&] { halvik.Pan(10, 0); }));
    EXPECT_TRUE(moves([&] { halvik.Zoom(100, 100, 140, 100); }));
    EXPECT_TRUE(moves([&] {
        halvik.StartRotation(100, 100);
        halvik.Rotation(140, 120);
    }));
    EXPECT_TRUE(moves([&] { halvik.Place(50, 50, 2.0f); }));
    EXPECT_TRUE(moves([&] { halvik.WindowFitAll(100, 80, 200, 160); }));
    EXPECT_TRUE(moves([&] { halvik.ZoomAllView(); }));
    EXPECT_TRUE(moves([&] { halvik.Reset(); }));
}

TEST_F(THalvikCamera, HolderOfTheLockIsSkippedTooUntilItReleases)
{
    THalvik::LockHalvik(true);
    EXPECT_FALSE(moves([&] { halvik.Pan(10, 0); }));
    EXPECT_FALSE(moves([&] { halvik.Zoom(100, 100, 140, 100); }));
    EXPECT_FALSE(moves([&] { halvik.ZoomAllView(); }));
    // This goes straight to the view, so the lock does not stop it. The camera now looks from
    // below, yet the plane keeps 0.1 until an update runs after the release.
    halvik.view->SetProj(V3d_Zneg);
    halvik.UpdatePlaneTransparency();
    EXPECT_NEAR(halvik.groundPlane->Transparency(), 0.1, 1e-6);
    halvik.MoveTo(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(halvik.HasDetected());

    // A second take and release: the first release frees the lock.
    THalvik::LockHalvik(true);
    THalvik::LockHalvik(false);
    EXPECT_TRUE(moves([&] { halvik.Pan(10, 0); }));
    THalvik::LockHalvik(false);
    EXPECT_TRUE(moves([&] { halvik.Pan(10, 0); }));
    halvik.UpdatePlaneTransparency();
    EXPECT_NEAR(halvik.groundPlane->Transparency(), 0.9, 1e-6);
}

TEST_F(THalvikCamera, LockHeldByAnotherThreadSuspendsEveryThreadUntilItsHolderReleases)
{
    // A release without a take does nothing.
    THalvik::LockHalvik(false);
    EXPECT_TRUE(moves([&] { halvik.Pan(10, 0); }));

    std::atomic<int> stage {0};
    std::thread holder([&] {
        THalvik::LockHalvik(true);
        stage = 1;
        // Holds the lock until the main thread has tried its own release and take; stage 1 means
        // taken, stage 2 means let go.
        while (stage != 2) {
            std::this_thread::yield();
        }
        THalvik::LockHalvik(false);
        stage = 3;
    });
    while (stage != 1) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(moves([&] { halvik.Pan(10, 0); }));
    // Only the holder releases.
    THalvik::LockHalvik(false);
    EXPECT_FALSE(moves([&] { halvik.Pan(10, 0); }));
    // A take while another thread holds the lock returns at once and gains nothing. If it waited,
    // stage would never reach 2 and both threads would hang; if it succeeded, the last Pan would
    // not move the camera.
    THalvik::LockHalvik(true);
    stage = 2;
    holder.join();
    EXPECT_TRUE(moves([&] { halvik.Pan(10, 0); }));
}

TEST_F(THalvikCamera, RectangleProbesKeepWhatWasDetectedWhileLocked)
{
    halvik.MoveTo(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(halvik.HasDetected());
    THalvik::LockHalvik(true);
    // The strip covers x = 0 to 20, away from the centre pixel where the box was detected. The box
    // is still collected, because the skipped cursor moves leave the earlier detection standing.
    halvik.RectSelect(0, 0, 20, kHeight);
    THalvik::LockHalvik(false);
    EXPECT_EQ(halvik.GetSelectObj().size(), 1u);
}

TEST_F(THalvikCamera, SavedCameraRestoresAnyNumberOfTimes)
{
    const opencascade::handle<Graphic3d_Camera> saved = halvik.GetEyeView();
    const gp_Pnt savedEye = saved->Eye();
    halvik.Pan(30, 10);
    EXPECT_TRUE(saved->Eye().IsEqual(savedEye, 1e-9)) << "the copy follows the view";

    // The second round shows that SetEyeView copies as well: had the view adopted the saved camera
    // itself, the first round's pan and rotation would have changed it.
    for (int round = 0; round < 2; ++round) {
        halvik.SetEyeView(saved);
        EXPECT_TRUE(eye().IsEqual(savedEye, 1e-9));
        halvik.Pan(30, 10);
        halvik.Rotation(20, 20);
        EXPECT_TRUE(saved->Eye().IsEqual(savedEye, 1e-9));
    }
    const gp_Pnt current = eye();
    halvik.SetEyeView(nullptr);
    EXPECT_TRUE(eye().IsEqual(current, 1e-9));
}

TEST_F(THalvikCamera, ScaleAndComputedMode)
{
    halvik.view->SetScale(1.0);
    EXPECT_FLOAT_EQ(halvik.Scale(), 1.0f);
    halvik.SetDegenerateModeOn();
    EXPECT_FALSE(halvik.view->ComputedMode());
    halvik.SetDegenerateModeOff();
    EXPECT_TRUE(halvik.view->ComputedMode());
}

TEST_F(THalvikCamera, DumpRefusesUnknownFormatsAndUnwritableFolders)
{
    EXPECT_FALSE(halvik.Dump(ViewTest::tempPath("image.xyz")));
    EXPECT_FALSE(halvik.Dump("/nonexistent-folder/image.png"));
    EXPECT_TRUE(halvik.Dump(ViewTest::tempPath("image.bmp")));
}

} // namespace
