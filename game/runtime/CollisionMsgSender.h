#pragma once
// The empty counterpart of CollisionMsgReceiver: it hears its object's entries and does nothing.
#include "engine/core/Component.h"

class CollisionMsgSender : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
