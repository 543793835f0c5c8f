#pragma once
// The last line of a trace, the same from both programs, so that a trace of one replays line for line
// in the other: how the attempt ended and the level keys the next load reads
// ("41.250 end success next_level 2 next_levelSc 2").
#include <string_view>

class TraceEnd {
public:
    /// "success" or "fail" once the attempt has ended, else "timeout" (the run stopped first).
    static const char* Result();
    /// Writes the line with `result` to the trace (nothing when none is installed).
    static void Write(std::string_view result);
};
