#pragma once
// The game's event trace: one line per event a player would notice, "<time> <event> <details>",
// the time in game seconds since play started (3 decimals; 0.000 before). Game code writes events;
// a program that wants them (chimera-sim play --trace) installs a sink, and without one nothing is
// formatted or written. Replays compare traces byte for byte, so the lines hold nothing but the
// game's own state.
#include <functional>
#include <string>
#include <string_view>

class GameTrace {
public:
    /// Receives each finished line, without its line break.
    using Sink = std::function<void(std::string_view line)>;

    /// Sends every later event to `sink` (replacing any earlier one); an empty sink uninstalls.
    static void Install(Sink sink);
    static void Uninstall();
    static bool Installed();

    /// Writes "<Now()> <event>[ <details>]" to the sink, if one is installed.
    static void Write(std::string_view event, std::string_view details = {});
    /// The same, stamped with `time` (game seconds since play started) instead of now.
    static void WriteAt(double time, std::string_view event, std::string_view details = {});

    /// Play starts now (StartGame): later times count from this moment of game time.
    static void MarkStart();
    /// Play has not started (a new scene load): times read 0 until MarkStart.
    static void ClearStart();
    /// Whether play has started since the last ClearStart.
    static bool Started();
    /// Game seconds since MarkStart, 0 before it.
    static double Now();
    /// Seconds with 3 decimals ("12.345"), as every time of the trace and the taps files is written.
    static std::string Seconds(double seconds);
};
