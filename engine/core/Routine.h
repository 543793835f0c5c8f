#pragma once
// Frame routines: C++ coroutines owned by a component that wait for the next frame or for seconds.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; } }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, UnscaledSeconds } kind = Kind::NextFrame;
    double until = 0.0;      // time (game or unscaled) at which it may resume
    std::uint64_t frame = 0; // frame count at suspension
};

/// The coroutine type of a frame routine. Move-only; handed to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    /// Takes the coroutine out of this wrapper (the scheduler owns it from then on).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

/// Awaited in a routine: resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Awaited in a routine: resume once this many seconds of game time (or unscaled time) have passed.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
