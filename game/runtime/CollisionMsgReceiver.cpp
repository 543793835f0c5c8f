#include "game/runtime/CollisionMsgReceiver.h"

void CollisionMsgReceiver::OnTriggerEnter(engine::Collider& other) {
    // A listener may add another while the list runs: walk by index, over the listeners present now.
    const std::size_t count = onTriggerEnter.size();
    for (std::size_t i = 0; i < count; ++i) onTriggerEnter[i](other);
}

void CollisionMsgReceiver::OnCollisionEnter(const engine::Collision& collision) {
    const std::size_t count = onCollisionEnter.size();
    for (std::size_t i = 0; i < count; ++i) onCollisionEnter[i](collision);
}
