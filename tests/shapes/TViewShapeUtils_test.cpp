/*
 * Checks how display shape trees are saved to JSON and loaded again, and how a few ready-made
 * display shapes are built. The round-trip cases write a tree with exportToJson, pass the record
 * through text and back, load it with LoadFromJson and compare identifiers, placements, geometry
 * and colours with the source. The damage cases start from a good record and change or remove
 * members, to separate faults that drop a record from gaps that fall back to a default. The
 * remaining cases cover the validity check, the axis marker and the trace arrow, whose sizes and
 * positions are compared with hand-computed boxes.
 */
#include "shapes/TViewShapeUtils.h"

#include <Bnd_Box.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_LineAspect.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <gtest/gtest.h>
#include <json/reader.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bravix/DataHandle.h"
#include "bravix/ShapeHandleArrows.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/StepFiles.h"
#include "fixtures/model/ViewShapes.h"

namespace {

using GeomExpect::expectBox;
using ViewShapes::translation;
using ViewShapes::volume;
using ViewShapes::worldBox;

// EXPECT is used because ASSERT needs a function returning void; after a failed parse the test
// goes on with whatever value was read. The reader gets both ends of the text, so its length does
// not depend on a terminating zero.
Json::Value parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

// Through the project's JSON text and back, as a saved project goes.
Json::Value throughText(const Json::Value& json)
{
    return parse(DataHandle::JsonToString(json));
}

// Counts all presentables among the children, also those of other kinds. The result is null when
// the index is past the end or when the child there is not a TViewShape.
opencascade::handle<TViewShape> child(const opencascade::handle<TViewShape>& group, int index)
{
    int i = 0;
    for (const auto& presentable : group->Children()) {
        if (i++ == index)
            return opencascade::handle<TViewShape>::DownCast(presentable);
    }
    return {};
}

// The look a loaded leaf must have: solid face boundaries of width 1 in a near-black of 5/255,
// about 0.0196, per channel. A failed ASSERT leaves this helper but not the calling test.
void expectLoadedBoundary(const opencascade::handle<TViewShape>& leaf)
{
    EXPECT_TRUE(leaf->Attributes()->FaceBoundaryDraw());
    const opencascade::handle<Prs3d_LineAspect>& aspect = leaf->Attributes()->FaceBoundaryAspect();
    ASSERT_FALSE(aspect.IsNull());
    EXPECT_TRUE(aspect->Aspect()->Color().IsEqual(Quantity_Color(5 / 255.0, 5 / 255.0, 5 / 255.0, Quantity_TOC_RGB)));
    EXPECT_EQ(aspect->Aspect()->Type(), Aspect_TOL_SOLID);
    EXPECT_DOUBLE_EQ(aspect->Aspect()->Width(), 1.0);
}

// Expects three numbers from 0 to 1; Quantity_Color raises an exception for RGB values outside
// that range.
Quantity_Color jsonColor(const Json::Value& json)
{
    return Quantity_Color(json[0].asDouble(), json[1].asDouble(), json[2].asDouble(), Quantity_TOC_RGB);
}

} // namespace

TEST(ViewShapeJson, PlacedGroupKeepsIdentifiersPlacementsGeometryAndColoursThroughText)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    // The first leaf is coloured per face, as the model colours faces.
    const Quantity_Color faceColor(0.25, 0.5, 0.75, Quantity_TOC_RGB);
    TopExp_Explorer firstFace(placed.first->Shape(), TopAbs_FACE);
    // Only one face gets the colour, yet the loaded leaf is expected to have it as its own colour,
    // so the saved record keeps a single colour for a leaf.
    placed.first->SetCustomColor(firstFace.Current(), faceColor);

    const Json::Value written = TViewShapeUtils::exportToJson(placed.group, true);
    // getMemberNames returns the names sorted, so the expected list is in alphabetical order.
    EXPECT_EQ(written.getMemberNames(), (std::vector<std::string> {"childs", "color", "data", "trsf", "uuid"}));
    EXPECT_EQ(written["data"].asString(), "");
    ASSERT_EQ(written["childs"].size(), 2u);
    EXPECT_EQ(written["childs"][0]["childs"].asString(), "");
    // Leaves carry the kernel's BRep text, which other tools read too.
    EXPECT_EQ(written["childs"][0]["data"].asString().rfind("\nCASCADE Topology V", 0), 0u)
        << written["childs"][0]["data"].asString().substr(0, 40);

    const opencascade::handle<TViewShape> loaded = TViewShapeUtils::LoadFromJson(throughText(written));
    ASSERT_FALSE(loaded.IsNull());
    EXPECT_EQ(loaded->getId(), placed.group->getId());
    EXPECT_TRUE(loaded->Shape().IsNull());
    EXPECT_TRUE(gpHandle::sameTrsf(loaded->LocalTransformation(), placed.group->LocalTransformation(), 1e-15));
    ASSERT_EQ(loaded->childCount(), 2);

    const Quantity_Color expectedColors[] = {faceColor, Quantity_Color(Quantity_NOC_BLUE)};
    const opencascade::handle<TViewShape> sources[] = {placed.first, placed.second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const opencascade::handle<TViewShape> source = sources[i];
        const opencascade::handle<TViewShape> leaf = child(loaded, i);
        ASSERT_FALSE(leaf.IsNull());
        EXPECT_EQ(leaf->getId(), source->getId());
        EXPECT_TRUE(gpHandle::sameTrsf(leaf->LocalTransformation(), source->LocalTransformation(), 1e-15));
        // The world placement is a product of the group's and the leaf's matrices, so it is
        // allowed more rounding than the stored local one.
        EXPECT_TRUE(gpHandle::sameTrsf(leaf->Transformation(), source->Transformation(), 1e-12));
        EXPECT_NEAR(volume(leaf->Shape()), volume(source->Shape()), 1e-9);
        expectBox(worldBox(leaf), worldBox(source), 1e-9);
        EXPECT_TRUE(leaf->getColor().IsEqual(expectedColors[i]));
        expectLoadedBoundary(leaf);
    }

    // Saved again, the loaded tree writes the colours it was loaded with.
    const Json::Value rewritten = TViewShapeUtils::exportToJson(loaded, true);
    const Json::Value reread = throughText(written);
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        // The shape text is not among these keys; ALeafWritesTheRecordItIsLoadedFrom compares
        // whole records, data included.
        for (const char* key : {"color", "trsf", "uuid", "childs"})
            EXPECT_EQ(rewritten["childs"][i][key], reread["childs"][i][key]) << key;
    }
}

TEST(ViewShapeJson, NestedGroupsKeepTheirStructureAndWorldPlacements)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    const opencascade::handle<TViewShape> outer = new TViewShape();
    outer->SetLocalTransformation(new TopLoc_Datum3D(translation(0, 0, -40) * ViewShapes::rotationZ(-30)));
    outer->AddChild(placed.group);
    outer->AddChild(ViewShapes::leaf(ViewShapes::box(3, 3, 3)));

    const opencascade::handle<TViewShape> loaded
        = TViewShapeUtils::LoadFromJson(throughText(TViewShapeUtils::exportToJson(outer, true)));
    ASSERT_FALSE(loaded.IsNull());
    ASSERT_EQ(loaded->childCount(), 2);
    const opencascade::handle<TViewShape> group = loaded->getChildById(placed.group->getId());
    ASSERT_FALSE(group.IsNull());
    EXPECT_EQ(group->childCount(), 2);
    // getChildById searches below the direct children: the second leaf is a grandchild of the
    // loaded root.
    const opencascade::handle<TViewShape> second = loaded->getChildById(placed.second->getId());
    ASSERT_FALSE(second.IsNull());
    // Both sides include the outer group's shift and turn, because the source group was added to
    // outer before its placement is read.
    EXPECT_TRUE(gpHandle::sameTrsf(second->Transformation(), placed.second->Transformation(), 1e-12));
    expectBox(worldBox(loaded), worldBox(outer), 1e-9);
}

// The first save is the settled one: a leaf written, loaded and written
// again writes the same record, the kernel's shape text included (its
// bookkeeping flags and the placements of a shape's own locations) and the
// display placement without the sign of its zeros.
TEST(ViewShapeJson, ALeafWritesTheRecordItIsLoadedFrom)
{
    const TopoDS_Shape box = ViewShapes::box(10, 20, 30);
    const gp_Trsf flipped = StepFiles::flippedPlacement();
    const std::vector<TopoDS_Shape> imported = StepFiles::placedBoxes();
    ASSERT_EQ(imported.size(), 3u);
    struct Case {
        const char* what;
        opencascade::handle<TViewShape> leaf;
    };
    // The last case takes the part's own location off and uses it as the display placement, so the
    // same position travels in trsf instead of in the shape text.
    const Case cases[] = {
        {"a box", ViewShapes::leaf(box)},
        {"a box moved by a location holding -0", ViewShapes::leaf(box.Moved(flipped))},
        {"a box displayed at a placement holding -0", ViewShapes::leaf(box, flipped)},
        {"a part read from a STEP file", ViewShapes::leaf(imported[0])},
        {"a part read from a STEP file, placed by its location",
            ViewShapes::leaf(imported[2].Located(TopLoc_Location()), imported[2].Location().Transformation())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records pass through text before they are compared, so numbers on either side have
        // been printed and parsed alike.
        const Json::Value written = throughText(TViewShapeUtils::exportToJson(c.leaf, true));
        // -0.0 == 0.0 is true, so the comparison alone cannot see a negative zero; signbit finds
        // it.
        for (const Json::Value& coefficient : written["trsf"])
            EXPECT_FALSE(std::signbit(coefficient.asDouble()) && coefficient.asDouble() == 0.0);
        const opencascade::handle<TViewShape> loaded = TViewShapeUtils::LoadFromJson(written);
        ASSERT_FALSE(loaded.IsNull());
        // Zero tolerance: the text has to carry the placement's numbers without any rounding.
        EXPECT_TRUE(gpHandle::sameTrsf(loaded->Transformation(), c.leaf->Transformation(), 0.0));
        EXPECT_EQ(throughText(TViewShapeUtils::exportToJson(loaded, true)), written);
    }
}

TEST(ViewShapeJson, LeafColourFallsBackToGreyWithoutAnyColour)
{
    const opencascade::handle<TViewShape> plain = new TViewShape(ViewShapes::box(1, 1, 1));
    const Json::Value json = TViewShapeUtils::exportToJson(plain, true);
    // Grey is what the writer puts for a leaf without a colour. The reader's own default differs:
    // a record without a color member loads as black.
    EXPECT_TRUE(jsonColor(json["color"]).IsEqual(Quantity_Color(Quantity_NOC_GRAY)));
}

TEST(ViewShapeJson, UnreadableLeafRecordsAreDroppedAndTheRestLoads)
{
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    const Json::Value good = TViewShapeUtils::exportToJson(placed.group, true);
    const Json::Value leaf = good["childs"][0];
    const std::string brep = leaf["data"].asString();

    struct Case {
        const char* what;
        Json::Value record;
    };
    std::vector<Case> cases;
    // Copies the good leaf and replaces one member, so a rejection can only come from that member.
    auto variant = [&](const char* what, const char* key, const Json::Value& value) {
        Json::Value record = leaf;
        record[key] = value;
        cases.push_back({what, record});
    };
    variant("empty data", "data", "");
    // Half of the text still begins with the valid header, so a check of the header alone would
    // let it pass.
    variant("truncated data", "data", brep.substr(0, brep.size() / 2));
    variant("garbage data", "data", "not a shape");
    variant("data not text", "data", 42);
    variant("colour in 0..255", "color", parse("[255, 0, 0]"));
    variant("negative colour", "color", parse("[0.5, -0.1, 0]"));
    variant("colour not an array", "color", "red");
    variant("colour component text", "color", parse("[\"0.5\", 0, 0]"));
    variant("uuid not text", "uuid", 7);
    cases.push_back({"record not an object", Json::Value("leaf")});
    cases.push_back({"null record", Json::Value()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(TViewShapeUtils::LoadFromJson(c.record).IsNull());

        Json::Value group = good;
        Json::Value childs(Json::arrayValue);
        // The bad record stands between two good ones, so loading has to go on after it. Three
        // records in give two children out: the bad one leaves no empty place and the last moves
        // from index 2 to 1.
        childs.append(good["childs"][0]);
        childs.append(c.record);
        childs.append(good["childs"][1]);
        group["childs"] = childs;
        const opencascade::handle<TViewShape> loaded = TViewShapeUtils::LoadFromJson(group);
        ASSERT_FALSE(loaded.IsNull());
        ASSERT_EQ(loaded->childCount(), 2);
        EXPECT_EQ(child(loaded, 0)->getId(), placed.first->getId());
        EXPECT_EQ(child(loaded, 1)->getId(), placed.second->getId());
    }
}

TEST(ViewShapeJson, MissingMembersReadAsDefaults)
{
    const opencascade::handle<TViewShape> source = ViewShapes::leaf(ViewShapes::box(2, 3, 4), translation(1, 2, 3));
    Json::Value record = TViewShapeUtils::exportToJson(source, true);
    record.removeMember("color");
    record.removeMember("uuid");
    record.removeMember("trsf");
    record["childs"] = Json::Value(Json::arrayValue); // an empty list reads as a leaf

    const opencascade::handle<TViewShape> leaf = TViewShapeUtils::LoadFromJson(record);
    ASSERT_FALSE(leaf.IsNull());
    // The identifier stays null here, while a TViewShape built directly without one gets a new
    // identifier.
    EXPECT_TRUE(leaf->getId().isNull());
    EXPECT_TRUE(leaf->LocalTransformation().Form() == gp_Identity);
    EXPECT_TRUE(leaf->getColor().IsEqual(Quantity_Color(0, 0, 0, Quantity_TOC_RGB)));
    EXPECT_EQ(leaf->childCount(), 0);

    Json::Value badTrsf = TViewShapeUtils::exportToJson(source, true);
    // Two numbers are no placement. This costs only the placement: the leaf still loads at the
    // identity, whereas a bad colour or uuid drops the whole record.
    badTrsf["trsf"] = parse("[1, 2]");
    const opencascade::handle<TViewShape> unplaced = TViewShapeUtils::LoadFromJson(badTrsf);
    ASSERT_FALSE(unplaced.IsNull());
    EXPECT_TRUE(unplaced->LocalTransformation().Form() == gp_Identity);
}

TEST(ViewShapeJson, GroupWithoutDisplayShapeChildrenIsWrittenWithNullChildsAndReadsAsNothing)
{
    const opencascade::handle<TViewShape> group = new TViewShape();
    group->AddChild(new AIS_Shape(ViewShapes::box(1, 1, 1)));
    const Json::Value json = TViewShapeUtils::exportToJson(group, true);
    // Indexing a const value gives null for a missing member too, so both checks are needed to
    // tell a null childs from none.
    EXPECT_TRUE(json.isMember("childs"));
    EXPECT_TRUE(json["childs"].isNull());
    EXPECT_TRUE(TViewShapeUtils::LoadFromJson(throughText(json)).IsNull());

    EXPECT_TRUE(TViewShapeUtils::exportToJson(opencascade::handle<TViewShape>(), true).isNull());
}

TEST(ViewShapeJson, GbkNameBesideATreeSurvivesJsonText)
{
    // "焊接件" in GBK.
    const std::string gbkName = "\xba\xb8\xbd\xd3\xbc\xfe";
    ViewShapes::PlacedGroup placed = ViewShapes::placedGroup();
    Json::Value record;
    record["name"] = gbkName;
    record["data"] = TViewShapeUtils::exportToJson(placed.group, true);

    // The name is not valid UTF-8, as a sequence cannot start with the byte BA. Equality
    // afterwards shows that writer and reader pass the bytes through unchanged.
    const Json::Value read = throughText(record);
    EXPECT_EQ(read["name"].asString(), gbkName);
    const opencascade::handle<TViewShape> loaded = TViewShapeUtils::LoadFromJson(read["data"]);
    ASSERT_FALSE(loaded.IsNull());
    EXPECT_EQ(loaded->childCount(), 2);
}

TEST(ViewShapeJson, CheckShapeValid)
{
    const opencascade::handle<TViewShape> group = new TViewShape();
    EXPECT_FALSE(TViewShapeUtils::CheckShapeValid(opencascade::handle<TViewShape>()));
    EXPECT_FALSE(TViewShapeUtils::CheckShapeValid(group));
    // The new child is itself an empty group, which fails the check on its own. Having one display
    // shape child is enough; the check does not ask whether that child holds anything.
    group->AddChild(new TViewShape());
    EXPECT_TRUE(TViewShapeUtils::CheckShapeValid(group));
    EXPECT_TRUE(TViewShapeUtils::CheckShapeValid(new TViewShape(ViewShapes::box(1, 1, 1))));
}

TEST(ViewShapeJson, DirModelHasThreeColouredAxesAlongXYZ)
{
    const opencascade::handle<TViewShape> marker = TViewShapeUtils::genDirModel();
    ASSERT_EQ(marker->childCount(), 3);
    EXPECT_TRUE(marker->Shape().IsNull());
    const gp_Dir axes[] = {gp::DX(), gp::DY(), gp::DZ()};
    // Colour numbers of the kernel's named colours: green, red, blue.
    const int colors[] = {230, 407, 22};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const opencascade::handle<TViewShape> axis = child(marker, i);
        ASSERT_FALSE(axis.IsNull());
        EXPECT_FALSE(axis->getId().isNull());
        EXPECT_TRUE(axis->getColor().IsEqual(Quantity_Color(static_cast<Quantity_NameOfColor>(colors[i]))));
        // A cylinder of radius 1.25 and length 50: pi x 1.5625 x 50 is about 245.4.
        EXPECT_NEAR(volume(axis->Shape()), M_PI * 1.25 * 1.25 * 50.0, 1e-6);
        const Bnd_Box box = ViewShapes::boundingBox(axis->Shape());
        const gp_XYZ along = axes[i].XYZ();
        // Removes the axis direction from the radius vector. For X it leaves (0, 1.25, 1.25), so
        // the box runs from (0, -1.25, -1.25) to (50, 1.25, 1.25): the axis starts at the origin.
        const gp_XYZ across = gp_XYZ(1.25, 1.25, 1.25) - 1.25 * along;
        EXPECT_TRUE(box.CornerMin().IsEqual(gp_Pnt(across.Reversed()), 1e-6));
        EXPECT_TRUE(box.CornerMax().IsEqual(gp_Pnt(across + 50.0 * along), 1e-6));
    }
}

TEST(ViewShapeJson, TraceArrowIsMirroredAtThePoseAndTurnedByItsAngles)
{
    const TopoDS_Shape arrow = ShapeHandle::geneTraceArrow(0.2, 50.0);
    const Bnd_Box model = ViewShapes::boundingBox(arrow);
    // The widest radius is measured on the model, so the expected boxes do not depend on the
    // arrow's proportions.
    const double r = model.CornerMax().X();

    struct Case {
        const char* what;
        gp_Pnt euler;
        gp_Trsf trsf;
        gp_Pnt min, max;
    };
    const double half = M_PI / 2;
    // Each box starts from a pose at x = 10 and a length of 50. Turned onto -X the arrow spans 10
    // - 50 = -40 to 10. The order of turns shows in the last case: Ry first and Rz second would
    // end along -Y.
    const std::vector<Case> cases = {
        {"at the pose, along -Z", gp_Pnt(0, 0, 0), gp_Trsf(), gp_Pnt(10 - r, -r, -50), gp_Pnt(10 + r, r, 0)},
        {"position moved, angles not", gp_Pnt(0, 0, 0), translation(0, 5, 0), gp_Pnt(10 - r, 5 - r, -50),
            gp_Pnt(10 + r, 5 + r, 0)},
        // Rx(90) turns -Z onto +Y.
        {"turned about X", gp_Pnt(half, 0, 0), gp_Trsf(), gp_Pnt(10 - r, 0, -r), gp_Pnt(10 + r, 50, r)},
        // Rz is applied before Ry: Ry(90) turns -Z onto -X.
        {"turned about Z then Y", gp_Pnt(0, half, half), gp_Trsf(), gp_Pnt(-40, -r, -r), gp_Pnt(10, r, r)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const opencascade::handle<TViewShape> shape = TViewShapeUtils::geneTraceArrow(
            arrow, gp_Pnt(10, 0, 0), c.euler, c.trsf, Quantity_Color(Quantity_NOC_YELLOW));
        EXPECT_TRUE(shape->getColor().IsEqual(Quantity_Color(Quantity_NOC_YELLOW)));
        const Bnd_Box box = worldBox(shape);
        // A void box has no corners, so stop before asking for them.
        ASSERT_FALSE(box.IsVoid());
        EXPECT_TRUE(box.CornerMin().IsEqual(c.min, 1e-6))
            << box.CornerMin().X() << " " << box.CornerMin().Y() << " " << box.CornerMin().Z();
        EXPECT_TRUE(box.CornerMax().IsEqual(c.max, 1e-6))
            << box.CornerMax().X() << " " << box.CornerMax().Y() << " " << box.CornerMax().Z();
    }
}
