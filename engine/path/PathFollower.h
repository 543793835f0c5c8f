#pragma once
// Carries its object along a Bezier path at `speed` world units per second of game time, placing
// and turning it every frame.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/path/BezierPath.h"

namespace engine {

class PathFollower : public Component {
public:
    /// The path to follow (none: the object stays where it is).
    Weak<BezierPath> path;
    /// World units per second of game time along the path; may be 0 or negative.
    float speed = 5.0f;
    /// What happens at the end: stop there, or start again from the beginning.
    BezierPath::EndOfPath endOfPath = BezierPath::EndOfPath::Stop;
    /// World distance along the path travelled so far.
    float distanceTravelled = 0.0f;

    void Start() override;
    void Update() override;
    /// Puts the object at `distanceTravelled` now.
    void Place();
};

} // namespace engine
