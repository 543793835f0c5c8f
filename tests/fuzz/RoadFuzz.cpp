// A level data file laid out in the game scene as the game lays it out: the road's path stretched to
// the level's length, its surface rebuilt, and every gate, pickup and obstacle placed along it. The
// numbers that matter only once the road is built (its length, the times on it) are fuzzed here. The
// input loads as Levels/1 of a scratch resources folder that holds the shipped models and pictures;
// a level that does not load is the DataError naming the file, and is not laid out.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/DataError.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/utils/FileUtils.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

namespace fs = std::filesystem;

// An engine over Resources/ of the scratch folder: every shipped folder linked in but the levels, a
// game data file of one level, and the fonts beside it as the game finds them.
struct Road {
    Road() {
        const fs::path shipped = fs::path(CHIMERA_ASSETS_DIR);
        const fs::path resources = fuzzing::FuzzScratch::Root() / "Resources";
        fs::create_directories(resources / "Levels");
        for (const auto& entry : fs::directory_iterator(shipped / "Resources"))
            if (entry.path().filename() != "Levels" && entry.path().filename() != "Game Info.json")
                fs::create_directory_symlink(entry.path(), resources / entry.path().filename());
        fs::create_directory_symlink(shipped / "Fonts", fuzzing::FuzzScratch::Root() / "Fonts");
        const char gameInfo[] = R"({"maxLevel": 1})";
        fuzzing::FuzzScratch::Write("Resources/Game Info.json", reinterpret_cast<const std::uint8_t*>(gameInfo),
                                    sizeof gameInfo - 1);
        engine::EngineOptions options;
        options.store = std::make_unique<engine::MemoryStoreBackend>();
        options.resourcesRoot = resources;
        engine = std::make_unique<engine::Engine>(std::move(options));
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        scene = content::RegisterGameScene();
    }
    std::unique_ptr<engine::Engine> engine;
    int scene = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Road road;
    fuzzing::FuzzScratch::Write("Resources/Levels/1.json", data, size);
    engine::LogCapture quiet;
    try {
        VornTemplate::Utils::FileUtils::GetLevelInfo(1);
    } catch (const engine::DataError&) {
        return 0;
    }
    engine::Store::SetInt("next_levelSc", 1);
    road.engine->LoadSceneNow(road.scene);
    return 0;
}
