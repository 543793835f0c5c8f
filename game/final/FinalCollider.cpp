/*
 * Passes the entry on to the Final at or above its node, setting _collided first so that further
 * Player colliders are ignored.
 */
#include "game/final/FinalCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/final/Final.h"

void FinalCollider::Awake() { _final = GetComponentInParent<Final>(); }

void FinalCollider::OnTriggerEnter(engine::Collider& other) {
    if (_collided || other.gameObject().Layer() != engine::Layers::NameToLayer("Player")) return;
    _collided = true;
    if (_final) _final->TriggerFight();
}
