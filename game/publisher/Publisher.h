#pragma once
// The boundary to the publisher's services: the game calls these and nothing else of them. Each call
// forwards to the current analytics client, returns at once, and never lets the client's failure
// reach the game.
#include <cstdint>
#include <memory>

#include "game/publisher/AnalyticsClient.h"

class Publisher {
public:
    /// Replaces the client (tests capture calls; tools pass a silent AnalyticsClient). nullptr: the default.
    static void SetClient(std::unique_ptr<AnalyticsClient> client);
    /// The current client; the default writes to FileAnalyticsClient::DefaultPath().
    static AnalyticsClient& Client();

    static void InitialiseAnalytics();
    static void ReportMainMenuLoaded();
    static void ReportGameplayStarted();
    static void ReportLevelStarted(std::int32_t levelCount);
    static void ReportLevelFailed();
    static void ReportLevelCompleted();
};
