#pragma once
// Relays the trigger and collision entries of its object to listeners added by code.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
struct Collision;
} // namespace engine

class CollisionMsgReceiver : public engine::Component {
public:
    /// Called in the order added with each collider that enters a trigger volume of this object.
    std::vector<std::function<void(engine::Collider&)>> onTriggerEnter;
    /// Called in the order added with each collision of this object that begins.
    std::vector<std::function<void(const engine::Collision&)>> onCollisionEnter;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
