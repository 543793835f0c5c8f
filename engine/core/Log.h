#pragma once
// The log: one line of plain text a call. Lines go to standard error, or to a capture in tests.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    /// Writes one line, exactly as given.
    static void Write(std::string_view line);
};

/// While alive, collects every logged line instead of printing it (captures nest; the newest wins).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    /// Whether some line contains `text`.
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<std::string> _lines;
    LogCapture* _previous;
};

} // namespace engine
