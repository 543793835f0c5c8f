#pragma once
// What every backend's loop shares: its frame and time limits, and waiting for the next frame.
#include <chrono>

namespace engine {

/// Whether a loop that has run `frames` frames over `elapsed` seconds is done; a negative limit is none.
inline bool LoopLimitReached(long maxFrames, double maxSeconds, long frames, double elapsed) {
    return (maxFrames >= 0 && frames >= maxFrames) || (maxSeconds >= 0.0 && elapsed >= maxSeconds);
}

/// Sleeps until 1/fps seconds after `last` (not at all when fps <= 0), then returns the real seconds
/// since `last` and moves `last` to now.
float WaitForNextFrame(std::chrono::steady_clock::time_point& last, int fps);

} // namespace engine
