#pragma once
// Game time (scaled, a frame counting at most MaximumDeltaTime), unscaled time, the fixed step,
// the frame count and the target frame rate. Read through static accessors on the current engine.
#include <cstdint>

namespace engine {

/// The clock state of one engine; the frame advances it.
struct TimeState {
    double time = 0.0;         // game time since start, seconds
    double unscaledTime = 0.0; // real time since start, seconds
    float deltaTime = 0.0f;    // this frame's game delta
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0.0; // game time the fixed steps have reached
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1; // -1: the platform's default pacing
};

/// Static view of the current engine's clocks.
class Time {
public:
    /// Seconds of game time this frame (the fixed step while inside FixedUpdate).
    static float DeltaTime();
    /// Seconds of real time this frame, unaffected by the time scale.
    static float UnscaledDeltaTime();
    /// Game time since the engine started, seconds.
    static float GameTime();
    /// Real time since the engine started, seconds.
    static float UnscaledTime();
    /// Multiplier of game time, >= 0.
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// The physics step in seconds (0.02 by default).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// The most game time one frame may count, seconds.
    static float MaximumDeltaTime();
    /// Frames run since the engine started.
    static std::uint64_t FrameCount();
};

/// The application-wide frame pacing.
class Application {
public:
    /// Frames per second the platform aims for; -1 leaves pacing to the platform.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine
