#pragma once
// An obstacle that swings like a pendulum about the world Z axis (axes, flails): from +toZRot to
// -toZRot and back, holding at each end. With a CollisionMsgReceiver on its object it also cuts
// through the receiver, on every new contact of a mutant, not only the first.
#include <optional>

#include "engine/core/Math.h"
#include "game/hazards/Obstacle.h"
#include "game/runtime/EaseSelection.h"

class SwingingObstacle : public Obstacle {
public:
    /// Swing amplitude, degrees either side of upright.
    float toZRot = 75.0f;
    /// Seconds of the pause before the swinging begins: drawn between x and y, unscaled time.
    engine::Vector2 delayBeforeSwingRange{0.0f, 0.0f};
    /// Seconds of one swing from one side to the other.
    float toZRotDuration = 0.0f;
    /// Ease of each swing (set by the template).
    std::optional<EaseSelection> swingEase;
    /// Seconds of the hold before the first swing; each end holds for twice this.
    float delayBetweenLoops = 0.0f;

    void Start() override;

private:
    void Swing();
};
