/*
 * Checks a seam's multi-pass data against its seam, its observers and its JSON record. The tests
 * fill the slots with passes from passWithPoses, which need no workpiece, or from passAlong, whose
 * curves lie on an L-shaped part so that beads can be built. Ownership decides the shape of each
 * test: data on the stack is paired with OwnedPasses or emptied by UpdateQuantity, while data
 * given to a seam through setMultiData is left to that seam. Empty slots are mixed in throughout,
 * because counting, validity, writing, deleting and bead building each have to cope with them.
 */
#include "workpieces/model/TMultiWeld.h"

#include <Prs3d_TextAspect.hxx>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/kernel/JsonText.h"
#include "fixtures/model/ClearingObserver.h"
#include "fixtures/model/ViewShapes.h"
#include "shapes/TObserver.h"
#include "workpieces/model/BeadFixtures.h"
#include "workpieces/paths/ChannelPortColor.h"
#include "workpieces/paths/TMultiPath.h"

using namespace BeadFixtures;

namespace {

// Records every deleted object it is told about, reading it while it is
// still alive (ASan reports a pass freed before its observers were told).
class DeleteRecorder : public TObserver {
public:
    // Shapes not marked deleted are passed over, so the list holds deletions alone, in the order
    // they were announced.
    void Update(TShape* shape) override
    {
        if (shape->getDeleted())
            deleted.push_back(shape->Uuid().to_string());
    }
    std::string Name() override { return "Recorder"; }
    std::vector<std::string> deleted;
};

// The caller gets a raw pointer and must give it to a TMultiWeld or free it. The seed goes into
// one parameter and into the first pose's X, so passes can be told apart: seed 7 puts the first
// pose at (57, 10, 50). The two poses are what the later checks for a size of 2 count.
TMultiPath* passWithPoses(double seed)
{
    auto* pass = new TMultiPath(TMultiPath::Params {1, 2, 3, 4, 5, 14.5 + seed, 2});
    pass->setWorkPts(
        {LocEuler(gp_Pnt(50 + seed, 10, 50), gp_Pnt(0.1, 0.2, 0.3)), LocEuler(gp_Pnt(50, 20, 50), gp_Pnt())});
    return pass;
}

// A pass laid over the seam a to b of the workpiece.
TMultiPath* passAlong(LWorkpiece& part, const gp_Pnt& a, const gp_Pnt& b, int port)
{
    auto* pass = new TMultiPath();
    pass->init(TGeoCurve(a, b), part.workpiece.GetViewShape());
    // The bead test compares the bead's colour with ChannelPortColor of this port.
    pass->setChannelPort(port);
    return pass;
}

// Frees the passes of a multi-pass data that the test owns.
struct OwnedPasses {
    TMultiWeld& data;
    // Declare the guard after the data it refers to: locals are destroyed in reverse order, so
    // DoDelete then runs while the data and its seam still exist.
    ~OwnedPasses() { data.DoDelete(); }
};

} // namespace

TEST(MultiWeld, IteratesTheBasePathThenThePasses)
{
    TWeldSeam seam;
    TMultiWeld data(&seam, {passWithPoses(0), passWithPoses(1)});
    OwnedPasses owned {data};
    std::vector<TWeldPath*> walked;
    for (TWeldPath* path : data)
        walked.push_back(path);
    // One base path from the seam plus two passes.
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked[0], seam.getWeldPath());
    EXPECT_EQ(walked[1], data.getOneMultiPath(0));
    EXPECT_EQ(walked[2], data.getOneMultiPath(1));
    // The base path follows the seam's current weld path.
    TWeldPath other;
    // `other` is declared after the seam and so destroyed before it; the seam must get its own
    // path back first, or it would be left pointing at a dead object.
    TWeldPath* own = seam.getWeldPath();
    seam.setWeldPath(&other);
    EXPECT_EQ(*data.begin(), &other);
    seam.setWeldPath(own);
    // The walk has entries 0 to 2; a position just outside either end dereferences to null.
    EXPECT_EQ(*TMultiWeld::Iterator(&data, 3, 3), nullptr);
    EXPECT_EQ(*TMultiWeld::Iterator(&data, 3, -1), nullptr);
}

TEST(MultiWeld, IndexRules)
{
    TWeldSeam seam;
    // Declared before `data` and `owned`, so it is still alive when the guard deletes the passes
    // at the end of the test and the observers are told.
    DeleteRecorder recorder;
    TMultiPath* first = passWithPoses(0);
    TMultiPath* last = passWithPoses(1);
    TMultiWeld data(&seam, {first, passWithPoses(2), last});
    OwnedPasses owned {data};
    const int count = data.multiWeldCount();
    ASSERT_EQ(count, 3);
    // Negative indices count back from the end. With three slots, -1 is slot 2 and -3 is slot 0,
    // while 3 and -4 lie outside and give null.
    const struct {
        int index;
        TMultiPath* expected;
    } cases[] = {{0, first}, {-1, last}, {count - 1, last}, {count, nullptr}, {-count, first}, {-count - 1, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(data.getOneMultiPath(c.index), c.expected) << c.index;

    // Out-of-range slots change nothing, and the pass stays the caller's.
    std::unique_ptr<TMultiPath> stray(passWithPoses(3));
    // Unlike the getter, the setter does not count from the end: -1 is refused and the last pass
    // stays. Had either call kept the pointer, the unique_ptr would still hold it too and the pass
    // would be freed twice.
    for (int index : {count, -1})
        data.setOneMultiPath(stray.get(), index);
    EXPECT_EQ(data.getOneMultiPath(0), first);
    EXPECT_EQ(data.getOneMultiPath(-1), last);

    // A replaced pass is deleted from the model before it is freed.
    data.AddObserver(&recorder);
    // The id is copied now because the replacement frees `first`.
    const std::string replacedId = first->Uuid().to_string();
    // release() hands the pass over; from here the data frees it.
    data.setOneMultiPath(stray.release(), 0);
    ASSERT_EQ(recorder.deleted.size(), 1u);
    EXPECT_EQ(recorder.deleted[0], replacedId);
}

TEST(MultiWeld, UpdateQuantityGivesEmptySlots)
{
    TWeldSeam seam;
    // Needs no OwnedPasses guard: UpdateQuantity deletes the one pass and leaves null slots.
    TMultiWeld data(&seam, {passWithPoses(0)});
    DeleteRecorder recorder;
    data.AddObserver(&recorder);
    data.UpdateQuantity(3);
    EXPECT_EQ(recorder.deleted.size(), 1u);
    EXPECT_EQ(data.multiWeldCount(), 3);
    // Empty slots do not count as invalid, and Shapes() and the bead and pose-line builders pass
    // over them.
    EXPECT_TRUE(data.AllPathsValid());
    EXPECT_TRUE(data.Shapes().empty());
    data.geneWeldBeads();
    data.genePoseLines();
    EXPECT_TRUE(data.getBeads().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(data.getOneMultiPath(i), nullptr);
    // A negative quantity gives zero slots.
    data.UpdateQuantity(-2);
    EXPECT_EQ(data.multiWeldCount(), 0);
}

TEST(MultiWeld, PassesAreValidOncePoseLinesAreGreen)
{
    TWeldSeam seam;
    // The null slot must neither spoil validity nor show up in Shapes(), which returns one entry
    // for the two slots.
    TMultiWeld data(&seam, {passWithPoses(0), nullptr});
    OwnedPasses owned {data};
    // A new pass has pose-line colour 4.
    EXPECT_FALSE(data.AllPathsValid());
    data.getOneMultiPath(0)->setPoseLineColor(0);
    EXPECT_TRUE(data.AllPathsValid());
    EXPECT_EQ(data.Shapes().size(), 1u);
    data.genePoseLines();
    EXPECT_TRUE(data.getOneMultiPath(0)->GetPoseLineViewShape()->IsVisible());
    data.setMultiMdlVisible(false);
    EXPECT_FALSE(data.getOneMultiPath(0)->GetPoseLineViewShape()->IsVisible());
}

TEST(MultiWeld, RecordsAppendAndEmptyListsChangeNothing)
{
    TWeldSeam seam;
    // The null slot is not written, so three slots give two records. Read into data that already
    // has one pass, they land in slots 1 and 2: slot 1 matches source slot 0, and slot 2 matches
    // source slot 2.
    TMultiWeld source(&seam, {passWithPoses(0), nullptr, passWithPoses(1)});
    OwnedPasses ownedSource {source};
    Json::Value written;
    source.ToJson(written);
    ASSERT_TRUE(written.isArray());
    ASSERT_EQ(written.size(), 2u);
    const Json::Value text = JsonText::roundTrip(written);

    TMultiWeld data(&seam, {passWithPoses(2)});
    OwnedPasses owned {data};
    for (const Json::Value& empty : {Json::Value(), Json::Value(Json::arrayValue)}) {
        EXPECT_TRUE(data.FromJson(empty));
        EXPECT_EQ(data.multiWeldCount(), 1);
    }
    EXPECT_TRUE(data.FromJson(text));
    ASSERT_EQ(data.multiWeldCount(), 3);
    EXPECT_EQ(data.getOneMultiPath(1)->getMultiParam(), source.getOneMultiPath(0)->getMultiParam());
    EXPECT_EQ(data.getOneMultiPath(2)->getWorkPts().size(), 2u);

    // No passes: the list is left as it was.
    TMultiWeld none(&seam);
    Json::Value untouched;
    none.ToJson(untouched);
    EXPECT_TRUE(untouched.isNull());

    // A damaged element stops the read; the passes read before stay.
    Json::Value damaged = text;
    // The first record is sound and the second is a string, so reading fails with one pass already
    // added. FromJson does not roll back; the guard frees that pass.
    damaged[1] = "seven";
    TMultiWeld partial(&seam);
    OwnedPasses ownedPartial {partial};
    EXPECT_FALSE(partial.FromJson(damaged));
    EXPECT_EQ(partial.multiWeldCount(), 1);
    EXPECT_FALSE(partial.FromJson(Json::Value("passes")));
}

TEST(MultiWeld, SeamRecordKeepsTheMultiPassWeld)
{
    const struct {
        // Zero is a case of its own: TMultiWeld::ToJson leaves its value null when there are no
        // passes, yet the seam's record must still hold an array, so that reloading gives empty
        // multi-pass data and not none.
        int passes;
    } cases[] = {{0}, {2}};
    for (const auto& c : cases) {
        TWeldSeam seam;
        std::vector<TMultiPath*> passes;
        for (int i = 0; i < c.passes; ++i)
            passes.push_back(passWithPoses(i));
        seam.setMultiData(new TMultiWeld(&seam, passes));
        Json::Value record;
        seam.ToJson(record);
        record = JsonText::roundTrip(record);
        ASSERT_TRUE(record["multiData"].isArray()) << c.passes;

        TWeldSeam reloaded;
        ASSERT_TRUE(reloaded.FromJson(record));
        ASSERT_NE(reloaded.getMultiData(), nullptr) << c.passes;
        EXPECT_EQ(reloaded.getMultiData()->multiWeldCount(), c.passes);
        // The reloaded data must name the new seam as its owner, not the one it was written from.
        EXPECT_EQ(reloaded.getMultiData()->getSeam(), &reloaded);
        Json::Value again;
        reloaded.ToJson(again);
        EXPECT_EQ(JsonText::roundTrip(again)["multiData"], record["multiData"]);
    }
    // A seam without multi-pass data writes none and reads none.
    TWeldSeam single;
    Json::Value record;
    single.ToJson(record);
    // isMember is used because the index operator on a non-const Json::Value would itself add the
    // missing member.
    EXPECT_FALSE(record.isMember("multiData"));
    // A damaged pass record refuses the weld record and leaves the seam as it was.
    TWeldSeam withPasses;
    withPasses.setMultiData(new TMultiWeld(&withPasses, {passWithPoses(0)}));
    withPasses.ToJson(record);
    record["multiData"][0] = 42;
    TWeldSeam target;
    EXPECT_FALSE(target.FromJson(record));
    EXPECT_EQ(target.getMultiData(), nullptr);
}

TEST(MultiWeld, DeleteTellsTheObserversBeforeFreeingEachPass)
{
    TWeldSeam seam;
    TMultiPath* a = passWithPoses(0);
    TMultiPath* b = passWithPoses(1);
    // Taken before the deletion, after which the passes may no longer be read.
    const std::vector<std::string> ids = {a->Uuid().to_string(), b->Uuid().to_string()};
    seam.setMultiData(new TMultiWeld(&seam, {a, nullptr, b}));
    DeleteRecorder recorder;
    seam.AddObserver(&recorder);
    // Gives DoDelete a label to clear; without one the check on getLabels() below would prove
    // nothing.
    seam.getMultiData()->setLabelName(0);
    seam.DoDelete();
    // The seam and its weld path first, then each pass.
    std::vector<std::string> passes;
    // The recorder hears of other objects as well, so the list is narrowed to the two passes
    // before their order is compared.
    for (const std::string& id : recorder.deleted) {
        if (id == ids[0] || id == ids[1])
            passes.push_back(id);
    }
    EXPECT_EQ(passes, ids);
    EXPECT_EQ(seam.getMultiData()->multiWeldCount(), 0);
    EXPECT_TRUE(seam.getMultiData()->getLabels().empty());
    EXPECT_TRUE(seam.getMultiData()->getDeleted());
}

TEST(MultiWeld, CopiesAndDestroyedSeamsShareNoPass)
{
    // Held by unique_ptr so that the source can be destroyed halfway, while the copy lives on.
    auto source = std::make_unique<TWeldSeam>();
    source->setMultiData(new TMultiWeld(source.get(), {passWithPoses(0), nullptr}));
    TWeldSeam copy;
    // The target starts with a pass of its own, so assign has to replace data and not just fill a
    // gap.
    copy.setMultiData(new TMultiWeld(&copy, {passWithPoses(5)}));
    copy.assign(source.get());
    ASSERT_NE(copy.getMultiData(), source->getMultiData());
    EXPECT_EQ(copy.getMultiData()->getSeam(), &copy);
    EXPECT_EQ(copy.getMultiData()->multiWeldCount(), 2);
    EXPECT_NE(copy.getMultiData()->getOneMultiPath(0), source->getMultiData()->getOneMultiPath(0));
    EXPECT_EQ(copy.getMultiData()->getOneMultiPath(1), nullptr);
    // A seam destroyed without being deleted from the model frees its passes.
    source.reset();
    // Reads the copied pass after its source is gone; a shared pass would be freed memory here.
    EXPECT_EQ(copy.getMultiData()->getOneMultiPath(0)->getWorkPts().size(), 2u);
    copy.assign(&copy);
    TWeldSeam plain;
    copy.assign(&plain);
    EXPECT_EQ(copy.getMultiData(), nullptr);
}

TEST(MultiWeld, LabelsNumberThePassesAtTheirFirstPose)
{
    TWeldSeam seam;
    // Slot 2 gets the text "3", one more than its index, at its first pose (50 + 7, 10, 50). Slot
    // 1 is empty and 9 and -1 are out of range, so these add no label. Slot 3 holds a pass without
    // poses, for which setLabelName throws.
    TMultiWeld data(&seam, {passWithPoses(0), nullptr, passWithPoses(7), new TMultiPath()});
    OwnedPasses owned {data};
    data.setLabelName(2);
    data.setLabelName(1);
    data.setLabelName(9);
    data.setLabelName(-1);
    ASSERT_EQ(data.getLabels().size(), 1u);
    const opencascade::handle<AIS_TextLabel> label = data.getLabels().at(data.getOneMultiPath(2));
    EXPECT_TRUE(label->Text().IsEqual(TCollection_ExtendedString("3")));
    EXPECT_LE(label->Position().Distance(gp_Pnt(57, 10, 50)), 1e-12);
    EXPECT_EQ(std::string(label->FontName().ToCString()), "SimHei");
    EXPECT_TRUE(label->Attributes()->TextAspect()->Aspect()->Color().IsEqual(Quantity_Color(Quantity_NOC_GREENYELLOW)));
    // Visible: opaque, in display mode 0.
    EXPECT_DOUBLE_EQ(label->Transparency(), 0.0);
    EXPECT_EQ(label->DisplayMode(), 0);
    EXPECT_EQ(label->ZLayer(), Graphic3d_ZLayerId_TopOSD);
    // Written as try and catch because the message is compared too, which EXPECT_THROW cannot do.
    try {
        data.setLabelName(3);
        ADD_FAILURE() << "a pass without poses has no label position";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
}

TEST(MultiWeld, PassBeadsFillTheFreeSide)
{
    // The L turned by -45 degrees puts the probe's parameter origin inside
    // the free stretch.
    const struct {
        bool corner;
        double degrees;
        double area;
    } cases[] = {{true, 0.0, quarter(2.0)}, {true, -45.0, quarter(2.0)}, {false, 0.0, disk(2.0)}};
    for (const auto& c : cases) {
        LWorkpiece part(c.degrees);
        std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
        const gp_Pnt a = c.corner ? Solids::lSolidCornerStart() : freeStart();
        const gp_Pnt b = c.corner ? Solids::lSolidCornerEnd() : freeEnd();
        seam->setMultiData(new TMultiWeld(seam.get(), {passAlong(part, a, b, 6), nullptr}));
        TMultiWeld& data = *seam->getMultiData();
        ClearingObserver view;
        seam->AddObserver(&view);
        EXPECT_TRUE(data.geneMultiWeldBead(0));
        // Slot 1 is empty and slot 2 does not exist; both give false and add nothing to the beads.
        EXPECT_FALSE(data.geneMultiWeldBead(1));
        EXPECT_FALSE(data.geneMultiWeldBead(2));
        ASSERT_EQ(data.getBeads().size(), 1u);
        const opencascade::handle<TViewShape> bead = data.getBeads().begin()->second;
        EXPECT_NEAR(startCapArea(bead), c.area, 1e-3) << c.corner << " " << c.degrees;
        EXPECT_EQ(parts(bead->Shape()).size(), 3u);
        EXPECT_TRUE(bead->getColor().IsEqual(ChannelPortColor(6)));
        // Held in single precision by the kernel.
        EXPECT_NEAR(bead->Transparency(), 0.6, 1e-6);
        EXPECT_TRUE(bead->IsVisible());
    }
}

TEST(MultiWeld, PassBeadNeedsAWorkpieceAndBuildableGeometry)
{
    LWorkpiece part;
    // The pass was laid on the part, but its seam has no workpiece, and that alone is enough to
    // get a null shape and no bead.
    TWeldSeam unbound;
    TMultiPath* pass = passAlong(part, Solids::lSolidCornerStart(), Solids::lSolidCornerEnd(), 1);
    unbound.setMultiData(new TMultiWeld(&unbound, {pass}));
    EXPECT_TRUE(unbound.getMultiData()->BuildPassBeadShape(pass).IsNull());
    EXPECT_FALSE(unbound.getMultiData()->geneMultiWeldBead(0));

    // Buried in the material, or without a curve: no bead, and no throw.
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    TMultiPath* buried = passAlong(part, gp_Pnt(20, 0, 20), gp_Pnt(20, 100, 20), 1);
    seam->setMultiData(new TMultiWeld(seam.get(), {buried, new TMultiPath()}));
    // BuildPassBeadShape lets the exception out, while geneMultiWeldBead turns the same failure
    // into false.
    EXPECT_THROW(seam->getMultiData()->BuildPassBeadShape(buried), std::out_of_range);
    EXPECT_FALSE(seam->getMultiData()->geneMultiWeldBead(0));
    EXPECT_FALSE(seam->getMultiData()->geneMultiWeldBead(1));
    EXPECT_TRUE(seam->getMultiData()->getBeads().empty());
}

// Passes move and bind with their seam.
TEST(MultiWeld, PassesFollowTheirSeam)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    TMultiPath* pass = passAlong(part, Solids::lSolidCornerStart(), Solids::lSolidCornerEnd(), 2);
    pass->setWorkPts({LocEuler(Solids::lSolidCornerStart(), gp_Pnt())});
    // Cleared so that the check below passes only if InitWorkpiece reaches the passes as well as
    // the seam.
    pass->setModel(nullptr);
    seam->setMultiData(new TMultiWeld(seam.get(), {pass}));
    seam->InitWorkpiece(&part.workpiece);
    EXPECT_EQ(pass->getModel(), part.workpiece.GetViewShape());

    TMultiWeld& data = *seam->getMultiData();
    data.setLabelName(0);
    ASSERT_TRUE(data.geneMultiWeldBead(0));
    const gp_Trsf move = ViewShapes::translation(0, 0, 40);
    seam->transformedBy(move);
    EXPECT_LE(data.getLabels().at(pass)->Position().Distance(gp_Pnt(50, 0, 90)), 1e-9);
    // The seam's corner lies at z = 50 before the move, so a bead left behind would not reach z =
    // 91.
    EXPECT_FALSE(ViewShapes::worldBox(data.getBeads().at(pass)).IsOut(gp_Pnt(51, 50, 91)));
    EXPECT_TRUE(pass->GetPoseLineViewShape()->Transformation().TranslationPart().IsEqual(gp_XYZ(0, 0, 40), 1e-12));

    seam->TransformedByRemap(move);
    // The move of 40 has now been given twice, yet the new curve starts at z = 50 + 40 = 90 and
    // not at 130: the curve takes it once.
    EXPECT_LE(pass->getNewCurve().getStartPt().Distance(gp_Pnt(50, 0, 90)), 1e-9);
}
