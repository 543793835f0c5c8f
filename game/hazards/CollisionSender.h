#pragma once
// Passes the contacts of a child's own trigger volume up to the obstacle above it, which applies
// its contact rule to them.
#include "engine/core/Component.h"

class Obstacle;

class CollisionSender : public engine::Component {
public:
    /// Finds the Obstacle on its object or the nearest ancestor.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    Obstacle* GetObstacle() const { return _obstacle; }

private:
    Obstacle* _obstacle = nullptr;
};
