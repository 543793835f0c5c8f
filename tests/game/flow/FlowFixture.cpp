/*
 * Gives a test its own resources folder and writes into it the level, game info and gate picture
 * files the engine then loads. The constructor makes the folder, points Resources at it and
 * installs a client that records into `calls`; the destructor takes these down again. A test
 * writes its files before LoadGame.
 */
#include "tests/game/flow/FlowFixture.h"

#include <fstream>
#include <unistd.h>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "tests/support/LevelJson.h"

namespace testing_support {

namespace {
int g_serial = 0;
}

FlowFixture::FlowFixture() {
    // The process id keeps test processes running side by side apart, the serial the fixtures
    // within one process.
    root = std::filesystem::temp_directory_path() /
           ("chimera-flow-" + std::to_string(::getpid()) + "-" + std::to_string(++g_serial));
    std::filesystem::create_directories(root / "Levels");
    // The scene stands its backdrops up as it is built: the shipped models serve.
    std::filesystem::create_directory_symlink(engine::DefaultResourcesRoot() / "Models", root / "Models");
    engine::Resources::SetRoot(root);
    Publisher::SetClient(std::make_unique<RecordingClient>(calls));
}

FlowFixture::~FlowFixture() {
    // The engine goes first, while the folder and the recording client still stand.
    engine.reset();
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    // With an error code a failed removal does not throw out of the destructor. remove_all deletes
    // the Models link without following it, so the shipped models stay.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

nlohmann::json FlowFixture::EmptyLevel(float length) { return EmptyLevelJson(length); }

void FlowFixture::WriteText(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
}

void FlowFixture::WriteGameInfo(int maxLevel) {
    WriteText("Game Info.json", nlohmann::json{{"maxLevel", maxLevel}}.dump());
}

void FlowFixture::WriteLevel(int number, const nlohmann::json& level) {
    WriteText("Levels/" + std::to_string(number) + ".json", level.dump(2));
}

void FlowFixture::WriteGateSprites() {
    std::filesystem::create_directories(root / "GateSprites");
    // Each sprite a different grey, so a test can tell which one it got.
    auto image = [](int width, int shade) {
        std::vector<std::uint8_t> px(static_cast<size_t>(width * 8 * 4), static_cast<std::uint8_t>(shade));
        return engine::Image(width, 8, std::move(px));
    };
    image(32, 200).SavePng(root / "GateSprites/Head_Icons.png");
    nlohmann::json sheet = {{"pixelsPerUnit", 8}, {"sprites", nlohmann::json::array()}};
    // Four 8-pixel sprites fill the 32-pixel sheet: head0 starts at x 0, head3 at x 24.
    for (int i = 0; i < 4; ++i)
        sheet["sprites"].push_back({{"name", "head" + std::to_string(i)}, {"rect", {i * 8, 0, 8, 8}}});
    WriteText("GateSprites/Head_Icons.sprites.json", sheet.dump());
    for (const char* animal : {"Rhino", "Eagle", "Shark", "Crab", "Human"})
        for (const char* part : {"Arms", "Head", "Legs"})
            image(8, 100).SavePng(root / "GateSprites" / (std::string(animal) + "_" + part + ".png"));
}

void FlowFixture::LoadGame() {
    // -1 marks a scene not yet registered; later loads reuse the index.
    if (_gameScene < 0) _gameScene = content::RegisterGameScene();
    engine->LoadSceneNow(_gameScene);
}

} // namespace testing_support
