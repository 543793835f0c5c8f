/*
 * Turns each report into one line at the end of a log, opening the file anew for each call and
 * going silent after the first failure it notices.
 */
#include "game/publisher/FileAnalyticsClient.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

std::filesystem::path FileAnalyticsClient::DefaultPath() {
    std::filesystem::path base;
    // An empty variable counts as unset. HOME=/home/u alone gives
    // /home/u/.local/share/chimera/analytics.log; with neither, the system's temporary folder is
    // the base.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else base = std::filesystem::temp_directory_path();
    return base / "chimera" / "analytics.log";
}

void FileAnalyticsClient::Append(const std::string& event) {
    if (_broken) return;
    std::error_code ec;
    // A failure here is left to show as a stream that does not open.
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::ofstream out(_file, std::ios::app);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    if (out) out << ms.count() << ' ' << event << '\n';
    if (!out) {
        _broken = true;
        engine::Log::Write("analytics: cannot write " + _file.string() + "; reports are dropped");
    }
}
