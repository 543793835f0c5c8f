/*
 * Finds handlers by name in a list kept in registration order, so several may share one name and
 * an event calls each of them in turn.
 */
#include "engine/anim/AnimationEventReceiver.h"

namespace engine {

int AnimationEventReceiver::ReceiveAnimationEvent(const AnimationEvent& event) const {
    int handled = 0;
    for (const auto& [name, handler] : _handlers)
        if (name == event.functionName) {
            handler(event);
            ++handled;
        }
    return handled;
}

bool AnimationEventReceiver::HandlesAnimationEvent(std::string_view functionName) const {
    for (const auto& [name, handler] : _handlers)
        if (name == functionName) return true;
    return false;
}

} // namespace engine
