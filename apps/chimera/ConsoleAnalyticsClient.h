#pragma once
// The browser's analytics client: one line per report on the standard output, which the page shows
// in its console ("analytics: <event> [level count]"); no network.
#include <cstdio>
#include <string>

#include "game/publisher/AnalyticsClient.h"

class ConsoleAnalyticsClient : public AnalyticsClient {
public:
    void Initialise() override { Write("initialise"); }
    void MainMenuLoaded() override { Write("main_menu_loaded"); }
    void GameplayStarted() override { Write("gameplay_started"); }
    void LevelStarted(std::int32_t levelCount) override { Write("level_started " + std::to_string(levelCount)); }
    void LevelFailed() override { Write("level_failed"); }
    void LevelCompleted() override { Write("level_completed"); }

private:
    static void Write(const std::string& event) {
        std::printf("analytics: %s\n", event.c_str());
        std::fflush(stdout);
    }
};
