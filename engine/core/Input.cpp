/*
 * Latches queued pointer and key events into one frame's state and serves it to game code. The
 * static calls read the current engine, so one must exist, and their answers hold until the next
 * BeginFrame.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

// Replays events in arrival order, ignoring a Down while held and an Up while not. A Down and Up
// queued together leave pressed and released true but held false.
void InputState::BeginFrame() {
    pressed = false;
    released = false;
    for (const PointerEvent& e : _queue) {
        position = e.position;
        if (e.kind == PointerEvent::Kind::Down && !held) {
            held = true;
            pressed = true;
        } else if (e.kind == PointerEvent::Kind::Up && held) {
            held = false;
            released = true;
        }
    }
    _queue.clear();
    keysDown = std::move(_keyQueue);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    _keyQueue.clear();
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Engine::Current().input.pressed; }
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Current().input.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Engine::Current().input.released; }
Vector3 Input::MousePosition() {
    Vector2 p = Engine::Current().input.position;
    return {p.x, p.y, 0.0f};
}

bool Input::GetKeyDown(const std::string& name) {
    const auto& keys = Engine::Current().input.keysDown;
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

int Screen::Width() { return Engine::Current().screenWidth; }
int Screen::Height() { return Engine::Current().screenHeight; }
void Screen::SetSize(int width, int height) {
    Engine::Current().screenWidth = width;
    Engine::Current().screenHeight = height;
}

} // namespace engine
