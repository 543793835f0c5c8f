// What the designers' check refuses that the game would place as written: a double gate off the
// middle lane, Human on a gate; and what it lets pass: a single gate's unused Human second option.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/LevelCheck.h"
#include "tests/support/LevelJson.h"

using nlohmann::json;

namespace {

// Feeds small levels to LevelCheck and compares what it reports with exact expectations. Gate and
// Level build a level as JSON holding just the gates a case needs, and Lines reduces the problems
// CheckLevel finds to their messages, so a case can state its whole outcome as a list of strings.
// The last test leaves JSON aside and fills a LevelInfo directly, because RangeProblems and
// Warnings accept a gate that CheckLevel refuses.
json Gate(const char* lane, const char* type, const char* animal, const char* secondAnimal = "Eagle") {
    // Both options are written even for a single gate. The default second animal, Eagle, is a
    // valid serum, so a case that names no second animal can only fail on what it sets itself.
    return {{"timeOnPath", 0.5},
            {"whereOnPath", lane},
            {"gateType", type},
            {"injectionOption", {{"part", "Arms"}, {"mutantAnimal", animal}}},
            {"secondInjectionOption", {{"part", "Head"}, {"mutantAnimal", secondAnimal}}}};
}

json Level(json gates) {
    // The cases that expect no lines rely on this base level having no problems of its own.
    json level = testing_support::EmptyLevelJson(60);
    level["gateObjects"] = std::move(gates);
    return level;
}

// Keeps the order in which CheckLevel reports, which the comparisons depend on.
std::vector<std::string> Lines(const json& level) {
    std::vector<std::string> out;
    for (const auto& e : LevelCheck::CheckLevel(level, "L.json")) out.push_back(e.what());
    return out;
}

TEST(LevelCheck, RefusesGatesThatNoDesignerMeans) {
    struct Case {
        const char* what;
        json gate;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"double gate in the left lane",
         Gate("Left", "Double", "Rhino"),
         {"L.json: gateObjects[0].whereOnPath: a double gate stands in the Middle lane (its sides over the side "
          "lanes), is Left"}},
        {"double gate in the right lane",
         Gate("Right", "Double", "Rhino"),
         {"L.json: gateObjects[0].whereOnPath: a double gate stands in the Middle lane (its sides over the side "
          "lanes), is Right"}},
        {"Human on a single gate",
         Gate("Left", "Single", "Human"),
         {"L.json: gateObjects[0].injectionOption.mutantAnimal: Human is the plain body, not a gate's serum "
          "(expected Rhino, Eagle, Shark or Crab)"}},
        {"Human on a double gate's second side",
         Gate("Middle", "Double", "Crab", "Human"),
         {"L.json: gateObjects[0].secondInjectionOption.mutantAnimal: Human is the plain body, not a gate's serum "
          "(expected Rhino, Eagle, Shark or Crab)"}},
        {"Human as a stored number, on both sides of a side-lane double gate",
         [] {
             // The first side becomes the number 4 while the second keeps the name, so one level
             // covers both stored forms. The expected lines run from the lane to the first side to
             // the second.
             json g = Gate("Right", "Double", "Human", "Human");
             g["injectionOption"]["mutantAnimal"] = 4;
             return g;
         }(),
         {"L.json: gateObjects[0].whereOnPath: a double gate stands in the Middle lane (its sides over the side "
          "lanes), is Right",
          "L.json: gateObjects[0].injectionOption.mutantAnimal: Human is the plain body, not a gate's serum "
          "(expected Rhino, Eagle, Shark or Crab)",
          "L.json: gateObjects[0].secondInjectionOption.mutantAnimal: Human is the plain body, not a gate's serum "
          "(expected Rhino, Eagle, Shark or Crab)"}},
        {"a single gate's unused second option", Gate("Right", "Single", "Shark", "Human"), {}},
        {"a double gate in the middle", Gate("Middle", "Double", "Shark", "Crab"), {}},
        {"a single gate in a side lane", Gate("Left", "Single", "Eagle"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gate is wrapped in an array of one, hence index 0 in the messages. Comparing whole
        // vectors also catches an extra, missing or reordered problem.
        EXPECT_EQ(Lines(Level(json::array({c.gate}))), c.expected);
    }
}

TEST(LevelCheck, RefusesEnemyMultipliersThatAreMissingZeroOrNegativeNamingFileAndField) {
    struct Case {
        const char* name;
        json value; // null: the field is left out
    } cases[] = {{"missing", nullptr}, {"zero", 0}, {"negative", -1.5}};
    // Two fields with three bad values each give six levels, and in each the other multiplier
    // keeps its base value, so exactly one problem is due.
    for (const char* field : {"enemyMutantSpeedMultiplier", "enemyMutantPowerMultiplier"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field) + " " + c.name);
            json level = Level(json::array());
            // Null marks the missing case: the key is erased, not stored as a JSON null.
            if (c.value.is_null()) level.erase(field);
            else level[field] = c.value;
            const auto problems = LevelCheck::CheckLevel(level, "L.json");
            // Must stop the test on a wrong count, since the next lines index the first problem.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].file, "L.json");
            EXPECT_EQ(problems[0].field, field);
        }
}

TEST(LevelCheck, LoadingKeepsWhatTheGamePlacesAsWritten) {
    // The game places these as the data says; only the designers' check refuses them.
    LevelInfo level;
    level.skyboxMat = "Skies/ClearDay";
    level.fogColor = level.envMatColor = {1, 1, 1, 1};
    level.enemyMutantSpeedMultiplier = level.enemyMutantPowerMultiplier = 1.0f;
    level.lengthOfThePath = 60.0f;
    GateObject gate;
    gate.whereOnPath = WhereOnPath::Left;
    gate.gateType = GateType::Double;
    // Together with the Left lane above, this gate breaks both of the designers' rules at once.
    gate.injectionOption = InjectionOption(Parts::Arms, MutantAnimals::Human);
    level.gateObjects = {gate};
    EXPECT_TRUE(LevelCheck::RangeProblems(level, "L.json").empty());
    EXPECT_TRUE(LevelCheck::Warnings(level, "L.json").empty());
}

} // namespace
