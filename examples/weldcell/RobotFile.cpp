/*
 * Loads a robot cell from a JSON file and refuses an incomplete or inconsistent one. The text is
 * parsed into one document, from which a reader object fetches values key by key; the reader holds
 * just the file's path, for its messages, and is handed the JSON values to look in. The first
 * problem throws InputError and ends the read, so a cell that is returned has passed all the
 * checks. Angles under the degree keys become radians as they are read.
 */
#include "RobotFile.h"

#include <json/reader.h>
#include <json/value.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "HostErrors.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

// Reads the keys of one robot file; every failure names the key's path.
class RobotReader {
public:
    explicit RobotReader(std::string path) : path_(std::move(path)) { }

    [[noreturn]] void fail(const std::string& key, const std::string& what) const
    {
        throw InputError("bad robot file '" + path_ + "': \"" + key + "\" " + what);
    }

    // Returns a reference into the document, which therefore has to outlive it. `where` is the
    // path of the enclosing object, empty at the top level: key "min" under "gantry.axes[1]" is
    // reported as "gantry.axes[1].min".
    const Json::Value& member(const Json::Value& object, const std::string& key, const std::string& where) const
    {
        const std::string name = where.empty() ? key : where + "." + key;
        // isMember may only be asked of an object, so the kind is tested first; if "planner" is a
        // plain number, its first key is reported as missing.
        if (!object.isObject() || !object.isMember(key))
            fail(name, "is missing");
        return object[key];
    }

    double number(const Json::Value& value, const std::string& name) const
    {
        // The type is tested first because asDouble throws jsoncpp's own error for an array or
        // object, and that would not name the key.
        if (!value.isNumeric() || !std::isfinite(value.asDouble()))
            fail(name, "must be a finite number");
        return value.asDouble();
    }

    template <std::size_t N>
    std::array<double, N> numbers(
        const Json::Value& object, const std::string& key, const std::string& where, double scale = 1.0) const
    {
        const std::string name = where.empty() ? key : where + "." + key;
        const Json::Value& value = member(object, key, where);
        if (!value.isArray() || value.size() != N)
            fail(name, "must be an array of " + std::to_string(N) + " numbers");
        std::array<double, N> out {};
        // The value is checked as it stands in the file and scaled afterwards: 90 in a degree key
        // becomes about 1.5708. A bad element is reported under the array's name, without its
        // index.
        for (Json::ArrayIndex i = 0; i < N; ++i)
            out[i] = number(value[i], name) * scale;
        return out;
    }

    // {"position": [x, y, z], "eulerDeg": [rx, ry, rz]} as six values.
    std::array<double, 6> pose(const Json::Value& object, const std::string& key) const
    {
        const Json::Value& value = member(object, key, "");
        const std::array<double, 3> p = numbers<3>(value, "position", key);
        // Only the angles are scaled; the position keeps the file's unit.
        const std::array<double, 3> r = numbers<3>(value, "eulerDeg", key, kDeg);
        return {p[0], p[1], p[2], r[0], r[1], r[2]};
    }

    std::string text(const Json::Value& object, const std::string& key) const
    {
        const Json::Value& value = member(object, key, "");
        if (!value.isString())
            fail(key, "must be a text");
        return value.asString();
    }

private:
    std::string path_;
};

Json::Value parse(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("cannot read robot file '" + path + "'");
    Json::CharReaderBuilder builder;
    // Without this, jsoncpp lets a later duplicate key replace the earlier one without a word.
    builder["rejectDupKeys"] = true;
    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        parsed = Json::parseFromStream(builder, in, &root, &errors);
    } catch (const Json::Exception& e) {
        // jsoncpp throws instead of failing for text nested too deep.
        errors = e.what();
    }
    if (!parsed) {
        // jsoncpp's messages can run over several lines; keeping the first holds the error to the
        // one line that callers are promised.
        std::istringstream lines(errors);
        std::string first;
        std::getline(lines, first);
        throw InputError("bad robot file '" + path + "': not JSON (" + first + ")");
    }
    // An array or a bare value can be valid JSON too, and would otherwise be reported as a missing
    // "name".
    if (!root.isObject())
        throw InputError("bad robot file '" + path + "': not a JSON object");
    return root;
}

std::array<GantryAxis, 3> readAxes(const RobotReader& r, const Json::Value& gantry)
{
    const Json::Value& axes = r.member(gantry, "axes", "gantry");
    if (!axes.isArray() || axes.size() != 3)
        r.fail("gantry.axes", "must list the three axes X, Y and Z");
    std::array<GantryAxis, 3> out;
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        const std::string where = "gantry.axes[" + std::to_string(i) + "]";
        // The reader's text() names top-level keys only, so the kind is tested here, where the
        // full path is known.
        const Json::Value& name = r.member(axes[i], "name", where);
        if (!name.isString())
            r.fail(where + ".name", "must be a text");
        out[i].name = name.asString();
        out[i].min = r.number(r.member(axes[i], "min", where), where + ".min");
        out[i].max = r.number(r.member(axes[i], "max", where), where + ".max");
        // Equal limits pass and describe an axis without travel.
        if (out[i].min > out[i].max)
            r.fail(where, "has min above max");
    }
    return out;
}

PlannerRobots readPlanner(const RobotReader& r, const Json::Value& root)
{
    const Json::Value& planner = r.member(root, "planner", "");
    PlannerRobots out;
    out.home = r.numbers<3>(planner, "home", "planner");
    out.homeSpan = r.numbers<3>(planner, "homeSpan", "planner");
    const std::array<double, 2> clearance = r.numbers<2>(planner, "clearance", "planner");
    out.clearanceNear = clearance[0];
    out.clearanceFar = clearance[1];
    // The near limit may be 0 but not equal the far one: [0, 300] passes, [300, 300] and [-50,
    // 300] are refused.
    if (!(0.0 <= out.clearanceNear && out.clearanceNear < out.clearanceFar))
        r.fail("planner.clearance", "must be [near, far] with 0 <= near < far");
    out.gantrySpeed = r.number(r.member(planner, "gantrySpeed", "planner"), "planner.gantrySpeed");
    if (out.gantrySpeed <= 0.0)
        r.fail("planner.gantrySpeed", "must be above 0");
    return out;
}

} // namespace

RobotCell readRobotFile(const std::string& path)
{
    // Owns the values that the references below point into, so it has to live until the cell is
    // filled.
    const Json::Value root = parse(path);
    const RobotReader r(path);
    RobotCell cell;
    cell.name = r.text(root, "name");

    // The nine values are taken in file order and, unlike the joints and Euler angles, without any
    // scaling.
    const std::array<double, 9> p = r.numbers<9>(r.member(root, "arm", ""), "params", "arm");
    cell.arm = {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]};
    const std::array<double, 6> tool = r.pose(root, "tool");
    // The file gives six values for the tool; the last three of the nine fields are set to zero.
    cell.tool = {tool[0], tool[1], tool[2], tool[3], tool[4], tool[5], 0.0, 0.0, 0.0};
    cell.base = r.pose(root, "base");
    cell.homeJoints = r.numbers<6>(root, "homeJointsDeg", "", kDeg);

    const Json::Value& gantry = r.member(root, "gantry", "");
    cell.axes = readAxes(r, gantry);
    cell.tcpFromBase = r.numbers<3>(gantry, "tcpFromBase", "gantry");
    cell.planner = readPlanner(r, root);
    return cell;
}
