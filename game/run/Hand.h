#pragma once
// A thrower made of its own scene node instead of a blended mesh: it dips when the mutant lands and
// lifts and rolls to fling it. The rig's thrower slots take beds; a hand is the same motion kept
// ready for a rig built with hands.
#include <functional>

#include "engine/core/Component.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class Transform;
}

class Hand : public engine::Component {
public:
    /// Landing point, as a bed's.
    engine::Transform* myTarget = nullptr;
    /// Local Y dip on landing.
    float placedYOffset = -0.25f;
    /// Ease of the dip.
    EaseSelection placedEase{engine::Ease::InOutSine};
    /// Seconds T of a throw.
    float throwTweenDuration = 0.25f;
    /// Degrees of roll added to the local Z angle during a throw.
    float throwZRot = 15.0f;
    /// Local Y lift during a throw.
    float throwYOffset = 0.0f;
    /// Ease of the lift and the roll.
    EaseSelection throwEase{engine::Ease::InOutQuad};
    /// When the throw fires its callback, as a fraction 0..1 of the roll's whole length.
    float whenToFireThrowedCallback = 0.35f;

    /// Dips by placedYOffset and is back after `duration` seconds.
    void Placed(float duration);
    /// Lifts and rolls over T/2 and back by T; `callbackAtThrowed` fires once,
    /// whenToFireThrowedCallback x T after the call.
    void Throw(std::function<void()> callbackAtThrowed);
};
