#pragma once
// The publisher's analytics service as the game sees it: an initialisation and five reports of
// level progress. Each call returns at once and gives the game nothing back. This base records nothing.
#include <cstdint>

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void Initialise() {}
    virtual void MainMenuLoaded() {}
    virtual void GameplayStarted() {}
    /// `levelCount` is the level number the player sees (1, 2, 3 ...).
    virtual void LevelStarted(std::int32_t /*levelCount*/) {}
    virtual void LevelFailed() {}
    virtual void LevelCompleted() {}
};
