#pragma once
// An engine over a scratch resources folder: small level files written by the test, pictures for the
// gates, the shipped models, and the analytics calls captured.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/publisher/AnalyticsClient.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

/// Keeps every analytics call as a line ("level_started 3").
class RecordingClient : public AnalyticsClient {
public:
    explicit RecordingClient(std::shared_ptr<std::vector<std::string>> calls) : _calls(std::move(calls)) {}
    void Initialise() override { _calls->push_back("initialise"); }
    void MainMenuLoaded() override { _calls->push_back("main_menu_loaded"); }
    void GameplayStarted() override { _calls->push_back("gameplay_started"); }
    void LevelStarted(std::int32_t n) override { _calls->push_back("level_started " + std::to_string(n)); }
    void LevelFailed() override { _calls->push_back("level_failed"); }
    void LevelCompleted() override { _calls->push_back("level_completed"); }

private:
    std::shared_ptr<std::vector<std::string>> _calls;
};

class FlowFixture : public GameFixture {
protected:
    FlowFixture();
    ~FlowFixture() override;

    /// A valid level with nothing on its road and the given length.
    static nlohmann::json EmptyLevel(float length);
    void WriteGameInfo(int maxLevel);
    void WriteLevel(int number, const nlohmann::json& level);
    void WriteText(const std::string& relative, const std::string& text);
    /// Writes the gate pictures: the four-sprite head sheet and every animal-and-part sprite.
    void WriteGateSprites();
    /// Loads the game scene of content/ (registered once).
    void LoadGame();
    /// The scene reload asked for this frame, carried out.
    void StepThroughReload() { Step(); }

    std::filesystem::path root;
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

private:
    int _gameScene = -1;
};

} // namespace testing_support
