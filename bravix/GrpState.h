#pragma once

#include <json/value.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bravix/JsonNumber.h"
#include "bravix/LocEuler.h"

// Values of a set of named axes of the robot cell, in byte-wise name order.
// Header code: every library that includes it compiles its own copy.
class TMapState {
public:
    std::map<std::string, double> values;

    TMapState() = default;
    TMapState(const TMapState& other) = default;
    ~TMapState() = default;

    std::vector<std::string> keys() const
    {
        std::vector<std::string> names;
        names.reserve(values.size());
        for (const auto& entry : values)
            names.push_back(entry.first);
        return names;
    }

    void clear() { values.clear(); }
    int size() { return static_cast<int>(values.size()); }
    bool contain(const std::string& key) const { return values.count(key) != 0; }

    // One-sided: every entry of this map must have a value in other within
    // 1e-5 (inclusive). Entries only other has are not looked at; an entry
    // other lacks makes the maps unequal, and so does a NaN on either side.
    bool isEqual(const TMapState& other) const
    {
        for (const auto& entry : values) {
            const auto found = other.values.find(entry.first);
            if (found == other.values.end())
                return false;
            if (!(std::abs(entry.second - found->second) <= 1e-5))
                return false;
        }
        return true;
    }

    // A flat object name -> number; null for an empty map.
    Json::Value ToJson() const
    {
        Json::Value json;
        for (const auto& entry : values)
            json[entry.first] = JsonNumber::toJson(entry.second);
        return json;
    }

    // Sets every member of json (read with asDouble) and keeps the entries
    // json lacks. Null, and a null member (a value that was not finite),
    // change nothing. jsoncpp's exception reaches the caller for a value that
    // is neither null nor an object, or a member that is not a number.
    bool fromJson(const Json::Value& json)
    {
        if (json.isNull())
            return true;
        for (const std::string& name : json.getMemberNames()) {
            const Json::Value& member = json[name];
            if (!member.isNull())
                values[name] = member.asDouble();
        }
        return true;
    }

    double& operator[](const std::string& key) { return values[key]; }
    double& operator[](const char* key) { return values[key]; }
    // The value of an existing entry; std::out_of_range for a missing name.
    const double& operator[](const std::string& key) const { return values.at(key); }
    const double& operator[](const char* key) const { return values.at(key); }

    // Merges: sets every entry of other and keeps the entries only this map has.
    const TMapState& operator=(const TMapState& other)
    {
        if (this != &other) {
            for (const auto& entry : other.values)
                values[entry.first] = entry.second;
        }
        return *this;
    }
};

// The state of the whole robot cell at one instant: axis values by group
// name (robot, gantry, bench ...) and poses by name (tool poses by arm name).
class TGrpState {
public:
    std::map<std::string, TMapState> groupStates;
    std::map<std::string, LocEuler> poses;

    TGrpState() = default;
    TGrpState(const TGrpState& other) { *this = other; }
    ~TGrpState() = default;

    // Replaces both maps by copies of other's.
    const TGrpState& operator=(const TGrpState& other)
    {
        if (this != &other) {
            groupStates.clear();
            poses.clear();
            for (const auto& entry : other.groupStates)
                groupStates[entry.first].values = entry.second.values;
            poses = other.poses;
        }
        return *this;
    }

    // {"groupStates": {group: {axis: number}}, "poses": {name: pose}}; the
    // members of empty maps are left out, so an empty state is {}.
    Json::Value toJson() const;
    // Reads the form toJson writes into this state (groups merge as
    // TMapState::fromJson does, poses are set). Null reads as an empty state.
    // A malformed value leaves the state unchanged and returns false.
    bool fromJson(const Json::Value& json);
    // The pose recorded under name; the zero pose when there is none.
    LocEuler getLocEuler(const std::string& name) const;
    // Writes the pose recorded under name into pose; false (pose unchanged)
    // when there is none.
    bool getLocEuler(const std::string& name, LocEuler& pose) const;
};
