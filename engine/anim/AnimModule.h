#pragma once
// Advances every enabled animator once a frame, after the tweens and before LateUpdate, in the
// order they were enabled; their events fire there.
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class Animator;
class Engine;

class AnimModule : public EngineModule {
public:
    /// The engine's animation module, added on first use (programs add it when they start, so that
    /// no first use can happen while the frame walks the modules).
    static AnimModule& Of(Engine& engine);

    void Animate(float deltaTime, float unscaledDeltaTime) override;

    /// Adds an animator to those advanced (once; enabling does it), or takes it out.
    void Register(Animator* animator);
    void Unregister(Animator* animator);
    /// Animators enabled now.
    std::size_t AnimatorCount() const { return _animators.size(); }

private:
    std::vector<Animator*> _animators;
    std::vector<Animator*> _walk;
};

} // namespace engine
