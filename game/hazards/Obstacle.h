#pragma once
// The base of every obstacle on the road: what cuts a part off the mutant. Placement only creates
// obstacles; their contact rule and cut effect come with the hazards' behaviour.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Obstacle : public engine::Component {
public:
    /// The pool that supplies the cut effect.
    std::string cutVFXPoolerName = "CutVFXPooler";
    float cutVFXScaleMultiplier = 0.25f;
    /// World rotation of the cut effect, Euler degrees.
    engine::Vector3 cutVFXSpawnRot{-135.0f, -110.0f, -70.0f};

protected:
    bool _collided = false;
};
