/*
 * Checks the value types that describe robot states: maps of named numbers, groups of such maps
 * with poses, typed traces of states, and pairs of states. Most rules sit in one table of named
 * cases, and each case builds its own objects, so the cases share nothing and may be reordered.
 * The main trap they record is that assigning a TMapState merges, while assigning a TGrpState or a
 * TracePair replaces. Separate tests cover malformed JSON and the fixed names and numbers.
 */
#include "common/RobotStatePair.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bravix/DataHandle.h"
#include "common/NameConstants.h"
#include "common/TGrpState.h"
#include "common/TracePair.h"
#include "fixtures/kernel/JsonText.h"

namespace {

using Values = std::map<std::string, double>;

// Fills the public map directly, without going through [] or fromJson, which are themselves under
// test.
TMapState mapOf(const Values& values)
{
    TMapState state;
    state.values = values;
    return state;
}

// Makes a state with exactly one group, present even when values is empty. An empty pose name adds
// no pose; otherwise the pose gets fixed numbers, as the cases look only at its presence.
TGrpState grpOf(const std::string& group, const Values& values, const std::string& pose = "")
{
    TGrpState state;
    state.groupStates[group].values = values;
    if (!pose.empty())
        state.poses[pose] = LocEuler(gp_Pnt(1, 2, 3), gp_Pnt(0.1, 0.2, 0.3));
    return state;
}

using JsonText::parse;

// One row of the table: what is printed when holds returns false. The lambdas return bool, so they
// can't use ASSERT macros, which return void; they join their conditions with && instead.
struct Case {
    const char* what;
    std::function<bool()> holds;
};

} // namespace

TEST(RobotState, ValueSemantics)
{
    const std::vector<Case> cases = {
        // TMapState JSON
        {"ToJson of an empty map is null", [] { return TMapState().ToJson().isNull(); }},
        {"fromJson of null changes nothing",
            [] {
                TMapState s = mapOf({{"a", 1.0}});
                // Null counts as a successful read, so the return value does not tell whether
                // anything was loaded.
                return s.fromJson(Json::Value()) && s.values == Values {{"a", 1.0}};
            }},
        {"fromJson merges into the entries already there",
            [] {
                TMapState s = mapOf({{"axisZ1", 1.0}});
                return s.fromJson(parse("{\"axisY1\": 0.5}")) && s.values == Values {{"axisY1", 0.5}, {"axisZ1", 1.0}};
            }},
        {"values survive JSON text to the last bit",
            [] {
                // Neither 0.1 nor 1/3 is exact in binary, so the text must carry up to 17
                // significant digits for the exact comparison below to hold.
                const TMapState s = mapOf({{"a", 0.1}, {"b", 1.0 / 3.0}, {"c", -1e-300}});
                TMapState read;
                read.fromJson(parse(DataHandle::JsonToString(s.ToJson())));
                return read.values == s.values;
            }},
        {"a non-finite value is written as null and read as no value",
            [] {
                const TMapState s = mapOf({{"a", std::nan("")}, {"b", 2.0}});
                const Json::Value json = parse(DataHandle::JsonToString(s.ToJson()));
                // The entry for a is there beforehand to show that a null is skipped: a keeps 5.0,
                // neither reset to 0 nor removed, while b is added.
                TMapState read = mapOf({{"a", 5.0}});
                read.fromJson(json);
                return json["a"].isNull() && read.values == Values {{"a", 5.0}, {"b", 2.0}};
            }},
        // TMapState assignment, comparison and lookup
        {"assignment merges: {a:1} = {b:2} gives {a:1, b:2}",
            [] {
                TMapState s = mapOf({{"a", 1.0}});
                // Old names outlive the assignment. Code that needs an exact copy must
                // copy-construct, or clear the target first.
                s = mapOf({{"b", 2.0}});
                return s.values == Values {{"a", 1.0}, {"b", 2.0}};
            }},
        {"copy construction copies exactly",
            [] {
                const TMapState source = mapOf({{"b", 2.0}});
                const TMapState copy(source);
                return copy.values == source.values;
            }},
        {"isEqual: within 1e-5, extra names of the other map ignored",
            [] {
                // The names of the left map are looked up in the right one, so b is not looked at,
                // and a differs by 5e-6.
                return mapOf({{"a", 1.0}}).isEqual(mapOf({{"a", 1.000005}, {"b", 7.0}}));
            }},
        {"isEqual: a difference of exactly 1e-5 is still equal",
            [] {
                // Starting from 0.0 makes the difference exactly the literal 1e-5, with no
                // rounding from the subtraction to blur the limit.
                return mapOf({{"a", 0.0}}).isEqual(mapOf({{"a", 1e-5}}));
            }},
        {"isEqual: a difference above 1e-5 is unequal",
            [] {
                return !mapOf({{"a", 1.0}}).isEqual(mapOf({{"a", 1.00002}}));
            }},
        {"isEqual: a NaN on either side is unequal",
            [] {
                const TMapState nan = mapOf({{"a", std::nan("")}});
                // Comparisons with NaN are false, so a check written as "difference > 1e-5 means
                // unequal" would let NaN pass as equal. A map holding NaN is not even equal to
                // itself.
                return !nan.isEqual(mapOf({{"a", 1.0}})) && !mapOf({{"a", 1.0}}).isEqual(nan) && !nan.isEqual(nan);
            }},
        {"isEqual: an empty map equals every map, not the other way round",
            [] {
                // isEqual is not symmetric: an empty left map has no names to compare, while a
                // right map that lacks a name of the left one makes them unequal.
                return TMapState().isEqual(mapOf({{"a", 3.0}})) && !mapOf({{"a", 3.0}}).isEqual(TMapState());
            }},
        {"non-const [] inserts 0.0 for a missing name",
            [] {
                TMapState s = mapOf({{"a", 1.0}});
                // A mere read through a non-const map grows it from one entry to two, which would
                // also change what keys and ToJson give. Use contain or a const reference to look
                // without adding.
                const double v = s["b"];
                return v == 0.0 && s.size() == 2 && s.contain("b");
            }},
        {"const [] and contain never insert",
            [] {
                const TMapState s = mapOf({{"a", 1.0}});
                bool threw = false;
                try {
                    (void)s["missing"];
                } catch (const std::out_of_range&) {
                    threw = true;
                }
                return threw && s["a"] == 1.0 && !s.contain("missing") && s.values.size() == 1;
            }},
        {"keys are in byte order",
            [] {
                // Names sort as text, not by number: J10 comes before J2 because '1' is less than
                // '2', and J comes first as a prefix of both. Bytes above 0x7F compare as unsigned
                // and so go last.
                const TMapState s = mapOf({{"J2", 0}, {"J10", 0}, {"\xba\xb8", 0}, {"J", 0}});
                return s.keys() == std::vector<std::string> {"J", "J10", "J2", "\xba\xb8"};
            }},
        {"clear empties the map",
            [] {
                TMapState s = mapOf({{"a", 1.0}});
                s.clear();
                return s.size() == 0;
            }},
        // TGrpState
        {"assignment replaces every group and pose",
            [] {
                TGrpState s = grpOf("robot", {{"a", 1.0}}, "arm");
                // Unlike a TMapState, the target keeps nothing of its own: the robot group and the
                // arm pose must both be gone.
                s = grpOf("gantry", {{"x", 2.0}});
                return s.groupStates.size() == 1 && s.groupStates["gantry"].values == Values {{"x", 2.0}}
                && s.poses.empty();
            }},
        {"copy construction copies groups and poses",
            [] {
                const TGrpState source = grpOf("robot", {{"a", 1.0}}, "arm");
                const TGrpState copy(source);
                return copy.groupStates.at("robot").values == Values {{"a", 1.0}} && copy.poses.count("arm") == 1;
            }},
        {"self-assignment keeps groups and poses",
            [] {
                TGrpState s = grpOf("robot", {{"a", 1.0}}, "arm");
                // Assigning through a reference keeps the self-assignment from being plain to the
                // compiler, which may warn about it. An assignment that cleared its target before
                // copying would lose the group and the pose here.
                const TGrpState& self = s;
                s = self;
                return s.groupStates["robot"].values == Values {{"a", 1.0}} && s.poses.size() == 1;
            }},
        {"self-assignment of a map keeps it",
            [] {
                TMapState s = mapOf({{"a", 1.0}});
                const TMapState& self = s;
                s = self;
                return s.values == Values {{"a", 1.0}};
            }},
        // TracePair and RobotStatePair
        {"TracePair defaults to an empty move trace",
            [] { return TracePair().type == Trace_Move && TracePair().trace.empty(); }},
        {"setTrace appends",
            [] {
                TracePair p;
                const std::vector<TGrpState> two = {grpOf("r", {{"a", 1}}), grpOf("r", {{"a", 2}})};
                p.setTrace(two);
                p.setTrace(two);
                // Two calls with two states make four, and index 3 is the second state of the
                // second call, so a = 2 also shows that the order is kept.
                return p.trace.size() == 4 && p.trace[3].groupStates["r"]["a"] == 2.0;
            }},
        {"TracePair assignment copies the type and replaces the trace",
            [] {
                // The two sides differ in type, length and value names, so anything left over from
                // the old trace would show.
                TracePair p({grpOf("r", {{"a", 1}}), grpOf("r", {{"a", 2}})}, Trace_Bench);
                p = TracePair({grpOf("r", {{"b", 5}})}, Trace_ToEnd);
                return p.type == Trace_ToEnd && p.trace.size() == 1
                    && p.trace[0].groupStates["r"].values == Values {{"b", 5}};
            }},
        {"TracePair self-assignment and copy keep the states",
            [] {
                TracePair p({grpOf("r", {{"a", 1}}), grpOf("r", {{"a", 2}})}, Trace_State);
                const TracePair& self = p;
                // The trace must be replaced, not appended to, even when source and target are one
                // object: appending would give 4 states, clearing first would give 0.
                p = self;
                const TracePair copy(p);
                return p.trace.size() == 2 && copy.trace.size() == 2 && copy.type == Trace_State;
            }},
        {"RobotStatePair takes both states",
            [] {
                RobotStatePair pair(grpOf("a", {{"x", 1}}), grpOf("b", {{"y", 2}}));
                RobotStatePair other(pair);
                // Reassigning the copy must leave pair untouched, and the empty second state must
                // wipe the b group that other had copied.
                other = RobotStatePair(grpOf("c", {{"z", 3}}), TGrpState());
                return pair.first.groupStates.count("a") == 1 && pair.second.groupStates.count("b") == 1
                    && other.first.groupStates.count("c") == 1 && other.second.groupStates.empty();
            }},
    };
    // EXPECT lets the loop go on after a false result, but an exception that escapes a case ends
    // the test and leaves the later cases unrun.
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds()) << c.what;
}

// The bool that fromJson returns does not cover these inputs: an array in place of an object, or a
// text in place of a number, comes out as a Json::Exception that the caller has to catch.
TEST(RobotState, MalformedMapJsonReachesTheCaller)
{
    TMapState s = mapOf({{"a", 1.0}});
    EXPECT_THROW(s.fromJson(parse("[1, 2]")), Json::Exception);
    EXPECT_THROW(s.fromJson(parse("{\"b\": \"text\"}")), Json::Exception);
}

// The expected texts are spelled out as literals, so renaming a constant's text fails here even
// where the code that uses the constant still agrees with itself.
TEST(RobotState, NameConstants)
{
    EXPECT_EQ(G_ArmJointNames,
        (std::vector<std::string> {"ARM_J0", "ARM_J1", "ARM_J2", "ARM_J3", "ARM_J4", "ARM_J5", "ARM_J6"}));
    EXPECT_EQ(G_GantryAxisNames,
        (std::vector<std::string> {"Gantry_X1", "Gantry_Z1", "Gantry_Y1", "Gantry_X2", "Gantry_Z2"}));
    // An ASSERT, because front, back and [1] on a vector that is too short would be undefined
    // behaviour. Beyond the size, the first two names and the last are checked.
    ASSERT_EQ(G_RobotFrameNames.size(), 9u);
    EXPECT_EQ(G_RobotFrameNames.front(), "Pedestal");
    EXPECT_EQ(G_RobotFrameNames[1], "ARM_J0");
    EXPECT_EQ(G_RobotFrameNames.back(), "Tool");
    const std::vector<std::pair<std::string, std::string>> names
        = {{G_Workbench0, "Workbench0"}, {G_Workbench1, "Workbench1"}, {G_Fixed, "Fixed"}, {G_AxisX1, "axisX1"},
            {G_AxisY1, "axisY1"}, {G_AxisZ1, "axisZ1"}, {G_SquareWorkbench, "SquareWorkbench"}, {G_RZ, "RZ"},
            {G_RYRZ, "RYRZ"}, {G_Version, "Version"}, {G_Context, "Context"}, {G_Workpieces, "Workpieces"}};
    for (const auto& [constant, text] : names)
        EXPECT_EQ(constant, text);
    // Pins the numeric values: a new trace type put in the middle of the list would shift the ones
    // after it and fail here.
    EXPECT_EQ(Trace_Move, 0);
    EXPECT_EQ(Trace_ToBegin, 1);
    EXPECT_EQ(Trace_ToEnd, 2);
    EXPECT_EQ(Trace_State, 3);
    EXPECT_EQ(Trace_Bench, 4);
}
