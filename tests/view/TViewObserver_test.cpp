/*
 * Checks how TViewObserver mirrors a model object into the context of a THalvik. The stub model
 * holds shapes and labels and notifies its observers on Update, Erase, Restore and DoDelete; the
 * tests then ask the context what is displayed, known or detectable. Setting up the model displays
 * nothing by itself: the first Update does that, and later ones work on objects already shown.
 * Detection is checked along with display, because an object's selection data must follow when it
 * is moved, hidden or removed.
 */
#include "view/TViewObserver.h"

#include <AIS_ListOfInteractive.hxx>
#include <AIS_TextLabel.hxx>
#include <SelectMgr_SelectionManager.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TopLoc_Datum3D.hxx>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "fixtures/model/ViewShapes.h"
#include "view/ViewTestSupport.h"

namespace {

using ViewTest::StubModel;

// A model object with a group of two boxes side by side and a label, in a
// view that looks from the top on the square [-100, 100] x [-100, 100].
class TViewObserverTest : public ViewTest::OffscreenView {
protected:
    void SetUpScene() override
    {
        // Large enough for the view cube to stay clear of the boxes.
        halvik.SetPos(640, 480);
        observer = halvik.ViewObserver();
        group = new TViewShape();
        // The boxes span x = -80 to -40 and 40 to 80, which leaves a gap around x = 0 where
        // nothing should be detected.
        left = ViewShapes::leaf(ViewShapes::box(40, 40, 40, gp_Pnt(-80, -20, 0)));
        right = ViewShapes::leaf(ViewShapes::box(40, 40, 40, gp_Pnt(40, -20, 0)));
        group->AddChild(left);
        group->AddChild(right);
        group->SetSelectionMode(4);
        model.shapes = {group};
        label = new AIS_TextLabel();
        label->SetText("Weld 1");
        label->SetPosition(gp_Pnt(0, 60, 50));
        label->SetColor(Quantity_NOC_YELLOW);
        label->SetHeight(24);
        model.labels = {label};
        // The observer belongs to halvik; the fixture and the model only point to it.
        model.AddObserver(observer);
        look(gp_Dir(0, 0, 1), ViewShapes::box(200, 200, 50, gp_Pnt(-100, -100, 0)));
    }

    opencascade::handle<SelectMgr_SelectableObject> detectedAt(double x, double y)
    {
        // Moves the cursor through the context directly and returns the object that owns the
        // detected part, so a child of the group is reported and not the group. The result is null
        // when nothing is under the point.
        const auto [px, py] = pixelOf(x, y, 40.0);
        halvik.context->MoveTo(px, py, halvik.view, false);
        return halvik.context->HasDetected() ? halvik.context->DetectedOwner()->Selectable() : nullptr;
    }
    bool labelDisplayed() { return halvik.context->IsDisplayed(label); }
    int objectsKnown()
    {
        AIS_ListOfInteractive all;
        // Counts hidden objects as well as displayed ones, which DisplayedObjects would not. That
        // is how the tests tell a removed object from one that was only erased.
        halvik.context->ObjectsInside(all, AIS_KindOfInteractive_None);
        return all.Size();
    }

    TViewObserver* observer = nullptr;
    StubModel model;
    opencascade::handle<TViewShape> group, left, right;
    opencascade::handle<AIS_TextLabel> label;
};

TEST_F(TViewObserverTest, NameIsContextAndUpdateShowsTheObject)
{
    EXPECT_EQ(observer->Name(), "Context");
    EXPECT_FALSE(halvik.context->IsDisplayed(group));
    model.Update();
    EXPECT_TRUE(halvik.context->IsDisplayed(group));
    EXPECT_TRUE(labelDisplayed());
    EXPECT_EQ(detectedAt(-60, 0), left);
    EXPECT_EQ(detectedAt(60, 0), right);
    EXPECT_TRUE(detectedAt(0, 0).IsNull());
}

TEST_F(TViewObserverTest, LabelsAreDrawn)
{
    model.Update();
    halvik.view->Redraw();
    const auto image = dump("label.png");
    EXPECT_GT(ViewTest::countNear(image, Quantity_Color(Quantity_NOC_YELLOW), 0.25), 20);
}

TEST_F(TViewObserverTest, UpdatingObjectIsLeftAlone)
{
    // The flag is tried before the first display and again before a deletion: in the first case
    // nothing may appear, in the second nothing may go.
    model.setUpdating(true);
    model.Update();
    EXPECT_FALSE(halvik.context->IsDisplayed(group));
    model.Update();
    model.setUpdating(false);
    model.Update();
    model.setUpdating(true);
    model.DoDelete();
    EXPECT_TRUE(halvik.context->IsDisplayed(group));
    EXPECT_TRUE(labelDisplayed());
}

TEST_F(TViewObserverTest, HideEraseAndDeleteLeaveNothingDisplayed)
{
    model.Update();
    // Visibility belongs to the shape, so hiding the group leaves the label on display, whereas
    // Erase takes both away.
    group->SetVisible(false);
    model.Update();
    EXPECT_FALSE(halvik.context->IsDisplayed(group));
    EXPECT_TRUE(labelDisplayed());
    group->SetVisible(true);
    model.Update();
    EXPECT_TRUE(halvik.context->IsDisplayed(group));

    model.Erase();
    EXPECT_FALSE(halvik.context->IsDisplayed(group));
    EXPECT_FALSE(labelDisplayed());
    EXPECT_TRUE(detectedAt(-60, 0).IsNull());
    model.Restore();
    EXPECT_TRUE(halvik.context->IsDisplayed(group));
    EXPECT_TRUE(labelDisplayed());
    EXPECT_EQ(detectedAt(-60, 0), left);

    model.DoDelete();
    EXPECT_FALSE(halvik.context->IsDisplayed(group));
    EXPECT_FALSE(labelDisplayed());
    EXPECT_TRUE(detectedAt(-60, 0).IsNull());
    // Deletion also detaches the children from the group, so the group can't bring them back if it
    // is used again.
    EXPECT_EQ(group->childCount(), 0);
    // Removed, not only hidden: the context knows only the scene again.
    EXPECT_EQ(objectsKnown(), 2);
    EXPECT_EQ(halvik.context->DisplayStatus(group), AIS_DS_None);
    EXPECT_TRUE(halvik.context->SelectionManager()->Contains(group) == Standard_False);
}

TEST_F(TViewObserverTest, ReplacingChildrenLeavesOneSet)
{
    model.Update();
    // A rebuilt pose line: the parent is marked for clearing, the old
    // children go, new ones come.
    group->SetNeedClear(true);
    // This update uses up the flag: it drops the children, takes the empty group off the display
    // and resets NeedClear. If the flag stayed set, the next update would throw away the new child
    // as well.
    model.Update();
    EXPECT_FALSE(group->NeedClear());
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_FALSE(halvik.context->IsDisplayed(group));
    EXPECT_TRUE(detectedAt(-60, 0).IsNull());

    const opencascade::handle<TViewShape> fresh = ViewShapes::leaf(ViewShapes::box(40, 40, 40, gp_Pnt(-20, -20, 0)));
    fresh->SetSelectionMode(4);
    group->AddChild(fresh);
    model.Update();
    EXPECT_TRUE(halvik.context->IsDisplayed(group));
    EXPECT_EQ(detectedAt(0, 0), fresh);
    // The old boxes must be gone from detection too, not just from the image.
    EXPECT_TRUE(detectedAt(-60, 0).IsNull());
    EXPECT_TRUE(detectedAt(60, 0).IsNull());
}

TEST_F(TViewObserverTest, MovedShapeIsMovedInPlace)
{
    const opencascade::handle<TViewShape> single = ViewShapes::leaf(ViewShapes::box(20, 20, 20, gp_Pnt(-10, -10, 0)));
    single->SetSelectionMode(4);
    model.shapes = {single};
    model.Update();
    EXPECT_EQ(detectedAt(0, 0), single);
    // The box moves from x = -10 to 10 to x = 50 to 70. The update has to move its selection data
    // along, or it would still be detected at its old place.
    single->SetLocalTransformation(ViewShapes::translation(60, 0, 0));
    model.Update();
    EXPECT_EQ(detectedAt(60, 0), single);
    EXPECT_TRUE(detectedAt(0, 0).IsNull());
}

TEST_F(TViewObserverTest, SelectionModesAfterAnUpdateInPlace)
{
    struct Case {
        int mode;
        std::set<int> active;
    };
    // Mode 2 also activates 4, so faces can be picked beside edges; 4 stands alone, and -1
    // activates nothing.
    const Case cases[] = {{2, {2, 4}}, {4, {4}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const opencascade::handle<TViewShape> single = ViewShapes::leaf(ViewShapes::box(20, 20, 20));
        single->SetSelectionMode(c.mode);
        StubModel one;
        one.shapes = {single};
        one.AddObserver(observer);
        one.Update();
        // The first update displays the shape and the second one finds it displayed. The modes are
        // read only after the second, which may neither lose nor add any.
        one.Update();
        TColStd_ListOfInteger modes;
        halvik.context->ActivatedModes(single, modes);
        std::set<int> active(modes.begin(), modes.end());
        EXPECT_EQ(active, c.active);
    }
}

TEST_F(TViewObserverTest, FailureIsReportedAndSwallowed)
{
    // Shown in this view, then mirrored by another view's observer: the
    // kernel refuses an object displayed in another context.
    model.Update();
    THalvik other;
    ASSERT_TRUE(other.InitViewer());
    group->SetNeedClear(false);
    // Erasing hides the group but leaves it tied to the first context, so the other context still
    // refuses it.
    halvik.context->Erase(group, false);
    testing::internal::CaptureStdout();
    // The exception must not leave this call. Only the message on standard output tells of the
    // failure, and it ends without a line break.
    other.ViewObserver()->Update(&model);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, testing::HasSubstr("error at update Context"));
    EXPECT_THAT(out, testing::Not(testing::EndsWith("\n")));
}

} // namespace
