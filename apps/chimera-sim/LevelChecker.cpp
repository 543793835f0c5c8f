#include "apps/chimera-sim/LevelChecker.h"

#include <exception>

#include "engine/core/Core.h"
#include "game/levels/InjectionOption.h"
#include "game/levels/LevelCheck.h"
#include "game/run/Gate.h"

using engine::DataError;

std::vector<std::string> LevelChecker::Check(const std::filesystem::path& root, int& levelsChecked) {
    std::vector<std::string> problems;
    auto add = [&](const std::vector<DataError>& found) {
        for (const DataError& e : found) problems.push_back(e.what());
    };

    engine::EngineOptions options;
    options.store = std::make_unique<engine::MemoryStoreBackend>();
    options.resourcesRoot = root;
    engine::Engine engine(std::move(options));
    engine::LogCapture quiet;

    int maxLevel = 0;
    try {
        nlohmann::json info = engine::Resources::LoadJson("Game Info");
        auto found = LevelCheck::CheckGameInfo(info, engine::Resources::FileOf("Game Info", ".json").string());
        add(found);
        if (found.empty()) maxLevel = info["maxLevel"].get<int>();
    } catch (const DataError& e) {
        problems.push_back(e.what());
    }

    levelsChecked = 0;
    for (int n = 1; n <= maxLevel; ++n) {
        std::string path = "Levels/" + std::to_string(n);
        try {
            add(LevelCheck::CheckLevel(engine::Resources::LoadJson(path),
                                       engine::Resources::FileOf(path, ".json").string()));
        } catch (const DataError& e) {
            problems.push_back(e.what());
        }
        ++levelsChecked;
    }

    // The pictures that dressing loads: the animal sheet, and one per animal and part.
    try {
        auto sheet = engine::Resources::LoadAllSprites(Gate::headIconsPath);
        if (sheet.size() < 4)
            problems.push_back(
                engine::Resources::FileOf(std::string(Gate::headIconsPath) + ".sprites", ".json").string() +
                ": sprites: must hold the four animals Rhino, Eagle, Shark, Crab, holds " +
                std::to_string(sheet.size()));
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    for (const auto& [animalName, animal] : engine::EnumNames<MutantAnimals>::values)
        for (const auto& [partName, part] : engine::EnumNames<Parts>::values) {
            try {
                engine::Resources::LoadSprite(Gate::SpritePath(InjectionOption(part, animal)));
            } catch (const std::exception& e) {
                problems.push_back(e.what());
            }
        }
    return problems;
}
