/*
 * Runs damaged JSON records through the readers of paths, curves, seam ends, marks and series
 * data. Helper functions build lists of Damage, each a label and an edit of one record, and a
 * Reader gives every class the same pair of read and write functions. expectRefusedAsAWhole loads
 * the intact seed record first, then applies the damages one by one and compares the object's
 * written text after each. expectPathRefusals does this for path classes and can also send the
 * same damages through the reader that creates the path object.
 */
#include "workpieces/paths/PathRecordLists.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bravix/DataHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fuzz/SeedRecords.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TMarkPoint.h"
#include "workpieces/paths/TMultiPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPointData.h"

// Records the system writes, damaged: each reader refuses the damaged
// record as a whole (its failure, never a crash, a hang or a pose at the
// origin) and leaves the object it reads into as it was.

namespace {

// One way to spoil a record: apply edits the record it is given in place, so callers pass a copy,
// and what names the damage in a failure message.
struct Damage {
    std::string what;
    std::function<void(Json::Value&)> apply;
};

// Keeps the leading part of text, with part between 0 and 1. The length is rounded down: 10
// characters at 0.25 leave 2.
std::string cut(const std::string& text, double part)
{
    return text.substr(0, static_cast<std::size_t>(text.size() * part));
}

// The damages of a curve text held at member(record): cut short, and the
// kernel-reader faults (a trimmed or offset curve without basis, an absurd
// degree, an infinite pole).
std::vector<Damage> curveTextDamages(const std::string& where, std::function<Json::Value&(Json::Value&)> member)
{
    // The lambdas below run after this function has returned, so they capture by value. The
    // captured text pointers stay valid because they point to string literals.
    std::vector<Damage> damages;
    for (const double part : {0.25, 0.5, 0.75}) {
        damages.push_back({where + " cut at " + std::to_string(part),
            [member, part](Json::Value& r) { member(r) = cut(member(r).asString(), part); }});
    }
    for (const char* text : {"8", "9 1 0 0 1", "6 0 99999999", "6 0 1 0 0 0 inf 0 0", "7 0 0 3 99999999 2 0 0 0"})
        damages.push_back({where + " = " + text, [member, text](Json::Value& r) { member(r) = text; }});
    damages.push_back({where + " of the wrong type", [member](Json::Value& r) { member(r) = 5; }});
    return damages;
}

// Damaged poses: the two numbers, text and NaN (written as null) that used
// to load as a pose at the origin.
std::vector<Damage> poseDamages(const std::string& where, std::function<Json::Value&(Json::Value&)> member)
{
    // The text and NaN cases keep six entries, so the count alone does not give them away: only
    // the type of the value or of its first entry is wrong.
    return {
        {where + " of two numbers", [member](Json::Value& r) { member(r) = JsonText::parse("[1, 2]"); }},
        {where + " as text", [member](Json::Value& r) { member(r) = "0 0 0 0 0 0"; }},
        {where + " with NaN", [member](Json::Value& r) { member(r) = JsonText::parse("[null, 0, 0, 0, 0, 0]"); }},
        {where + " as an object", [member](Json::Value& r) { member(r) = Json::Value(Json::objectValue); }},
    };
}

// Adapts a class to expectRefusedAsAWhole, whatever its own methods are called. read returns false
// for a refused record; write must show all the state that a failed read could disturb, since only
// its text is compared.
template <class Object>
struct Reader {
    std::function<bool(Object&, const Json::Value&)> read;
    std::function<std::string(Object&)> write;
};

// Loads the intact record into object, then every damaged copy of it: each
// is refused and leaves object exactly as the intact record left it.
template <class Object>
void expectRefusedAsAWhole(
    Object& object, const Reader<Object>& reader, const std::string& intact, const std::vector<Damage>& damages)
{
    // A failed ASSERT here leaves this helper only; the calling test goes on.
    const Json::Value record = JsonText::parse(intact);
    ASSERT_TRUE(reader.read(object, record));
    // The reference is what the object itself writes after loading, not the intact text, so
    // differences in formatting or member order do not matter. As the object is already filled, a
    // reader that clears it before failing is noticed too.
    const std::string loaded = reader.write(object);
    for (const Damage& damage : damages) {
        // A fresh deep copy for each damage, so that damages do not add up and a refusal belongs
        // to the one named.
        Json::Value damaged = record;
        damage.apply(damaged);
        EXPECT_FALSE(reader.read(object, damaged)) << damage.what;
        EXPECT_EQ(reader.write(object), loaded) << damage.what;
    }
}

template <class Path>
std::string pathText(Path& path)
{
    Json::Value json;
    path.ToJson(json);
    return DataHandle::JsonToString(json);
}

template <class Path>
Reader<Path> pathReader()
{
    return {[](Path& p, const Json::Value& j) { return p.FromJson(j); }, pathText<Path>};
}

// The damages every path record refuses, with key the name of its pose list.
std::vector<Damage> pathDamages(const char* poseKey)
{
    // The lambda needs its explicit return type: without it, it would return a copy of the pose,
    // which does not convert to the reference that poseDamages expects. jsoncpp creates a missing
    // member on access, so a wrong poseKey would add a list instead of damaging the existing one.
    std::vector<Damage> damages = poseDamages(
        std::string(poseKey) + "[0]", [poseKey](Json::Value& r) -> Json::Value& { return r[poseKey][0]; });
    damages.push_back({"pose list as text", [poseKey](Json::Value& r) { r[poseKey] = "poses"; }});
    damages.push_back({"robot state of the wrong type", [](Json::Value& r) { r["PathState"][0] = 5; }});
    // The state stays an object here and only a pose inside it is short, so a type check of the
    // list elements is not enough to refuse it.
    damages.push_back({"robot state with a damaged pose",
        [](Json::Value& r) { r["PathState"][0]["poses"]["Robot1"] = JsonText::parse("[1, 2]"); }});
    damages.push_back(
        {"state list as an object", [](Json::Value& r) { r["moveState"] = Json::Value(Json::objectValue); }});
    // An array, because jsoncpp's asString throws on one; a reader has to check the type first to
    // return false.
    damages.push_back(
        {"identifier that is no text", [](Json::Value& r) { r["uuid"] = Json::Value(Json::arrayValue); }});
    return damages;
}

std::vector<Damage> weldCurveDamages()
{
    return curveTextDamages("weld_curve.data", [](Json::Value& r) -> Json::Value& { return r["weld_curve"]["data"]; });
}

// readAsWritten, when given, is the family reader that creates the class
// that wrote the record: a damaged record gives it no path.
template <class Path>
void expectPathRefusals(const std::string& intact, const char* poseKey, bool hasCurve,
    TWorkPath* (*readAsWritten)(const Json::Value&) = nullptr)
{
    std::vector<Damage> damages = pathDamages(poseKey);
    if (hasCurve) {
        // The loop keeps the returned vector alive until it ends, so its elements can be moved
        // out.
        for (Damage& d : weldCurveDamages())
            damages.push_back(std::move(d));
    }
    Path path;
    expectRefusedAsAWhole(path, pathReader<Path>(), intact, damages);
    // Without a family reader the list is empty and the loop does not run.
    for (const Damage& damage : readAsWritten ? damages : std::vector<Damage>()) {
        Json::Value damaged = JsonText::parse(intact);
        damage.apply(damaged);
        const workpieces::OwnedPath<TWorkPath> read(readAsWritten(damaged));
        EXPECT_EQ(read.get(), nullptr) << damage.what;
    }
}

// Gives the search reader the signature that expectPathRefusals takes. Function pointers with
// different return types do not convert into each other, even where the returned pointers do.
TWorkPath* readAsSearch(const Json::Value& record)
{
    return workpieces::readSearchPath(record);
}

TWorkPath* readAsWeld(const Json::Value& record)
{
    return workpieces::readWeldPath(record);
}

} // namespace

TEST(PathRecordLists, DamagedPosesAndStatesAreRefused)
{
    // Work, search, camera, weld and pass records, in that order.
    const std::vector<std::string> records = SeedRecords::of("path");
    // The records are picked by index below, so a wrong count has to end the test here.
    ASSERT_EQ(records.size(), 5u);
    expectPathRefusals<TWorkPath>(records[0], "workPts", true);
    // The same record again, now with the damage in its other pose list.
    expectPathRefusals<TWorkPath>(records[0], "initPts", true);
    expectPathRefusals<TSearchPath>(records[1], "workPts", true, readAsSearch);
    expectPathRefusals<TCameraPath>(records[2], "workPtsOrg", false, readAsSearch);
    expectPathRefusals<TWeldPath>(records[3], "workPts", true, readAsWeld);
    expectPathRefusals<TMultiPath>(records[4], "initPts", false, readAsWeld);

    // The camera state is a single object, not a list like PathState, and only the camera record
    // gets these damages, so they are not part of pathDamages.
    TCameraPath camera;
    expectRefusedAsAWhole(camera, pathReader<TCameraPath>(), records[2],
        {{"camera state of the wrong type", [](Json::Value& r) { r["CameraTCP"] = 3; }},
            {"camera state with a damaged pose",
                [](Json::Value& r) { r["CameraTCP"]["poses"]["Robot1"] = JsonText::parse("[0, 0]"); }}});
}

TEST(PathRecordLists, DamagedCurveTextsAreRefused)
{
    // The curve record on its own: its texts and its truncation faces.
    const std::vector<std::string> records = SeedRecords::of("curve");
    std::vector<Damage> damages = curveTextDamages("data", [](Json::Value& r) -> Json::Value& { return r["data"]; });
    for (Damage& d : curveTextDamages("oriCurve", [](Json::Value& r) -> Json::Value& { return r["oriCurve"]; }))
        damages.push_back(std::move(d));
    for (const double part : {0.25, 0.5, 0.75}) {
        damages.push_back({"truncation face cut at " + std::to_string(part),
            [part](Json::Value& r) { r["truncatedPlane1"] = cut(r["truncatedPlane1"].asString(), part); }});
    }
    // jsoncpp's asString would turn 7 into "7" without an error, so only a check of the type
    // refuses this, unlike the array used for the path records.
    damages.push_back({"identifier that is no text", [](Json::Value& r) { r["uuid"] = 7; }});
    const Reader<TGeoCurve> reader {[](TGeoCurve& c, const Json::Value& j) { return c.read(j); },
        [](TGeoCurve& c) { return DataHandle::JsonToString(c.ToJson()); }};
    TGeoCurve line;
    expectRefusedAsAWhole(line, reader, records[0], damages);
}

TEST(PathRecordLists, DamagedSeamEndsAndMarksAreRefused)
{
    const std::vector<std::string> records = SeedRecords::of("seam_end");
    // The second curve is damaged and the first left intact, so a reader that appended curves
    // while reading would change the written text before it fails.
    std::vector<Damage> endDamages
        = curveTextDamages("curves[1].data", [](Json::Value& r) -> Json::Value& { return r["curves"][1]["data"]; });
    endDamages.push_back({"location as text", [](Json::Value& r) { r["location"] = "1 2 3"; }});
    // The text is a readable shape, but an edge: refusing it takes a check of the shape type, not
    // just a failed parse.
    endDamages.push_back({"truncation face that is no face", [](Json::Value& r) {
                              r["curves"][0]["truncatedPlane1"] = DataHandle::TopoDSToChar(
                                  BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 1)).Edge());
                          }});
    endDamages.push_back(
        {"location of two numbers", [](Json::Value& r) { r["location"] = JsonText::parse("[1, 2]"); }});
    TWeldPointData end(gp_Pnt(0, 0, 0));
    expectRefusedAsAWhole(end,
        Reader<TWeldPointData> {[](TWeldPointData& e, const Json::Value& j) { return e.FromJson(j); },
            [](TWeldPointData& e) {
                Json::Value json;
                e.ToJson(json);
                return DataHandle::JsonToString(json);
            }},
        records[0], endDamages);

    std::vector<Damage> markDamages
        = poseDamages("locEuler", [](Json::Value& r) -> Json::Value& { return r["locEuler"]; });
    // Removes the key altogether, which differs from a pose of the wrong type: the pose of a mark
    // is required, not optional.
    markDamages.push_back({"missing pose", [](Json::Value& r) { r.removeMember("locEuler"); }});
    markDamages.push_back(
        {"gantry point of two numbers", [](Json::Value& r) { r["gantryPnt"] = JsonText::parse("[1, 2]"); }});
    TMarkPoint mark;
    expectRefusedAsAWhole(mark,
        Reader<TMarkPoint> {[](TMarkPoint& m, const Json::Value& j) { return m.FromJson(j); },
            [](TMarkPoint& m) { return DataHandle::JsonToString(m.ToJson()); }},
        records[2], markDamages);
}

TEST(PathRecordLists, DamagedSeriesDataIsRefusedAndLeftAsItWas)
{
    // A record that used to throw halfway ({"uuid": []} after two search
    // paths were appended) or load a pose at the origin.
    const std::string intact = SeedRecords::of("series")[0];
    // Several damages sit in a second or an appended element, behind valid ones. A reader that
    // filled the object step by step would already have added paths or marks by then, and these
    // would show in the written text.
    std::vector<Damage> damages = {
        {"weld path identifier that is no text",
            [](Json::Value& r) { r["weldPaths"][1]["uuid"] = Json::Value(Json::arrayValue); }},
        {"combine path identifier that is no text",
            [](Json::Value& r) { r["combine_path"]["uuid"] = Json::Value(Json::arrayValue); }},
        {"search path element that is no record", [](Json::Value& r) { r["searchPaths"].append(7); }},
        {"mark element that is no record", [](Json::Value& r) { r["markPoints"].append(JsonText::parse("[1, 2]")); }},
        {"mark without a readable pose", [](Json::Value& r) { r["markPoints"][1]["locEuler"] = "x"; }},
    };
    // The path damages are repeated inside the series record, as a refusal by one nested path or
    // curve has to reach the result of the whole FromJson.
    for (Damage& d : poseDamages("searchPaths[1].workPtsOrg[0]",
             [](Json::Value& r) -> Json::Value& { return r["searchPaths"][1]["workPtsOrg"][0]; }))
        damages.push_back(std::move(d));
    for (Damage& d : curveTextDamages("weldPaths[0].weld_curve.data",
             [](Json::Value& r) -> Json::Value& { return r["weldPaths"][0]["weld_curve"]["data"]; }))
        damages.push_back(std::move(d));
    TSeriesWeldData data;
    expectRefusedAsAWhole(data,
        Reader<TSeriesWeldData> {[](TSeriesWeldData& d, const Json::Value& j) { return d.FromJson(j); },
            [](TSeriesWeldData& d) {
                Json::Value json;
                d.ToJson(json);
                return DataHandle::JsonToString(json);
            }},
        intact, damages);
}
