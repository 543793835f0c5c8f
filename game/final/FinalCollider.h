#pragma once
// The arena's entry: the first collider on the layer "Player" that enters its trigger volume starts
// the fight, once a level.
#include "engine/core/Component.h"

class Final;

class FinalCollider : public engine::Component {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _collided = false;
    Final* _final = nullptr;
};
