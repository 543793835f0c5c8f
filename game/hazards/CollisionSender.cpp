/*
 * Sits on a child with its own trigger volume, looks up the obstacle once in Awake and from then
 * on forwards the contacts that belong to a mutant.
 */
#include "game/hazards/CollisionSender.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/hazards/Obstacle.h"
#include "game/mutant/Mutant.h"

void CollisionSender::Awake() {
    _obstacle = gameObject().GetComponentInParent<Obstacle>(true);
    if (!_obstacle)
        throw engine::DataError(gameObject().Name(), "CollisionSender._obstacle",
                                "no Obstacle on this object or above it");
}

// Only the mutant test happens here; the enemy and one-cut tests are left to the obstacle.
void CollisionSender::OnTriggerEnter(engine::Collider& other) {
    if (_obstacle && other.gameObject().GetComponentInParent<Mutant>()) _obstacle->OnTriggerEnter(other);
}
