/*
 * Keeps one process-wide analytics client and sends every report to it through Safely, which turns
 * an exception into a log line. The client is made on first use unless SetClient has put one in
 * before.
 */
#include "game/publisher/Publisher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/publisher/FileAnalyticsClient.h"

namespace {

std::unique_ptr<AnalyticsClient>& Current() {
    static std::unique_ptr<AnalyticsClient> client;
    return client;
}

template <class Call> void Safely(const char* what, Call call) {
    try {
        // Client() is called inside the try, so a failure to build the default client is caught
        // too.
        call(Publisher::Client());
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("analytics: ") + what + " failed: " + e.what());
    } catch (...) {
        engine::Log::Write(std::string("analytics: ") + what + " failed");
    }
}

} // namespace

void Publisher::SetClient(std::unique_ptr<AnalyticsClient> client) { Current() = std::move(client); }

AnalyticsClient& Publisher::Client() {
    auto& c = Current();
    // Also runs after SetClient(nullptr): the next call builds a fresh default. A reference
    // returned earlier dies with the replaced client.
    if (!c) c = std::make_unique<FileAnalyticsClient>(FileAnalyticsClient::DefaultPath());
    return *c;
}

void Publisher::InitialiseAnalytics() {
    Safely("initialise", [](AnalyticsClient& c) { c.Initialise(); });
}
void Publisher::ReportMainMenuLoaded() {
    Safely("main menu loaded", [](AnalyticsClient& c) { c.MainMenuLoaded(); });
}
void Publisher::ReportGameplayStarted() {
    Safely("gameplay started", [](AnalyticsClient& c) { c.GameplayStarted(); });
}
void Publisher::ReportLevelStarted(std::int32_t levelCount) {
    Safely("level started", [levelCount](AnalyticsClient& c) { c.LevelStarted(levelCount); });
}
void Publisher::ReportLevelFailed() {
    Safely("level failed", [](AnalyticsClient& c) { c.LevelFailed(); });
}
void Publisher::ReportLevelCompleted() {
    Safely("level completed", [](AnalyticsClient& c) { c.LevelCompleted(); });
}
