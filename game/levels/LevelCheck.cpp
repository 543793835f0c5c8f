/*
 * Checks level data and gathers every problem found into a list instead of stopping at the first.
 * CheckLevel and CheckGameInfo start from raw JSON: Scalar and Array read the fields, turn read
 * errors into entries and hand good values to the rule helpers. The RangeProblems overloads apply
 * value rules to structures already built, and Warnings lists times that are usable but wrap. The
 * helpers share no state; each appends to the list its caller passes in.
 */
#include "game/levels/LevelCheck.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/DataReader.h"
#include "engine/path/VertexPath.h"

using engine::DataError;
using engine::DataReader;

namespace {

using Problems = std::vector<DataError>;

// Builds the path shown in a problem: "gateObjects[2]" and "timeOnPath" give
// "gateObjects[2].timeOnPath", while an empty prefix leaves the bare name.
std::string Field(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

// "1e+07", "0.25": a number as short as it reads.
std::string Shown(double v) {
    char text[32];
    // %g keeps six significant digits, so 1234567 shows as 1.23457e+06, well within the buffer.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A time beyond 0..1 wraps as the road's path does, so only a time that is no number, or lies so far
// out that a float no longer keeps its fraction, is wrong.
void Time(Problems& out, const std::string& file, const std::string& prefix, float t) {
    constexpr float bound = LevelObject::timeOnPathBound;
    // The finite test comes first because a NaN makes the comparison with the bound false and
    // would pass as good.
    if (!std::isfinite(t)) out.emplace_back(file, Field(prefix, "timeOnPath"), "must be a finite number");
    else if (std::fabs(t) > bound)
        out.emplace_back(file, Field(prefix, "timeOnPath"),
                         "must lie within -" + Shown(bound) + ".." + Shown(bound) + ", is " + Shown(t));
}

void TimeWraps(Problems& out, const std::string& file, const std::string& prefix, float t) {
    // Both 0 and 1 count as inside. A time that is not finite is left to Time, which reports it as
    // a problem.
    if (std::isfinite(t) && (t < 0.0f || t > 1.0f))
        out.emplace_back(file, Field(prefix, "timeOnPath"),
                         "lies outside 0..1, is " + std::to_string(t) + "; it wraps to " +
                             std::to_string(engine::VertexPath::WrapTime(t)) + " as the road's path does");
}

// What the game places as written but no designer means: a double gate spans the road from its
// middle (in a side lane its sides land off the road), and Human is the plain body, no gate's serum.
void Design(Problems& out, const std::string& file, const std::string& at, const GateObject& g) {
    bool isDouble = g.gateType == GateType::Double;
    if (isDouble && g.whereOnPath != WhereOnPath::Middle)
        out.emplace_back(file, Field(at, "whereOnPath"),
                         "a double gate stands in the Middle lane (its sides over the side lanes), is " +
                             std::string(engine::EnumName(g.whereOnPath)));
    auto human = [&](const InjectionOption& o, const char* field) {
        if (o.mutantAnimal() == MutantAnimals::Human)
            out.emplace_back(file, Field(at, std::string(field) + ".mutantAnimal"),
                             "Human is the plain body, not a gate's serum (expected Rhino, Eagle, Shark or Crab)");
    };
    human(g.injectionOption, "injectionOption");
    // Only a double gate has its second option checked; on a single gate a Human there raises
    // nothing.
    if (isDouble) human(g.secondInjectionOption, "secondInjectionOption");
}

// Tests all four components but reports a colour once, at its first bad one, so a colour with
// three bad values gives one entry.
void Colour(Problems& out, const std::string& file, const std::string& field, engine::Color c) {
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(c[i]) || c[i] < 0.0f || c[i] > 1.0f) {
            out.emplace_back(file, field, "components must lie within 0..1");
            return;
        }
}

// Above 0 and at most `bound`.
void Positive(Problems& out, const std::string& file, const std::string& field, float v, float bound) {
    if (!std::isfinite(v) || v <= 0.0f) out.emplace_back(file, field, "must be above 0, is " + std::to_string(v));
    else if (v > bound) out.emplace_back(file, field, "must be at most " + Shown(bound) + ", is " + Shown(v));
}

// The bound of each positive number of a level.
float BoundOf(const std::string& field) {
    // Any name other than lengthOfThePath gets the multiplier bound, so a new positive field with
    // another limit needs its own case here.
    return field == "lengthOfThePath" ? LevelInfo::lengthOfThePathBound : LevelInfo::multiplierBound;
}

std::string TooMany(size_t size) {
    return "holds " + std::to_string(size) + " items, more than " + std::to_string(LevelInfo::itemsBound);
}

// The Item overloads let the generic loop in RangeProblems make one call for every kind of item;
// the element's type picks the rules.
void Item(Problems& out, const std::string& file, const std::string& at, const LevelObject& o) {
    Time(out, file, at, o.timeOnPath);
}
void Item(Problems& out, const std::string& file, const std::string& at, const ObstacleObject& o) {
    Time(out, file, at, o.timeOnPath);
    // Angles have no range, so 720 passes; only a NaN or an infinity is refused, once per item.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(o.rotation[i])) {
            out.emplace_back(file, Field(at, "rotation"), "must hold finite angles");
            break;
        }
}
// Covers the time alone. Design is called separately by CheckLevel, so RangeProblems does not
// report a double gate in a side lane.
void Item(Problems& out, const std::string& file, const std::string& at, const GateObject& o) {
    Time(out, file, at, o.timeOnPath);
}

// Checks one array field item by item. A missing field, a value that is no array or too long a
// list gives one problem and ends the check; otherwise each item is read in its own try block, so
// a bad one does not hide those after it.
template <class T>
void Array(Problems& out, const DataReader& r, const std::string& name,
           const std::function<void(const T&, const std::string&)>& check) {
    const std::string& file = r.File();
    if (!r.Has(name)) {
        out.emplace_back(file, name, "is missing");
        return;
    }
    // The lookup relies on the Has test above: on a const JSON object, operator[] requires the key
    // to exist.
    const nlohmann::json& list = r.Json()[name];
    if (!list.is_array()) {
        out.emplace_back(file, name, "must be an array");
        return;
    }
    // Past the bound no item is read: the count alone refuses the file.
    if (list.size() > LevelInfo::itemsBound) {
        out.emplace_back(file, name, TooMany(list.size()));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // The index goes into the reader's path, so a problem in the third gate is placed at
        // "gateObjects[2]".
        std::string at = name + "[" + std::to_string(i) + "]";
        try {
            T item = DataReader(list[i], file, at).As<T>();
            check(item, at);
        } catch (const DataError& e) {
            out.push_back(e);
        }
    }
}

// Reads one field and checks it only if the read succeeds; a DataError becomes an entry and the
// caller goes on to the next field. Callers spell out T because it cannot be deduced from a
// lambda.
template <class T>
void Scalar(Problems& out, const DataReader& r, const std::string& name, const std::function<void(const T&)>& check) {
    try {
        check(r.Get<T>(name));
    } catch (const DataError& e) {
        out.push_back(e);
    }
}

} // namespace

std::vector<DataError> LevelCheck::CheckLevel(const nlohmann::json& level, const std::string& file) {
    Problems out;
    // Without an object there are no fields to read, so this one problem stands in place of one
    // for each field.
    if (!level.is_object()) {
        out.emplace_back(file, "", "must be an object of level fields");
        return out;
    }
    DataReader r(level, file);
    // For backgroundEnv the read is the whole check, so the value itself is ignored.
    auto none = [](const auto&) {};
    Scalar<BackgroundEnv>(out, r, "backgroundEnv", none);
    Scalar<std::string>(out, r, "skyboxMat", [&](const std::string& s) {
        if (s.empty()) out.emplace_back(file, "skyboxMat", "must name a sky");
    });
    Scalar<engine::Color>(out, r, "fogColor", [&](const engine::Color& c) { Colour(out, file, "fogColor", c); });
    Scalar<engine::Color>(out, r, "envMatColor", [&](const engine::Color& c) { Colour(out, file, "envMatColor", c); });
    for (const char* name : {"enemyMutantSpeedMultiplier", "enemyMutantPowerMultiplier", "lengthOfThePath"})
        Scalar<float>(out, r, name, [&](const float& v) { Positive(out, file, name, v, BoundOf(name)); });
    Array<GateObject>(out, r, "gateObjects", [&](const GateObject& g, const std::string& at) {
        Item(out, file, at, g);
        Design(out, file, at, g);
    });
    Array<LevelObject>(out, r, "healPickupObjects",
                       [&](const LevelObject& o, const std::string& at) { Item(out, file, at, o); });
    Array<ObstacleObject>(out, r, "obstacleObjects",
                          [&](const ObstacleObject& o, const std::string& at) { Item(out, file, at, o); });
    return out;
}

// Takes a level already read and returns its wrapping times in a list of their own, so a caller
// can tell them from the problems that CheckLevel finds.
std::vector<DataError> LevelCheck::Warnings(const LevelInfo& level, const std::string& file) {
    Problems out;
    auto each = [&](const auto& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            TimeWraps(out, file, name + "[" + std::to_string(i) + "]", list[i].timeOnPath);
    };
    each(level.gateObjects, "gateObjects");
    each(level.healPickupObjects, "healPickupObjects");
    each(level.obstacleObjects, "obstacleObjects");
    return out;
}

std::vector<DataError> LevelCheck::CheckGameInfo(const nlohmann::json& info, const std::string& file) {
    Problems out;
    if (!info.is_object()) {
        out.emplace_back(file, "", "must be an object with maxLevel");
        return out;
    }
    Scalar<std::int32_t>(out, DataReader(info, file), "maxLevel", [&](const std::int32_t& m) {
        // The number goes into a temporary GameInfo so that the file and a built GameInfo obey the
        // same range rule: 0 and 1001 are refused, 1 and 1000 pass.
        GameInfo read;
        read.maxLevel = m;
        auto found = RangeProblems(read, file);
        out.insert(out.end(), found.begin(), found.end());
    });
    return out;
}

std::vector<DataError> LevelCheck::RangeProblems(const GameInfo& info, const std::string& file) {
    Problems out;
    if (info.maxLevel < 1)
        out.emplace_back(file, "maxLevel", "must be at least 1, is " + std::to_string(info.maxLevel));
    else if (info.maxLevel > GameInfo::maxLevelBound)
        out.emplace_back(file, "maxLevel",
                         "must be at most " + std::to_string(GameInfo::maxLevelBound) + ", is " +
                             std::to_string(info.maxLevel));
    return out;
}

// Applies the value rules to a built LevelInfo, where missing fields and wrong types can no longer
// show.
std::vector<DataError> LevelCheck::RangeProblems(const LevelInfo& level, const std::string& file) {
    Problems out;
    if (level.skyboxMat.empty()) out.emplace_back(file, "skyboxMat", "must name a sky");
    Colour(out, file, "fogColor", level.fogColor);
    Colour(out, file, "envMatColor", level.envMatColor);
    // The braces form a list only while all the pairs have one type, so a value added here must be
    // a float too.
    for (const auto& [name, v] : {std::pair{"enemyMutantSpeedMultiplier", level.enemyMutantSpeedMultiplier},
                                  std::pair{"enemyMutantPowerMultiplier", level.enemyMutantPowerMultiplier},
                                  std::pair{"lengthOfThePath", level.lengthOfThePath}})
        Positive(out, file, name, v, BoundOf(name));
    auto each = [&](const auto& list, const std::string& name) {
        // Unlike Array, this goes on to check the items of a list that is too long, so one list
        // can give the count problem and item problems together.
        if (list.size() > LevelInfo::itemsBound) out.emplace_back(file, name, TooMany(list.size()));
        for (size_t i = 0; i < list.size(); ++i) Item(out, file, name + "[" + std::to_string(i) + "]", list[i]);
    };
    each(level.gateObjects, "gateObjects");
    each(level.healPickupObjects, "healPickupObjects");
    each(level.obstacleObjects, "obstacleObjects");
    return out;
}
