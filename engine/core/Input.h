#pragma once
// Pointer input: button 0 pressed, held and released in this frame, and the pointer position in
// screen pixels (origin bottom-left). Fed by a platform backend or by a script, latched each frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One raw pointer event, as a backend or a script reports it.
struct PointerEvent {
    enum class Kind { Down, Up, Move } kind = Kind::Move;
    Vector2 position{0.0f};
};

/// The pointer state of one engine: events queue up between frames, the frame latches them.
class InputState {
public:
    void Push(PointerEvent e) { _queue.push_back(e); }
    void PointerDown(Vector2 p) { Push({PointerEvent::Kind::Down, p}); }
    void PointerUp(Vector2 p) { Push({PointerEvent::Kind::Up, p}); }
    void PointerMove(Vector2 p) { Push({PointerEvent::Kind::Move, p}); }
    /// A key went down, by its lower-case name ("s", "escape", "space"); shown in the next frame.
    void KeyDown(std::string name) { _keyQueue.push_back(std::move(name)); }
    /// Applies the queued events to this frame's state (step 1 of the frame).
    void BeginFrame();

    bool pressed = false;  // went down during this frame
    bool held = false;     // down at the end of the queued events
    bool released = false; // went up during this frame
    Vector2 position{0.0f};
    std::vector<std::string> keysDown; // went down during this frame

private:
    std::vector<PointerEvent> _queue;
    std::vector<std::string> _keyQueue;
};

/// Static view of the current engine's pointer (only button 0, the touch or left mouse button, exists).
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// The pointer position in screen pixels, z = 0.
    static Vector3 MousePosition();
    /// Whether the key of this lower-case name went down this frame (desktop keyboards only).
    static bool GetKeyDown(const std::string& name);
};

/// The screen (window) size in pixels, set by the platform.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

} // namespace engine
