/*
 * Writes placements, poses, points, group states and shapes as JSON or text, reads them back and
 * compares the result with what went in. Many JSON values pass through roundTrip, so the digits of
 * the written text are tested along with the conversion. The remaining checks feed in damaged
 * input: readers with a bool result must return false and leave their target as it was, while
 * those that return a value give a zero pose, a zero point or a null shape. Several placement
 * tests pick their samples from placements() by index.
 */
#include "bravix/DataHandle.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bravix/Base64.h"
#include "bravix/GrpState.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/StepFiles.h"

namespace {

using JsonText::parse;

// The written text read back as a document.
using JsonText::roundTrip;

// Compares all twelve coefficients with ==, without a tolerance. Since 0.0 == -0.0, a zero that
// lost its sign still passes; the sign of zeros is checked separately on the JSON.
void expectSameBits(const gp_Trsf& a, const gp_Trsf& b)
{
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(a.Value(i, j), b.Value(i, j)) << "at (" << i << "," << j << ")";
}

// Tests refer to entries by position: 2 is the rotation, 3 the pose, 4 their product. Add new
// samples at the end, or those tests run on another placement.
std::vector<gp_Trsf> placements()
{
    std::vector<gp_Trsf> all(1); // identity
    gp_Trsf t;
    t.SetTranslation(gp_Vec(0.1, -2.0 / 3.0, 1e5));
    all.push_back(t);
    // Each Set call on t replaces the whole transformation, translation included, so nothing of
    // the previous sample carries over into the next one.
    t.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 2, 3)), 0.7);
    all.push_back(t);
    LocEuler pose(gp_Pnt(1.0 / 3.0, 1e-9, -7.25), gp_Pnt(0.1, -1.2, 2.9));
    all.push_back(gpHandle::locEulerToTrsf(pose));
    all.push_back(all[2] * all[3]);
    // Mirrors have a negative scale factor, which makes IsNegative() true. This one maps p to 2 -
    // p in each coordinate: -1 on the diagonal and a translation of (2, 2, 2).
    t.SetMirror(gp_Pnt(1, 1, 1));
    all.push_back(t);
    t.SetMirror(gp_Ax2(gp_Pnt(0, 0, 2), gp_Dir(0, 1, 1)));
    all.push_back(t);
    // The kernel computes -0 into this one.
    all.push_back(StepFiles::flippedPlacement());
    return all;
}

} // namespace

TEST(TrsfJson, RoundTripIsExactToTheLastBit)
{
    for (const gp_Trsf& original : placements()) {
        // The array holds three rows of four, row by row, with the translation last in each row:
        // coefficient (row, column) counted from 1 is at index 4 * (row - 1) + column - 1.
        const Json::Value json = DataHandle::TrsfToJsonArr(original);
        ASSERT_EQ(json.size(), 12u);
        // Zeros are written without their sign, as a reread writes them.
        for (const Json::Value& coefficient : json)
            EXPECT_FALSE(std::signbit(coefficient.asDouble()) && coefficient.asDouble() == 0.0);
        gp_Trsf read;
        ASSERT_TRUE(DataHandle::JsonArrToTrsf(roundTrip(json), read));
        expectSameBits(read, original);
        EXPECT_EQ(read.IsNegative(), original.IsNegative());
        // Writing the reread placement must give the same text again, so repeated saving and
        // loading does not drift.
        EXPECT_EQ(DataHandle::JsonToString(DataHandle::TrsfToJsonArr(read)), DataHandle::JsonToString(json));

        // The two names are one form.
        gp_Trsf other;
        ASSERT_TRUE(gpHandle::jsonArr2Trsf(gpHandle::trsf2jsonArr(original), other));
        expectSameBits(other, original);
    }
    gp_Trsf identity;
    ASSERT_TRUE(DataHandle::JsonArrToTrsf(DataHandle::TrsfToJsonArr(gp_Trsf()), identity));
    // The form is a tag kept beside the matrix, so equal coefficients alone would not show that an
    // identity is recognised as one.
    EXPECT_EQ(identity.Form(), gp_Identity);

    // A uniform scale reads back within rounding.
    gp_Trsf scaled;
    // Scaling by 2.5 about (1, 2, 3) gives 2.5 on the diagonal and the translation (-1.5, -3,
    // -4.5). The array has no field for the factor, so the reader must recover it from the matrix,
    // which is why this case gets a tolerance.
    scaled.SetScale(gp_Pnt(1, 2, 3), 2.5);
    gp_Trsf read;
    ASSERT_TRUE(DataHandle::JsonArrToTrsf(DataHandle::TrsfToJsonArr(scaled), read));
    EXPECT_TRUE(gpHandle::sameTrsf(read, scaled, 1e-12));
    EXPECT_NEAR(read.ScaleFactor(), 2.5, 1e-12);
}

TEST(TrsfJson, MalformedInputLeavesTheTransformationAndNeverThrows)
{
    // Each damaged array below starts from a valid one and spoils a single property, so a refusal
    // can be traced to that property.
    const Json::Value good = DataHandle::TrsfToJsonArr(placements()[2]);
    std::vector<Json::Value> malformed;
    malformed.emplace_back(); // null
    malformed.emplace_back(Json::objectValue);
    malformed.emplace_back(Json::arrayValue);
    malformed.emplace_back("1 0 0 0 0 1 0 0 0 0 1 0");
    Json::Value shorter = good;
    shorter.resize(11);
    malformed.push_back(shorter);
    Json::Value longer = good;
    longer.append(1.0);
    malformed.push_back(longer);
    Json::Value text = good;
    // A numeral in quotes is still a string and must not be converted.
    text[4] = "0.5";
    malformed.push_back(text);
    Json::Value nested = good;
    nested[0] = Json::Value(Json::arrayValue);
    malformed.push_back(nested);
    Json::Value notFinite = good;
    // push_back copies the value, so the array with the infinity stays in the list when the same
    // element is set to NaN for the next entry.
    notFinite[3] = std::numeric_limits<double>::infinity();
    malformed.push_back(notFinite);
    notFinite[3] = std::nan("");
    malformed.push_back(notFinite);
    // Twelve finite numbers, so size and type checks pass; the matrix is refused because its
    // determinant is 0.
    Json::Value singular(Json::arrayValue);
    for (int i = 0; i < 12; ++i)
        singular.append(0.0);
    malformed.push_back(singular);
    Json::Value shear = DataHandle::TrsfToJsonArr(gp_Trsf());
    shear[1] = 0.5; // a sheared matrix is no placement
    malformed.push_back(shear);
    Json::Value squashed = DataHandle::TrsfToJsonArr(gp_Trsf());
    squashed[10] = 0.5; // nor is a non-uniform scale
    malformed.push_back(squashed);

    // A placement with both rotation and translation, so a reader that reset its target or stored
    // some coefficients before failing would be noticed.
    const gp_Trsf before = placements()[4];
    for (const Json::Value& json : malformed) {
        gp_Trsf trsf = before;
        // Starts as true so that a call that throws, and hence assigns nothing, also fails the
        // check that follows.
        bool ok = true;
        EXPECT_NO_THROW(ok = DataHandle::JsonArrToTrsf(json, trsf)) << json.toStyledString();
        EXPECT_FALSE(ok) << json.toStyledString();
        expectSameBits(trsf, before);
        EXPECT_FALSE(gpHandle::jsonArr2Trsf(json, trsf));
    }
}

TEST(TrsfJson, SameTrsfComparesEveryCoefficientWithinTolerance)
{
    const gp_Trsf base = placements()[3];
    for (int row = 1; row <= 3; ++row) {
        // One offset on each side of the tolerance 1e-7, tried in each row: 0.5e-7 must count as
        // equal and 2e-7 as different.
        for (double offset : {0.5e-7, 2e-7}) {
            gp_Trsf moved = base;
            gp_XYZ translation = base.TranslationPart();
            translation.SetCoord(row, translation.Coord(row) + offset);
            moved.SetTranslationPart(gp_Vec(translation));
            EXPECT_EQ(gpHandle::sameTrsf(base, moved, 1e-7), offset < 1e-7) << row << " " << offset;
        }
    }
    gp_Trsf turned = base;
    // Turning by 2e-7 about the own Z axis leaves the translation alone and shifts the first two
    // columns. A unit column has an entry of at least 0.577, so some coefficient moves by about
    // 1.15e-7 or more, and none by more than about 2e-7: different at 1e-7, equal at 1e-6.
    turned.Multiply(gpHandle::EulerToRotateTrsf(gp_Pnt(0, 0, 2e-7)));
    EXPECT_FALSE(gpHandle::sameTrsf(base, turned, 1e-7));
    EXPECT_TRUE(gpHandle::sameTrsf(base, turned, 1e-6));
}

TEST(PoseAndPointJson, RoundTripAndMalformedRecords)
{
    // The values reach towards both ends of the range of double: -1e300 is near the top, and
    // 1e-310 lies below the smallest normal number, about 2.2e-308.
    const LocEuler pose(gp_Pnt(0.1, 1.0 / 3.0, -1e300), gp_Pnt(1e-310, -2.5, 3.141592653589793));
    const Json::Value json = DataHandle::LocEulerToJson(pose);
    EXPECT_EQ(json, pose.ToJson());
    const LocEuler read = DataHandle::LocEulerFromJson(roundTrip(json));
    EXPECT_TRUE(read.loc.IsEqual(pose.loc, 0.0));
    EXPECT_TRUE(read.euler.IsEqual(pose.euler, 0.0));

    // The numbers before index 5 are still good, so a reader that stored them one by one would
    // have changed the pose by the time it met the string.
    Json::Value bad = json;
    bad[5] = "x";
    LocEuler kept(gp_Pnt(1, 2, 3), gp_Pnt(4, 5, 6));
    EXPECT_FALSE(kept.FromJson(bad));
    EXPECT_FALSE(kept.FromJson(Json::Value()));
    EXPECT_TRUE(kept.loc.IsEqual(gp_Pnt(1, 2, 3), 0.0));
    EXPECT_TRUE(kept.euler.IsEqual(gp_Pnt(4, 5, 6), 0.0));
    // This form has no way to report failure: a damaged record comes back with a zero location,
    // which a caller cannot tell from a stored one.
    EXPECT_TRUE(DataHandle::LocEulerFromJson(bad).loc.IsEqual(gp_Pnt(0, 0, 0), 0.0));

    const gp_Pnt point(0.1, -0.2, 1e17 + 1);
    EXPECT_TRUE(DataHandle::JsonArr2Pt(roundTrip(DataHandle::PtToJsonArr(point))).IsEqual(point, 0.0));
    EXPECT_TRUE(DataHandle::JsonArr2Pt(Json::Value()).IsEqual(gp_Pnt(0, 0, 0), 0.0));
    EXPECT_TRUE(DataHandle::JsonArr2Pt(parse("[1, 2]")).IsEqual(gp_Pnt(0, 0, 0), 0.0));
    EXPECT_TRUE(DataHandle::JsonArr2Pt(parse("[1, \"2\", 3]")).IsEqual(gp_Pnt(0, 0, 0), 0.0));
}

TEST(GrpStateJson, RoundTripThroughTextAndMalformedRecords)
{
    TGrpState state;
    state.groupStates["robot"]["ARM_J1"] = 0.1;
    state.groupStates["robot"]["ARM_J2"] = -1.0 / 3.0;
    // Indexing creates the group without any values. It must be written all the same, or the
    // reread state would have one group instead of two.
    state.groupStates["bench"]; // an empty group
    state.poses["arm"] = LocEuler(gp_Pnt(1, 2, 3), gp_Pnt(0.1, 0.2, 0.3));

    TGrpState read;
    ASSERT_TRUE(read.fromJson(roundTrip(state.toJson())));
    ASSERT_EQ(read.groupStates.size(), 2u);
    EXPECT_EQ(read.groupStates["robot"].values, state.groupStates["robot"].values);
    EXPECT_TRUE(read.groupStates["bench"].values.empty());
    LocEuler arm;
    ASSERT_TRUE(read.getLocEuler("arm", arm));
    EXPECT_TRUE(arm.euler.IsEqual(gp_Pnt(0.1, 0.2, 0.3), 0.0));
    EXPECT_TRUE(read.getLocEuler("arm").loc.IsEqual(gp_Pnt(1, 2, 3), 0.0));

    // The form with an output argument reports an unknown name and leaves the argument alone; the
    // form that returns a pose gives a zero location instead.
    LocEuler untouched(gp_Pnt(9, 9, 9), gp_Pnt(0, 0, 0));
    EXPECT_FALSE(read.getLocEuler("other", untouched));
    EXPECT_TRUE(untouched.loc.IsEqual(gp_Pnt(9, 9, 9), 0.0));
    EXPECT_TRUE(read.getLocEuler("other").loc.IsEqual(gp_Pnt(0, 0, 0), 0.0));

    TGrpState empty;
    EXPECT_TRUE(empty.fromJson(roundTrip(TGrpState().toJson())));
    // A null document counts as an empty state and is accepted, unlike the array refused below.
    EXPECT_TRUE(empty.fromJson(Json::Value()));
    EXPECT_TRUE(empty.groupStates.empty() && empty.poses.empty());

    // The texts go wrong at different depths: the root, the group table, a single joint value, a
    // pose with three numbers, and the pose table.
    for (const char* text : {"[1]", "{\"groupStates\": 3}", "{\"groupStates\": {\"robot\": {\"J1\": \"a\"}}}",
             "{\"poses\": {\"arm\": [1, 2, 3]}}", "{\"poses\": []}"}) {
        // Starts from a filled state, so a reader that cleared or half replaced it before finding
        // the error would fail the two checks below.
        TGrpState kept = state;
        EXPECT_FALSE(kept.fromJson(parse(text))) << text;
        EXPECT_EQ(kept.groupStates["robot"].values, state.groupStates["robot"].values);
        EXPECT_EQ(kept.poses.size(), 1u);
    }
}

TEST(JsonText, SeventeenDigitsNoNonFiniteNumbersAndBytesKept)
{
    Json::Value value(Json::objectValue);
    value["third"] = 1.0 / 3.0;
    value["tenth"] = 0.1;
    value["inf"] = std::numeric_limits<double>::infinity();
    value["nan"] = std::nan("");
    value["list"].append(-std::numeric_limits<double>::infinity());
    value["name"] = "\xba\xb8\xbd\xd3\xd7\xe9"; // GBK bytes
    const std::string text = DataHandle::JsonToString(value);
    EXPECT_EQ(text.find("e+9999"), std::string::npos) << text;
    EXPECT_EQ(text.find("\\u"), std::string::npos) << text;

    const Json::Value read = parse(text);
    // Seventeen significant digits are enough to identify a double, hence the exact comparison.
    EXPECT_EQ(read["third"].asDouble(), 1.0 / 3.0);
    EXPECT_EQ(read["tenth"].asDouble(), 0.1);
    EXPECT_TRUE(read["inf"].isNull());
    EXPECT_TRUE(read["nan"].isNull());
    EXPECT_TRUE(read["list"][0].isNull());
    EXPECT_EQ(read["name"].asString(), "\xba\xb8\xbd\xd3\xd7\xe9");
    EXPECT_TRUE(std::isinf(value["inf"].asDouble())); // the caller's value is left alone

    const std::string path = testing::TempDir() + "bravix_save_json_test.json";
    ASSERT_TRUE(DataHandle::SaveJson(value, path));
    std::ifstream in(path);
    std::stringstream saved;
    saved << in.rdbuf();
    // Compared with the reread document, not with value, because value still holds the infinities
    // and the NaN that the text replaces by null.
    EXPECT_EQ(parse(saved.str()), read);
    std::remove(path.c_str());

    EXPECT_FALSE(DataHandle::SaveJson(value, ""));
    // Missing directories are not created; the save reports failure.
    EXPECT_FALSE(DataHandle::SaveJson(value, testing::TempDir() + "no-such-dir/x/param.json"));
}

TEST(JsonText, StringToJsonReadsWhatIsWrittenAndRefusesWhatDoesNotParse)
{
    Json::Value value(Json::objectValue);
    value["third"] = 1.0 / 3.0;
    value["name"] = "\xba\xb8\xbd\xd3\xd7\xe9"; // GBK bytes
    // append returns a reference to the new element, so each pass goes one array deeper: 100
    // arrays inside the outer one. Depth like this must still be read.
    Json::Value* nested = &value["nested"];
    for (int depth = 0; depth < 100; ++depth)
        nested = &nested->append(Json::Value(Json::arrayValue));
    const std::string text = DataHandle::JsonToString(value);
    Json::Value read;
    std::string errors;
    ASSERT_TRUE(DataHandle::StringToJson(text, read, errors)) << errors;
    EXPECT_EQ(read, value);

    // The last text is balanced and refused for its depth alone. JsonCpp throws when its nesting
    // limit is passed, and that has to come out as false with a message.
    const std::string bad[]
        = {"", "{\"a\": }", text.substr(0, text.size() / 2), std::string(1200, '[') + std::string(1200, ']')};
    for (const std::string& broken : bad) {
        SCOPED_TRACE(broken.substr(0, 40));
        // Cleared for each text, so a message left by the previous one cannot satisfy the check.
        errors.clear();
        EXPECT_FALSE(DataHandle::StringToJson(broken, read, errors));
        EXPECT_FALSE(errors.empty());
        // read still holds the document parsed above, and each refusal in turn must leave it so.
        EXPECT_EQ(read, value) << "the value is left as it was";
    }
}

TEST(ShapeText, RoundTripAndUnreadableTexts)
{
    // Sizes and corner such as 1/3 and 0.1 have no exact binary or short decimal form, so any loss
    // of digits would move a vertex.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0.1, 0.2, 0.3), 1.0 / 3.0, 2, 3).Shape();
    const std::string text = DataHandle::TopoDSToChar(box);
    const TopoDS_Shape read = DataHandle::StringToTopoDS(text);
    ASSERT_FALSE(read.IsNull());
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(read, TopAbs_FACE, faces);
    EXPECT_EQ(faces.Extent(), 6);
    // Vertices come back to the last bit.
    TopTools_IndexedMapOfShape written, readVertices;
    TopExp::MapShapes(box, TopAbs_VERTEX, written);
    TopExp::MapShapes(read, TopAbs_VERTEX, readVertices);
    ASSERT_EQ(readVertices.Extent(), written.Extent());
    // Vertices are paired by their index in the two maps, which relies on the reread box being
    // traversed in the same order.
    for (int i = 1; i <= written.Extent(); ++i) {
        EXPECT_TRUE(
            BRep_Tool::Pnt(TopoDS::Vertex(readVertices(i))).IsEqual(BRep_Tool::Pnt(TopoDS::Vertex(written(i))), 0.0));
    }

    EXPECT_EQ(DataHandle::TopoDSToChar(TopoDS_Shape()), "");
    EXPECT_TRUE(DataHandle::StringToTopoDS("").IsNull());
    EXPECT_TRUE(DataHandle::StringToTopoDS("not a shape").IsNull());
    EXPECT_TRUE(DataHandle::StringToTopoDS("BinShape64:").IsNull());
    EXPECT_TRUE(DataHandle::StringToTopoDS("BinShape64:@@@@").IsNull());
    // 11 is the length of the prefix. The 40 characters after it are ten whole Base64 groups, so
    // they decode to 30 bytes, and it is the shape data that ends too early.
    EXPECT_TRUE(DataHandle::StringToTopoDS("BinShape64:" + text.substr(11, 40)).IsNull());

    // The kernel's BRep text reads as well, also when it is cut short.
    std::ostringstream brep;
    BRepTools::Write(box, brep);
    EXPECT_FALSE(DataHandle::StringToTopoDS(brep.str()).IsNull());
    EXPECT_TRUE(DataHandle::StringToTopoDS(brep.str().substr(0, brep.str().size() / 2)).IsNull());
    // Truncated texts (the kernel's reader alone would never return on some).
    for (std::size_t length : {text.size() / 4, text.size() / 2, text.size() - 20})
        EXPECT_TRUE(DataHandle::StringToTopoDS(text.substr(0, length)).IsNull()) << length;
}

TEST(Colour, HexToDecimalSplitsTheThreeBytes)
{
    // Starting at -1, which no byte can be, shows an output that was not set. 39372 = 0 * 65536 +
    // 153 * 256 + 204, highest byte first.
    int a = -1, b = -1, c = -1;
    DataHandle::HexToDecimal(39372, a, b, c); // 0x0099CC
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 153);
    EXPECT_EQ(c, 204);
    DataHandle::HexToDecimal(0xFF8001, a, b, c);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(b, 128);
    EXPECT_EQ(c, 1);
}

TEST(ShapeText, Base64RoundTripOfEveryTailLength)
{
    // The length is passed because the first byte is zero and would otherwise end the string. The
    // prefixes of 0 to 11 bytes cover each remainder modulo 3, hence each amount of padding.
    const std::string bytes("\x00\xff\x10\x80 text\n", 11);
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const std::string part = bytes.substr(0, n);
        const std::string text = bravix::base64Encode(part);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(bravix::base64Decode(text), part);
    }
    // A round trip alone would accept any alphabet that encoder and decoder share; these fixed
    // pairs pin the standard one.
    EXPECT_EQ(bravix::base64Encode("Man"), "TWFu");
    EXPECT_EQ(bravix::base64Encode("Ma"), "TWE=");
    // In turn: a length that is no multiple of 4, a character after padding, a single character (6
    // bits, less than a byte), a group of padding alone, a space, and padding before the last
    // group.
    for (const char* bad : {"TWE", "TW=u", "T===", "TWFu====", "TW E", "TWE=TWFu"})
        EXPECT_FALSE(bravix::base64Decode(bad).has_value()) << bad;
}
