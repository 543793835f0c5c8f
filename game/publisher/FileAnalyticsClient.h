#pragma once
// The default analytics client: appends one line per call to a local file ("<unix ms> <event>
// [level count]"); no network. A file that cannot be written is logged once and then left alone.
#include <filesystem>
#include <string>

#include "game/publisher/AnalyticsClient.h"

class FileAnalyticsClient : public AnalyticsClient {
public:
    explicit FileAnalyticsClient(std::filesystem::path file) : _file(std::move(file)) {}
    /// "$XDG_DATA_HOME/chimera/analytics.log", or "~/.local/share/chimera/analytics.log".
    static std::filesystem::path DefaultPath();

    void Initialise() override { Append("initialise"); }
    void MainMenuLoaded() override { Append("main_menu_loaded"); }
    void GameplayStarted() override { Append("gameplay_started"); }
    void LevelStarted(std::int32_t levelCount) override { Append("level_started " + std::to_string(levelCount)); }
    void LevelFailed() override { Append("level_failed"); }
    void LevelCompleted() override { Append("level_completed"); }

    const std::filesystem::path& File() const { return _file; }

private:
    void Append(const std::string& event);
    std::filesystem::path _file;
    bool _broken = false;
};
