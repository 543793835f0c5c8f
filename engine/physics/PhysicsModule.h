#pragma once
// The physics module: owns the world of the current scene load and steps it in the frame.
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/physics/Physics.h"

namespace engine {

class Engine;
class PhysicsWorld;

/// Steps the world once per fixed step and delivers the reports; makes a fresh world per scene
/// load (objects kept across the load move into it in their order).
class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    /// The engine's physics module, added on first use (programs add it when they start, so that
    /// no first use can happen while the frame walks the modules).
    static PhysicsModule& Of(Engine& engine);

    /// Bodies in the simulation now.
    std::size_t BodyCount() const;

    void PhysicsStep(float fixedDeltaTime) override;
    void SceneStarting() override;

    PhysicsSettings settings;
    PhysicsWorld& World() { return *_world; }

private:
    std::unique_ptr<PhysicsWorld> _world;
};

} // namespace engine
