#pragma once
// A call a clip makes at a moment of its timeline, carrying a float and an integer.
#include <string>

namespace engine {

struct AnimationEvent {
    /// Seconds into the clip, 0..its length.
    float time = 0.0f;
    /// The name of the handler it calls on the animated object's components.
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

} // namespace engine
