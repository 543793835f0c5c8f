/*
 * Adds the joint to the current engine's physics world when enabled, and removes it when disabled
 * or destroyed if it still has a world.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

CharacterJoint::~CharacterJoint() {
    if (_world) _world->RemoveJoint(*this);
}

bool CharacterJoint::InSimulation() const { return _entry && _entry->constraint; }

void CharacterJoint::OnEnable() { PhysicsModule::Of(Engine::Current()).World().AddJoint(*this); }

void CharacterJoint::OnDisable() {
    if (_world) _world->RemoveJoint(*this);
}

} // namespace engine
