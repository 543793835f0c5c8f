/*
 * Forwards the engine's step and scene events to one PhysicsWorld, which lives as long as the
 * module.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// `settings` is declared before `_world`, so it is ready when the world's constructor reads
// gravity from it.
PhysicsModule::PhysicsModule() : _world(std::make_unique<PhysicsWorld>(settings)) {}

PhysicsModule::~PhysicsModule() = default;

PhysicsModule& PhysicsModule::Of(Engine& engine) {
    if (auto* m = engine.GetModule<PhysicsModule>()) return *m;
    return engine.AddModule<PhysicsModule>();
}

std::size_t PhysicsModule::BodyCount() const { return _world->BodyCount(); }

void PhysicsModule::PhysicsStep(float fixedDeltaTime) { _world->Step(fixedDeltaTime); }

void PhysicsModule::SceneStarting() { _world->Reset(); }

} // namespace engine
