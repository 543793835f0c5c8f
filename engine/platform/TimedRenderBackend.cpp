/*
 * Forwards each Submit to the wrapped backend and keeps its wall time in milliseconds, replacing
 * the previous one.
 */
#include "engine/platform/TimedRenderBackend.h"

#include <chrono>

namespace engine {

void TimedRenderBackend::Submit(const RenderFrame& frame) {
    auto start = std::chrono::steady_clock::now();
    _inner->Submit(frame);
    _lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace engine
