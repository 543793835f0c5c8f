#include "engine/anim/AnimModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

AnimModule& AnimModule::Of(Engine& engine) {
    if (auto* m = engine.GetModule<AnimModule>()) return *m;
    return engine.AddModule<AnimModule>();
}

void AnimModule::Animate(float deltaTime, float unscaledDeltaTime) {
    // A copy (its room kept from frame to frame): events may enable and disable animators.
    _walk = _animators;
    for (Animator* a : _walk)
        if (a->_module == this) a->Advance(a->unscaledTime ? unscaledDeltaTime : deltaTime);
}

void AnimModule::Register(Animator* animator) {
    if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end()) _animators.push_back(animator);
}

void AnimModule::Unregister(Animator* animator) { std::erase(_animators, animator); }

} // namespace engine
