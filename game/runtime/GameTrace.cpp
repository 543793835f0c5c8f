/*
 * Formats events into lines for a single shared sink and keeps the moment play started, from which
 * the times count. Write stamps an event with Now and passes it to WriteAt, which builds the line.
 */
#include "game/runtime/GameTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"

namespace {

// A local static is built on first use, so a sink can be installed even during static
// initialisation.
GameTrace::Sink& TheSink() {
    static GameTrace::Sink sink;
    return sink;
}

bool started = false;
double startedAt = 0.0;

} // namespace

void GameTrace::Install(Sink sink) { TheSink() = std::move(sink); }
void GameTrace::Uninstall() { TheSink() = nullptr; }
bool GameTrace::Installed() { return static_cast<bool>(TheSink()); }

void GameTrace::Write(std::string_view event, std::string_view details) {
    if (Installed()) WriteAt(Now(), event, details);
}

void GameTrace::WriteAt(double time, std::string_view event, std::string_view details) {
    if (!Installed()) return;
    std::string line = Seconds(time);
    line += ' ';
    line += event;
    if (!details.empty()) {
        line += ' ';
        line += details;
    }
    // A copy, so a sink that uninstalls itself does not pull the call from under its own feet.
    Sink sink = TheSink();
    sink(line);
}

// Without a current engine this leaves play unstarted, and Now keeps returning 0.
void GameTrace::MarkStart() {
    started = engine::Engine::HasCurrent();
    startedAt = started ? engine::Engine::Current().time.time : 0.0;
}

void GameTrace::ClearStart() { started = false; }

bool GameTrace::Started() { return started; }

double GameTrace::Now() {
    if (!started || !engine::Engine::HasCurrent()) return 0.0;
    // The clamp keeps times from going negative if the engine's clock reads less than startedAt.
    return std::max(0.0, engine::Engine::Current().time.time - startedAt);
}

std::string GameTrace::Seconds(double seconds) {
    // For example, -0.0004 becomes 0 and prints "0.000".
    if (std::fabs(seconds) < 0.0005) seconds = 0.0; // no "-0.000"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}
