/*
 * Advances a travelled distance by speed and frame time, then places and turns the object from the
 * path at that distance.
 */
#include "engine/path/PathFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void PathFollower::Start() { Place(); }

void PathFollower::Update() {
    if (!path) return;
    distanceTravelled += speed * Time::DeltaTime();
    // Only Stop clamps; under Loop the distance runs on past either end and the path wraps it when
    // sampled.
    if (endOfPath == BezierPath::EndOfPath::Stop)
        distanceTravelled = std::clamp(distanceTravelled, 0.0f, path->Length());
    Place();
}

void PathFollower::Place() {
    if (!path) return;
    transform().SetPositionAndRotation(path->GetPointAtDistance(distanceTravelled, endOfPath),
                                       path->GetRotationAtDistance(distanceTravelled, endOfPath));
}

} // namespace engine
