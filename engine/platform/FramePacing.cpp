/*
 * Paces a loop against a deadline counted from the previous frame, so time spent working shortens
 * the wait.
 */
#include "engine/platform/FramePacing.h"

#include <thread>

namespace engine {

float WaitForNextFrame(std::chrono::steady_clock::time_point& last, int fps) {
    using clock = std::chrono::steady_clock;
    if (fps > 0)
        std::this_thread::sleep_until(
            last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    // Read after the sleep, so dt includes any oversleep.
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    return dt;
}

} // namespace engine
