// chimera-sim as a designer runs it: check passes on the shipped data and rejects broken copies
// with a line naming the file and the field; layout prints every level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using SimRun = testing_support::CommandRun;
using testing_support::Temp;

// Runs chimera-sim with the given arguments and keeps its exit code and standard output. Standard
// error is dropped, so what these tests look for in r.out must be printed on standard output; a
// test that needs the error text calls RunCommand itself with ErrorStream::Captured.
SimRun Sim(const std::string& args) {
    return testing_support::RunCommand(std::string(CHIMERA_SIM) + " " + args, testing_support::ErrorStream::Discarded);
}

// Only ever read or copied from here; a test that breaks something works on a copy.
const fs::path kShipped = fs::path(CHIMERA_ASSETS_DIR) / "Resources";

// A fresh copy of the shipped resources in the temp folder, with the fonts beside it as the game
// finds them; returns its Resources folder.
fs::path CopyShipped(const std::string& name) {
    fs::path top = Temp(name);
    // The cases of one test reuse the same name, so the last copy has to go first: fs::copy
    // without an overwrite option fails on a file that already exists.
    fs::remove_all(top);
    // fs::copy makes the target folder itself but not its parents, so the top folder must exist
    // before the two copies.
    fs::create_directories(top);
    fs::copy(kShipped, top / "Resources", fs::copy_options::recursive);
    fs::copy(kShipped.parent_path() / "Fonts", top / "Fonts", fs::copy_options::recursive);
    return top / "Resources";
}

// A missing or malformed file makes parse throw, which fails the test. The stream is closed on
// return, so a caller can write the same file straight after.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(ChimeraSimTest, CheckPassesOnTheShippedData) {
    SimRun r = Sim("check");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ok: Game Info, 20 levels"), std::string::npos) << r.out;
}

// Each case damages one thing in its own copy, runs check on it, and looks for exit code 1 and the
// expected text.
TEST(ChimeraSimTest, CheckRejectsBrokenCopies) {
    // Declared outside the loop so that the folder of the last case can still be removed after it.
    fs::path copy;
    struct Case {
        const char* what;
        // Gets the copy's Resources folder; the fonts lie beside it, so the atlas case reaches
        // them through "..".
        std::function<void(const fs::path&)> breakIt;
        std::string line; // expected in the output
    };
    // Builds a breakIt that reads a JSON file, lets edit change it and writes it back. The path
    // and the edit are captured by value because the returned function runs in the loop below,
    // long after these parameters are gone.
    auto editJson = [](std::string relative, std::function<void(nlohmann::json&)> edit) {
        return [relative, edit](const fs::path& root) {
            nlohmann::json j = ReadJson(root / relative);
            edit(j);
            // The unnamed stream is flushed and closed at the end of this statement, so
            // chimera-sim reads the whole file.
            std::ofstream(root / relative) << j.dump(2);
        };
    };
    // The same for a level by its number: 5 edits Levels/5.json.
    auto editLevel = [](int n, std::function<void(nlohmann::json&)> edit) {
        return [n, edit](const fs::path& root) {
            fs::path file = root / "Levels" / (std::to_string(n) + ".json");
            nlohmann::json j = ReadJson(file);
            edit(j);
            std::ofstream(file) << j.dump(2);
        };
    };
    // The expected text is matched anywhere in the output, so a case may give just the part that
    // matters: the controller's case ends after the field's name and leaves the reason open.
    std::vector<Case> cases = {
        {"missing level", [](const fs::path& root) { fs::remove(root / "Levels/7.json"); },
         "Levels/7.json: the data asset \"Levels/7\" is missing"},
        {"unknown sky", editLevel(5, [](nlohmann::json& j) { j["skyboxMat"] = "Skies/Moon"; }),
         "Levels/5.json: skyboxMat: unknown sky \"Skies/Moon\" (expected one of Skies/ClearDay, Skies/DesertNoon, "
         "Skies/CityDusk)"},
        {"double gate in a side lane",
         editLevel(6, [](nlohmann::json& j) { j["gateObjects"][2]["whereOnPath"] = "Right"; }),
         "Levels/6.json: gateObjects[2].whereOnPath: a double gate stands in the Middle lane"},
        {"Human on a gate",
         editLevel(2, [](nlohmann::json& j) { j["gateObjects"][0]["injectionOption"]["mutantAnimal"] = "Human"; }),
         "Levels/2.json: gateObjects[0].injectionOption.mutantAnimal: Human is the plain body"},
        {"a road the scene's path folds back on", editLevel(1, [](nlohmann::json& j) { j["lengthOfThePath"] = 9.5; }),
         "Levels/1.json: lengthOfThePath: must be at least 10.000, the shortest road the game scene's path holds "
         "without folding back, is 9.500"},
        {"a right-lane blade turned away from the road",
         editLevel(8,
                   [](nlohmann::json& j) {
                       // The braces become the JSON array [0, 0, 0]. Unturned, the blade starts at
                       // x 1.500, which is 0.700 outside the lane at 0.800.
                       j["obstacleObjects"][6]["rotation"] = {0, 0, 0};
                   }),
         "Levels/8.json: obstacleObjects[6].rotation: the Blade in the Right lane spans x 1.500..2.660 and never "
         "reaches its lane at x 0.800"},
        {"no levels", [](const fs::path& root) { std::ofstream(root / "Game Info.json") << R"({"maxLevel": 0})"; },
         "Game Info.json: maxLevel: must be at least 1"},
        {"number beyond a double in a level",
         [](const fs::path& root) {
             // The JSON library cannot write this number: 1e309 is beyond the largest double,
             // about 1.8e308, and an infinite value is dumped as null. So the text is changed
             // after the dump instead.
             fs::path file = root / "Levels/5.json";
             nlohmann::json j = ReadJson(file);
             // A marker to find again in the dumped text; it must occur nowhere before this field,
             // since the first match is the one replaced.
             j["obstacleObjects"][0]["timeOnPath"] = "@";
             std::string text = j.dump(2);
             // The three characters are the marker with its quotes, so 1e309 stands in the file as
             // a bare number and not as a string.
             text.replace(text.find("\"@\""), 3, "1e309");
             std::ofstream(file) << text;
         },
         "Levels/5.json: obstacleObjects[0].timeOnPath: is not valid JSON: number overflow parsing '1e309'"},
        {"number beyond a double in the game data",
         [](const fs::path& root) { std::ofstream(root / "Game Info.json") << R"({"maxLevel": 1e309})"; },
         "Game Info.json: maxLevel: is not valid JSON: number overflow parsing '1e309'"},
        {"level count beyond 32 bits",
         [](const fs::path& root) { std::ofstream(root / "Game Info.json") << R"({"maxLevel": 4294967297})"; },
         "Game Info.json: maxLevel: must be an integer from -2147483648 to 2147483647, is 4294967297"},
        {"missing sprite", [](const fs::path& root) { fs::remove(root / "GateSprites/Crab_Head.png"); },
         "GateSprites/Crab_Head.png"},
        {"corrupt sprite", [](const fs::path& root) { fs::resize_file(root / "GateSprites/Eagle_Arms.png", 60); },
         "GateSprites/Eagle_Arms.png: is not a readable PNG picture (the file ends early)"},
        {"truncated model", [](const fs::path& root) { fs::resize_file(root / "Models/Mutant.glb", 5000); },
         "Models/Mutant.glb: is not a readable glTF 2.0 model"},
        {"a model no level places", [](const fs::path& root) { fs::resize_file(root / "Models/Pyramids.glb", 100); },
         "Models/Pyramids.glb: is not a readable glTF 2.0 model"},
        {"random bytes for a particle's picture",
         [](const fs::path& root) {
             std::ofstream out(root / "Particles/Smoke.png", std::ios::binary | std::ios::trunc);
             // The bytes come from a formula (13, 151, 38, ...), so every run tests the same file.
             // The first is 13 where a PNG begins with 137, so the signature already fails.
             for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
         },
         "Particles/Smoke.png: is not a readable PNG picture"},
        {"a clip the mutant's controller names and its model lacks",
         editJson("Models/Mutant.controller.json",
                  [](nlohmann::json& j) { j["layers"][0]["states"][1]["clip"] = "Arms Left Jab"; }),
         "Models/Mutant.controller.json: layers[0].states[1].clip: "},
        {"the font's atlas missing", [](const fs::path& root) { fs::remove(root / "../Fonts/Lato-Black.font.png"); },
         "Fonts/Lato-Black.font.png"},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so a failure needs the case's name beside it.
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, or the damage of earlier cases would add up and a report
        // could come from the wrong one.
        copy = CopyShipped("check");
        c.breakIt(copy);
        SimRun r = Sim("check --resources " + copy.string());
        // Bad data ends with 1; a refused command line ends with 2, as in LayoutOfAKnownLevel.
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
    // The parent holds both Resources and Fonts, so this removes the whole copy.
    fs::remove_all(copy.parent_path());
}

// A level's model that does not read stops the attempt with its file and reason: no run without it.
TEST(ChimeraSimTest, PlayStopsOnAModelItCannotRead) {
    fs::path copy = CopyShipped("play-model");
    // Cuts the file to its first 5000 bytes, so it begins as a model and then ends too early.
    fs::resize_file(copy / "Models/Mutant.glb", 5000);
    // Not through Sim, which drops standard error: here the reason is expected there. The limit of
    // 2 game seconds keeps the run short should the model be accepted after all.
    SimRun r = testing_support::RunCommand(std::string(CHIMERA_SIM) + " play --level 1 --max-seconds 2 --resources " +
                                               copy.string(),
                                           testing_support::ErrorStream::Captured);
    // Removed before the checks; below, the path serves only as text.
    fs::remove_all(copy.parent_path());
    EXPECT_EQ(r.code, 1);
    // No result line: the attempt must not have been played.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find((copy / "Models/Mutant.glb").string() + ": is not a readable glTF 2.0 model"),
              std::string::npos)
        << r.err;
}

TEST(ChimeraSimTest, CheckWarnsOfTimesThatWrapAndPasses) {
    fs::path copy = CopyShipped("warn");
    fs::path file = copy / "Levels/3.json";
    nlohmann::json j = ReadJson(file);
    // Outside 0..1 by 0.2, so the warning gives 0.200000 as the place it wraps to.
    j["gateObjects"][1]["timeOnPath"] = 1.2;
    std::ofstream(file) << j.dump(2);
    SimRun r = Sim("check --resources " + copy.string());
    fs::remove_all(copy.parent_path());
    // A warning alone leaves the exit code at 0.
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("warning: " + file.string() +
                         ": gateObjects[1].timeOnPath: lies outside 0..1, is 1.200000; it wraps to 0.200000"),
              std::string::npos)
        << r.out;
    // The count is for the whole copy, so this also requires that the shipped data give no
    // warnings of their own.
    EXPECT_NE(r.out.find("20 levels and the gate sprites in " + copy.string() + ", 1 warning(s)"), std::string::npos)
        << r.out;
}

TEST(ChimeraSimTest, LayoutPrintsEveryLevelInPlacementOrder) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        SimRun r = Sim("layout --level " + std::to_string(n));
        // Fatal, since the rest reads the output line by line; it ends the whole test, so later
        // levels go unchecked.
        ASSERT_EQ(r.code, 0);
        nlohmann::json level = ReadJson(kShipped / "Levels" / (std::to_string(n) + ".json"));
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        char expectedLength[32];
        // Three decimals, as layout prints them: a length of 80 gives "length 80.000".
        std::snprintf(expectedLength, sizeof expectedLength, "length %.3f", level["lengthOfThePath"].get<double>());
        EXPECT_EQ(line, expectedLength);
        std::vector<std::string> kinds;
        while (std::getline(lines, line)) kinds.push_back(line.substr(0, line.find(' ')));
        size_t gates = level["gateObjects"].size(), pickups = level["healPickupObjects"].size();
        // Must hold before the loop, which tells what each line should be from its index alone.
        ASSERT_EQ(kinds.size(), gates + pickups + level["obstacleObjects"].size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (i < gates) EXPECT_TRUE(kinds[i] == "gate" || kinds[i] == "double-gate") << kinds[i];
            else if (i < gates + pickups) EXPECT_EQ(kinds[i], "pickup");
            else EXPECT_NE(std::string("saw blade fan axe flail").find(kinds[i]), std::string::npos) << kinds[i];
        }
    }
}

TEST(ChimeraSimTest, LayoutOfAKnownLevel) {
    fs::path root = Temp("layout");
    fs::remove_all(root);
    // Here the temp folder is itself the Resources folder, without the fonts beside it.
    fs::copy(kShipped, root, fs::copy_options::recursive);
    // Replaces level 1 with one small enough to work out by hand: two gates, a pickup and a blade
    // on a road of 80.
    std::ofstream(root / "Levels/1.json") << R"({
      "backgroundEnv": "City", "skyboxMat": "Skies/CityDusk", "fogColor": [0.5, 0.5, 0.6, 1],
      "envMatColor": [1, 1, 1, 1], "enemyMutantSpeedMultiplier": 1, "enemyMutantPowerMultiplier": 1,
      "lengthOfThePath": 80,
      "gateObjects": [
        {"timeOnPath": 0.25, "whereOnPath": "Left", "gateType": "Single",
         "injectionOption": {"part": "Arms", "mutantAnimal": "Rhino"}},
        {"timeOnPath": 0.5, "whereOnPath": "Middle", "gateType": "Double",
         "injectionOption": {"part": "Legs", "mutantAnimal": "Shark"},
         "secondInjectionOption": {"part": "Head", "mutantAnimal": "Crab"}}],
      "healPickupObjects": [{"timeOnPath": 0.75, "whereOnPath": "Middle"}],
      "obstacleObjects": [{"timeOnPath": 0.1, "whereOnPath": "Right", "obstacleChoice": "Blade", "rotation": [0, 0, 0]}]
    })";
    SimRun r = Sim("layout --level 1 --resources " + root.string());
    EXPECT_EQ(r.code, 0);
    // The last number of a line is timeOnPath times the length: 0.25 * 80 = 20, 0.5 * 80 = 40,
    // 0.75 * 80 = 60 and 0.1 * 80 = 8. The blade is nearest the start yet comes last, because the
    // order is by kind and not by distance.
    EXPECT_EQ(r.out, "length 80.000\n"
                     "gate Left -0.800 0.000 20.000 Arms:Rhino\n"
                     "double-gate Middle 0.000 0.000 40.000 Legs:Shark Head:Crab\n"
                     "pickup Middle 0.000 2.200 60.000\n"
                     "blade Right 1.600 1.250 8.000\n");
    // The copied Game Info still has 20 levels, so 21 is refused as a bad argument.
    EXPECT_EQ(Sim("layout --level 21 --resources " + root.string()).code, 2);
    fs::remove_all(root);
}

} // namespace
