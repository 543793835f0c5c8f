// Loading the level data: the stored number clamped (never rewritten), names or numbers for
// enumerations, and bad files falling back to a level that loads with a line naming file and field.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelCheck.h"
#include "game/runtime/utils/FileUtils.h"
#include "tests/game/flow/FlowFixture.h"

using namespace engine;
using VornTemplate::Utils::FileUtils;

namespace {

// Three levels on disk, with level N 100 + N long, so a loaded length of 102 means that
// Levels/2.json was read. No "Game Info.json" is written here: the tests hand maxLevel 3 to
// FileUtils themselves, and those that load the whole game write the file or rely on its absence.
class LevelLoadingTest : public testing_support::FlowFixture {
protected:
    void SetUp() override {
        for (int n = 1; n <= 3; ++n) WriteLevel(n, EmptyLevel(100.0f + static_cast<float>(n)));
    }
};

// Within 1..maxLevel + 1 the stored number is clamped and never rewritten; outside it, it is written
// back as the level it plays, with one line.
TEST_F(LevelLoadingTest, StoredNumberIsClampedAndWrittenBackOnlyWhenOutOfRange) {
    // `stored` says whether the key is set at all, `asset` is the level file expected to load, and
    // `kept` the value expected in the store afterwards.
    struct Case {
        bool stored;
        int value, asset, kept;
    };
    // With maxLevel 3 the accepted range is 1..4. A stored 4, which is what winning the last level
    // leaves, plays level 3 and stays 4; 99 also plays level 3 but is rewritten to 4, and -5
    // becomes 1. The absent case must come first, since no later step removes the key again.
    for (Case c : {Case{false, 0, 1, 0}, Case{true, 0, 1, 1}, Case{true, -5, 1, 1}, Case{true, INT32_MIN, 1, 1},
                   Case{true, 1, 1, 1}, Case{true, 2, 2, 2}, Case{true, 3, 3, 3}, Case{true, 4, 3, 4},
                   Case{true, 99, 3, 4}, Case{true, INT32_MAX, 3, 4}}) {
        SCOPED_TRACE(c.stored ? std::to_string(c.value) : "absent");
        log.Clear();
        if (c.stored) Store::SetInt("next_levelSc", c.value);
        LevelInfo level = FileUtils::GetCurrentLevelInfo(3);
        EXPECT_EQ(level.lengthOfThePath, 100.0f + static_cast<float>(c.asset));
        // Reading with no key must not create one.
        EXPECT_EQ(Store::HasKey("next_levelSc"), c.stored);
        if (!c.stored) continue;
        EXPECT_EQ(Store::GetInt("next_levelSc", 0), c.kept);
        // A line is logged exactly when the value is rewritten, so an accepted 4 is clamped to
        // level 3 in silence.
        if (c.kept == c.value) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0], "the stored next_levelSc " + std::to_string(c.value) +
                                          " lies outside 1..4; it is kept as " + std::to_string(c.kept));
        }
    }
}

// From a stored level below 1 the wins count on from level 1, not up from below it.
TEST_F(LevelLoadingTest, AWinFromAStoredLevelBelowOneAdvancesToLevelTwo) {
    WriteText("Game Info.json", R"({"maxLevel": 3})");
    Store::SetInt("next_levelSc", -5);
    LoadGame();
    // No win is played: the number is asked for directly. 2 is one past the level 1 that -5 is
    // kept as; counting on from -5 itself would give -4.
    EXPECT_EQ(GameManager::GetLevelScNumber(), 2);
}

TEST_F(LevelLoadingTest, ReadsEnumerationsByNameOrStoredNumber) {
    auto level = EmptyLevel(50);
    level["backgroundEnv"] = 2;
    // The first gate mixes both forms within one object: gateType 1 reads as Double, animal 2 as
    // Shark and part 0 as Arms. The second gate is Single and carries no secondInjectionOption,
    // which loads; a Double gate without it is a problem, as the last test shows.
    level["gateObjects"] = {{{"timeOnPath", 0.5},
                             {"whereOnPath", "Middle"},
                             {"gateType", 1},
                             {"injectionOption", {{"part", "Legs"}, {"mutantAnimal", 2}}},
                             {"secondInjectionOption", {{"part", 0}, {"mutantAnimal", "Crab"}}}},
                            {{"timeOnPath", 0.6},
                             {"whereOnPath", 0},
                             {"gateType", "Single"},
                             {"injectionOption", {{"part", "Head"}, {"mutantAnimal", "Eagle"}}}}};
    level["obstacleObjects"] = {
        {{"timeOnPath", 0.2}, {"whereOnPath", "Right"}, {"obstacleChoice", 4}, {"rotation", {0, 90, 0}}}};
    WriteLevel(2, level);
    LevelInfo l = FileUtils::GetLevelInfo(2);
    EXPECT_EQ(l.backgroundEnv, BackgroundEnv::City);
    ASSERT_EQ(l.gateObjects.size(), 2u);
    EXPECT_EQ(l.gateObjects[0].gateType, GateType::Double);
    EXPECT_EQ(l.gateObjects[0].injectionOption, InjectionOption(Parts::Legs, MutantAnimals::Shark));
    EXPECT_EQ(l.gateObjects[0].secondInjectionOption, InjectionOption(Parts::Arms, MutantAnimals::Crab));
    EXPECT_EQ(l.gateObjects[1].whereOnPath, WhereOnPath::Left);
    ASSERT_EQ(l.obstacleObjects.size(), 1u);
    EXPECT_EQ(l.obstacleObjects[0].obstacleChoice, ObstacleChoice::Flail);
    EXPECT_EQ(l.obstacleObjects[0].rotation, Vector3(0, 90, 0));
}

TEST_F(LevelLoadingTest, BadLevelFilesFallBackToALevelThatLoads) {
    // `breakIt` spoils Levels/2.json, and `field` is text that the first log line must hold beside
    // the file's name.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* field;
    };
    // The key and value are captured by copy, because the returned function runs in the loop
    // below, long after this call's parameters are gone.
    auto withField = [this](const char* key, nlohmann::json value) {
        return [this, key, value] {
            auto level = EmptyLevel(102);
            level[key] = value;
            WriteLevel(2, level);
        };
    };
    // Apart from the removal, the cases write the whole file anew, so what one case broke does not
    // carry over into the next.
    std::vector<Case> cases = {
        {"missing", [this] { std::filesystem::remove(root / "Levels/2.json"); }, "is missing"},
        {"malformed", [this] { WriteText("Levels/2.json", "{\"backgroundEnv\": "); }, "not valid JSON"},
        {"number beyond a double",
         [this] {
             std::string text = EmptyLevel(102).dump();
             // The number is put in as text because a double cannot hold 1e309 (its limit is about
             // 1.8e308). The dump writes the length as "102.0", five characters, hence the 5. The
             // next case uses 1e300, which a double holds but a float, with a limit of about
             // 3.4e38, does not.
             text.replace(text.find("102.0"), 5, "1e309");
             WriteText("Levels/2.json", text);
         },
         "lengthOfThePath: is not valid JSON: number overflow parsing '1e309'"},
        {"number beyond a float", withField("enemyMutantSpeedMultiplier", 1e300),
         "enemyMutantSpeedMultiplier: is too large a number"},
        {"unknown name", withField("backgroundEnv", "Moon"), "backgroundEnv: unknown value \"Moon\""},
        {"unknown number", withField("backgroundEnv", 7), "backgroundEnv: unknown value 7"},
        {"negative length", withField("lengthOfThePath", -5), "lengthOfThePath: must be above 0"},
        {"zero enemy power", withField("enemyMutantPowerMultiplier", 0), "enemyMutantPowerMultiplier: must be above 0"},
        {"negative enemy speed", withField("enemyMutantSpeedMultiplier", -1),
         "enemyMutantSpeedMultiplier: must be above 0"},
        {"field missing",
         [this] {
             auto level = EmptyLevel(102);
             level.erase("obstacleObjects");
             WriteLevel(2, level);
         },
         "obstacleObjects: is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        c.breakIt();
        Store::SetInt("next_levelSc", 2);
        LevelInfo level = FileUtils::GetCurrentLevelInfo(3);
        // 101 is the length of level 1: with level 2 unreadable, the load falls back to that file.
        EXPECT_EQ(level.lengthOfThePath, 101.0f);
        // An assertion and not an expectation, since the lines below index the first entry.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines()[0].find("Levels/2.json"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.field), std::string::npos) << log.Lines()[0];
        // The fallback serves this load only: the stored number still names level 2, so the
        // player's place is not lost to a bad file.
        EXPECT_EQ(Store::GetInt("next_levelSc", 0), 2);
    }
}

// Every number of a level that sizes or counts something has a bound: at it the level loads and
// passes the check; past it both refuse it, naming the field and the bound, and a list far past it
// is refused on its count alone.
TEST_F(LevelLoadingTest, EveryBoundHoldsAtItAndRefusesPastIt) {
    // The count constructor of the JSON library: an array of n copies of one pickup, so only the
    // list's size or the shared time can be at fault.
    auto pickups = [](size_t n, double time) {
        return nlohmann::json(n, {{"timeOnPath", time}, {"whereOnPath", "Left"}});
    };
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* refusal; // "": loads
    };
    // Bounds are tried at the value and just past it, 1000 and 1000.5 for the length, and the
    // times at both ends, 100 and -100. The 3e38 still fits a float, so it has to be refused by
    // its bound of 10 and not as too large a number.
    const Case cases[] = {
        {"lengthOfThePath", 1000, ""},
        {"lengthOfThePath", 1000.5, "lengthOfThePath: must be at most 1000, is 1000.5"},
        {"lengthOfThePath", 1e7, "lengthOfThePath: must be at most 1000, is 1e+07"},
        {"lengthOfThePath", 1.23e29, "lengthOfThePath: must be at most 1000, is 1.23e+29"},
        {"enemyMutantSpeedMultiplier", 10, ""},
        {"enemyMutantSpeedMultiplier", 10.5, "enemyMutantSpeedMultiplier: must be at most 10, is 10.5"},
        {"enemyMutantPowerMultiplier", 10, ""},
        {"enemyMutantPowerMultiplier", 3e38, "enemyMutantPowerMultiplier: must be at most 10, is 3e+38"},
        {"healPickupObjects", pickups(1, 100), ""},
        {"healPickupObjects", pickups(1, -100), ""},
        {"healPickupObjects", pickups(1, 100.5),
         "healPickupObjects[0].timeOnPath: must lie within -100..100, is 100.5"},
        {"healPickupObjects", pickups(1, -1e30),
         "healPickupObjects[0].timeOnPath: must lie within -100..100, is -1e+30"},
        {"healPickupObjects", pickups(1000, 0.5), ""},
        {"healPickupObjects", pickups(1001, 0.5), "healPickupObjects: holds 1001 items, more than 1000"},
        {"healPickupObjects", pickups(50000, 0.5), "healPickupObjects: holds 50000 items, more than 1000"},
    };
    for (const Case& c : cases) {
        // The value is cut to 60 characters, as a list of 50000 pickups would otherwise flood the
        // trace.
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump().substr(0, 60));
        auto level = EmptyLevel(102);
        level[c.field] = c.value;
        WriteLevel(2, level);
        std::vector<std::string> checked;
        // The check works on the JSON in memory and returns its findings as a list, where the
        // loader reads the file and throws the first. Both run on the same level, so their
        // verdicts can be compared.
        for (const auto& e : LevelCheck::CheckLevel(level, "L.json")) checked.push_back(e.what());
        if (*c.refusal == '\0') {
            EXPECT_NO_THROW(FileUtils::GetLevelInfo(2));
            EXPECT_EQ(checked, std::vector<std::string>{});
            continue;
        }
        try {
            FileUtils::GetLevelInfo(2);
            // Reached only when nothing was thrown; it records the failure and the loop goes on to
            // the next case.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            // The two messages differ only in their prefix: the loader puts the file's full path,
            // the check the name it was given.
            EXPECT_EQ(e.what(), (root / "Levels/2.json").string() + ": " + c.refusal);
        }
        // The whole list is compared, so an overlong list must give this one problem and no
        // further ones for its items.
        EXPECT_EQ(checked, std::vector<std::string>{std::string("L.json: ") + c.refusal});
    }
}

TEST_F(LevelLoadingTest, ALevelCountPastItsBoundFallsBackAndTheCheckRefusesIt) {
    struct Case {
        int maxLevel;
        const char* refusal; // "": taken
    };
    // 1000 is the last count taken and 1001 the first refused. 2000000000 still fits an int, whose
    // limit is 2147483647, so it is the bound that refuses it and not an overflow.
    for (Case c : {Case{1000, ""}, Case{1001, "maxLevel: must be at most 1000, is 1001"},
                   Case{2000000000, "maxLevel: must be at most 1000, is 2000000000"}}) {
        SCOPED_TRACE(c.maxLevel);
        log.Clear();
        WriteGameInfo(c.maxLevel);
        LoadGame();
        auto checked = LevelCheck::CheckGameInfo({{"maxLevel", c.maxLevel}}, "G.json");
        if (*c.refusal == '\0') {
            EXPECT_EQ(GameManager::maxLevel, c.maxLevel);
            EXPECT_TRUE(checked.empty());
            continue;
        }
        // maxLevel is static and the first case left it at 1000, so finding 20 shows that the
        // fallback was really assigned.
        EXPECT_EQ(GameManager::maxLevel, 20);
        EXPECT_TRUE(log.Contains("Game Info.json: " + std::string(c.refusal) + "; using maxLevel 20"));
        ASSERT_EQ(checked.size(), 1u);
        EXPECT_EQ(checked[0].what(), "G.json: " + std::string(c.refusal));
    }
}

TEST_F(LevelLoadingTest, TimesBeyondTheRoadLoadAsWrittenAndTheCheckWarns) {
    auto level = EmptyLevel(102);
    // One time past the road's end, one before its start, and one exactly at 1.0, which counts as
    // inside and must draw no warning.
    level["healPickupObjects"] = {{{"timeOnPath", 1.25}, {"whereOnPath", "Left"}},
                                  {{"timeOnPath", -0.25}, {"whereOnPath", "Right"}},
                                  {{"timeOnPath", 1.0}, {"whereOnPath", "Middle"}}};
    WriteLevel(2, level);
    Store::SetInt("next_levelSc", 2);
    LevelInfo loaded = FileUtils::GetCurrentLevelInfo(3);
    EXPECT_EQ(loaded.lengthOfThePath, 102.0f);
    ASSERT_EQ(loaded.healPickupObjects.size(), 3u);
    // The loader keeps 1.25 as it stands; no wrapping or clamping is done to the data.
    EXPECT_EQ(loaded.healPickupObjects[0].timeOnPath, 1.25f);
    EXPECT_TRUE(log.Lines().empty());
    // Times outside 0..1 are no problem to CheckLevel as long as they stay within -100..100;
    // Warnings, which takes the loaded level and not the JSON, is what reports them.
    EXPECT_TRUE(LevelCheck::CheckLevel(level, "L.json").empty());
    std::vector<std::string> warnings;
    for (const auto& w : LevelCheck::Warnings(loaded, "L.json")) warnings.push_back(w.what());
    // Wrapping adds or takes off whole laps: 1.25 - 1 is 0.25, and -0.25 + 1 is 0.75.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "L.json: healPickupObjects[0].timeOnPath: lies outside 0..1, is 1.250000; it wraps to 0.250000 as "
                  "the road's path does",
                  "L.json: healPickupObjects[1].timeOnPath: lies outside 0..1, is -0.250000; it wraps to 0.750000 as "
                  "the road's path does"}));
}

TEST_F(LevelLoadingTest, NothingLoadsGivesAnEmptyRoadAndAMissingGameInfoTwentyLevels) {
    // With all three files gone there is no level left to fall back to, so the result has to come
    // from the code and not from a file.
    for (int n = 1; n <= 3; ++n) std::filesystem::remove(root / ("Levels/" + std::to_string(n) + ".json"));
    LevelInfo level = FileUtils::GetCurrentLevelInfo(3);
    // Even the last resort needs a length above 0, the same rule that level files must meet.
    EXPECT_GT(level.lengthOfThePath, 0.0f);
    EXPECT_TRUE(level.gateObjects.empty() && level.healPickupObjects.empty() && level.obstacleObjects.empty());
    EXPECT_TRUE(log.Contains("no level data loads"));

    // No "Game Info": the game still loads, with the default count.
    WriteLevel(1, EmptyLevel(101));
    LoadGame();
    EXPECT_EQ(GameManager::maxLevel, 20);
    EXPECT_TRUE(log.Contains("Game Info.json"));
    // Nothing is stored in this test, so the absent number plays level 1, the one file written
    // back.
    EXPECT_EQ(GameManager::currentLevelInfo.lengthOfThePath, 101.0f);
}

// "Game Info" read as the level files are: a number no double holds falls back to the default count.
TEST_F(LevelLoadingTest, GameInfoWithANumberBeyondADoubleFallsBack) {
    // The second number is 2^64 - 1: it fits an unsigned 64-bit integer but not an int, and a
    // plain narrowing would turn it into -1.
    for (const char* text : {R"({"maxLevel": 1e309})", R"({"maxLevel": 18446744073709551615})"}) {
        SCOPED_TRACE(text);
        log.Clear();
        WriteText("Game Info.json", text);
        LoadGame();
        EXPECT_EQ(GameManager::maxLevel, 20);
        // Only the file and field are matched, as the two numbers may be refused in different
        // words.
        EXPECT_TRUE(log.Contains("Game Info.json: maxLevel: ")) << (log.Lines().empty() ? "" : log.Lines()[0]);
        // The bad count does not stop the load: level 1 is still read from its own file.
        EXPECT_EQ(GameManager::currentLevelInfo.lengthOfThePath, 101.0f);
    }
}

TEST_F(LevelLoadingTest, CheckListsEveryProblemOfAFile) {
    auto level = EmptyLevel(0);
    level["fogColor"] = {1.5, 0, 0, 1};
    // The times -0.1 and 2 lie off the road but within -100..100, so neither appears among the
    // expected problems. The first gate fails for its unknown part, the second for being Double
    // with one option only.
    level["gateObjects"] = {{{"timeOnPath", -0.1},
                             {"whereOnPath", "Left"},
                             {"gateType", "Single"},
                             {"injectionOption", {{"part", "Tail"}, {"mutantAnimal", "Rhino"}}}},
                            {{"timeOnPath", 2},
                             {"whereOnPath", "Left"},
                             {"gateType", "Double"},
                             {"injectionOption", {{"part", "Arms"}, {"mutantAnimal", "Rhino"}}}}};
    level.erase("skyboxMat");
    auto problems = LevelCheck::CheckLevel(level, "L.json");
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(p.what());
    // The order is part of the expectation, and it is the check's own: skyboxMat comes first
    // although it is spoiled last here. Five lines from one call also show that the check goes on
    // after a problem, where loading stops with an exception.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "L.json: skyboxMat: is missing",
            "L.json: fogColor: components must lie within 0..1",
            "L.json: lengthOfThePath: must be above 0, is 0.000000",
            "L.json: gateObjects[0].injectionOption.part: unknown value \"Tail\" (expected one of Arms, Head, Legs)",
            "L.json: gateObjects[1].secondInjectionOption: is missing",
        }));
}

} // namespace
