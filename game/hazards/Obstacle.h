#pragma once
// The base of every obstacle on the road: decides whether a contact with the player's mutant
// counts, asks the mutant's MutantCutHelper for the cut and shows the obstacle's own cut effect.
// Through its own trigger volumes (and CollisionSender's) an obstacle cuts at most one part a level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/LevelInfo.h"

namespace engine {
class Collider;
}

class Mutant;

class Obstacle : public engine::Component {
public:
    /// The pool that supplies the cut effect.
    std::string cutVFXPoolerName = "CutVFXPooler";
    /// Uniform scale of the cut effect.
    float cutVFXScaleMultiplier = 0.25f;
    /// World rotation of the cut effect, Euler degrees.
    engine::Vector3 cutVFXSpawnRot{-135.0f, -110.0f, -70.0f};
    /// Which kind of obstacle this is, as the game's trace names its cuts (set by the template).
    ObstacleChoice kind = ObstacleChoice::Saw;

    /// Refuses an obstacle that no trigger volume reaches: none on its object, none on a child with a
    /// CollisionSender, no CollisionMsgReceiver.
    void Awake() override;
    /// The contact rule: a collider of a mutant that is not the enemy, while not yet collided.
    void OnTriggerEnter(engine::Collider& other) override;

    /// How near (metres, along the ground) the player's mutant passes for the obstacle's whoosh.
    float passByDistance = 2.5f;
    /// The pulse of a cut, milliseconds.
    int cutVibrationMs = 40;

    /// The whoosh, once, as the player's mutant comes within passByDistance.
    void Update() override;
    /// Set once this obstacle has cut a part through the contact rule.
    bool Collided() const { return _collided; }

protected:
    /// Asks `mutant`'s cut helper to cut the part of `other` at the point of `other` nearest to the
    /// obstacle; on a cut, marks the obstacle collided and plays the cut effect at `other`.
    void CutPlayer(engine::Collider& other, Mutant& mutant);

    bool _collided = false;
    bool _passedBy = false;
};
