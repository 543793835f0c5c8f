/*
 * Sends each line to the newest live capture, or to standard error when there is none.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
}

void Log::Write(std::string_view line) {
    if (g_capture) {
        g_capture->_lines.emplace_back(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogCapture::LogCapture() : _previous(g_capture) { g_capture = this; }
// Puts back the capture that was current at construction, so nested captures must end in reverse
// order.
LogCapture::~LogCapture() { g_capture = _previous; }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : _lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
