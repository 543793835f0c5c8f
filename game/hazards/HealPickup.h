#pragma once
// A heal pickup on the road: touched by the mutant, it puts one cut piece back and is used up; with
// nothing cut it stays for later.
#include <string>

#include "engine/core/Component.h"

class HealPickup : public engine::Component {
public:
    /// The pool whose effect plays where the pickup is used.
    std::string pickedUpVFXPoolerName;
    /// Uniform scale of that effect.
    float pickedUpVFXPlayScaleMultiplier = 0.5f;

    /// Refuses a pickup whose pool the scene lacks, when the level is built.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
