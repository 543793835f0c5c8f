#include "apps/chimera-sim/LevelChecker.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "apps/chimera-sim/FileCheck.h"
#include "apps/chimera-sim/PlacementCheck.h"
#include "content/GameScene.h"
#include "content/SkyMaterials.h"
#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "game/levels/InjectionOption.h"
#include "game/levels/LevelCheck.h"
#include "game/publisher/Publisher.h"
#include "game/run/Gate.h"

using engine::DataError;

namespace {

// The sky the level names must be one the game has; the game would show another and say so.
void CheckSky(const LevelInfo& level, const std::string& file, std::vector<DataError>& out) {
    // The name has to match exactly, case included; on a miss the message lists the known names.
    auto names = content::SkyMaterials::Names();
    if (std::find(names.begin(), names.end(), level.skyboxMat) != names.end()) return;
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    out.emplace_back(file, "skyboxMat", "unknown sky \"" + level.skyboxMat + "\" (expected one of " + known + ")");
}

} // namespace

LevelChecker::Findings LevelChecker::Check(const std::filesystem::path& root) {
    Findings findings;
    auto add = [](std::vector<std::string>& to, const std::vector<DataError>& found) {
        for (const DataError& e : found) to.push_back(e.what());
    };

    engine::EngineOptions options;
    options.store = std::make_unique<engine::MemoryStoreBackend>();
    options.resourcesRoot = root;
    engine::Engine engine(std::move(options));
    engine::LogCapture quiet;
    // The layouts are built in the game scene, which reports to the analytics: nothing of it is kept.
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    int gameScene = content::RegisterGameScene();

    int maxLevel = 0;
    try {
        nlohmann::json info = engine::Resources::LoadJson("Game Info");
        auto found = LevelCheck::CheckGameInfo(info, engine::Resources::FileOf("Game Info", ".json").string());
        add(findings.problems, found);
        if (found.empty()) maxLevel = info["maxLevel"].get<int>();
    } catch (const DataError& e) {
        findings.problems.push_back(e.what());
    }

    // What laying a level out logged: a model the scene could not read, or a node, a shape or a clip it
    // looks up by name and did not find. Each line once, however many levels meet it.
    auto logged = [&, seen = size_t(0)]() mutable {
        for (; seen < quiet.Lines().size(); ++seen) {
            const std::string& line = quiet.Lines()[seen];
            if (std::find(findings.problems.begin(), findings.problems.end(), line) == findings.problems.end())
                findings.problems.push_back(line);
        }
    };
    for (const std::string& p : FileCheck::Problems()) findings.problems.push_back(p);
    quiet.Clear();

    for (int n = 1; n <= maxLevel; ++n) {
        ++findings.levelsChecked;
        std::string path = "Levels/" + std::to_string(n);
        std::string file = engine::Resources::FileOf(path, ".json").string();
        try {
            auto found = LevelCheck::CheckLevel(engine::Resources::LoadJson(path), file);
            add(findings.problems, found);
            if (!found.empty()) continue; // its layout would be another level's
            LevelInfo level = engine::Resources::Load<LevelInfo>(path);
            add(findings.warnings, LevelCheck::Warnings(level, file));
            std::vector<DataError> placement;
            CheckSky(level, file, placement);
            auto laidOut = PlacementCheck::Check(gameScene, n, level, file);
            placement.insert(placement.end(), laidOut.begin(), laidOut.end());
            add(findings.problems, placement);
            logged();
        } catch (const DataError& e) {
            findings.problems.push_back(e.what());
        }
    }

    // The pictures that dressing loads: the animal sheet, and one per animal and part.
    try {
        auto sheet = engine::Resources::LoadAllSprites(Gate::headIconsPath);
        if (sheet.size() < 4)
            findings.problems.push_back(
                engine::Resources::FileOf(std::string(Gate::headIconsPath) + ".sprites", ".json").string() +
                ": sprites: must hold the four animals Rhino, Eagle, Shark, Crab, holds " +
                std::to_string(sheet.size()));
    } catch (const std::exception& e) {
        findings.problems.push_back(e.what());
    }
    for (const auto& [animalName, animal] : engine::EnumNames<MutantAnimals>::values)
        for (const auto& [partName, part] : engine::EnumNames<Parts>::values) {
            try {
                engine::Resources::LoadSprite(Gate::SpritePath(InjectionOption(part, animal)));
            } catch (const std::exception& e) {
                findings.problems.push_back(e.what());
            }
        }
    return findings;
}
