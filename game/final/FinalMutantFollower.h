#pragma once
// Keeps its node on the enemy's hips every physics step, so that the punch camera can follow a
// flying ragdoll without riding on it.
#include "engine/core/Component.h"

class FinalMutantFollower : public engine::Component {
public:
    /// The enemy's hips.
    engine::Transform* enemyMutantHips = nullptr;

    void FixedUpdate() override;
};
