#pragma once
// A service that plugs into the frame (physics, tweens, animation, camera rig, rendering).
// The frame calls each hook at its place in the order of one frame, modules in the order added.

namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Step 2: one physics step of `fixedDeltaTime` seconds, after every FixedUpdate; reports follow.
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    /// Step 5: tweens and delayed calls advance.
    virtual void Advance(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    /// Step 5, after every module's Advance: the animators advance (their events fire here).
    virtual void Animate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    /// Step 6, after LateUpdate: the camera rig.
    virtual void LateAdvance(float /*deltaTime*/) {}
    /// Step 6, last: draw the frame.
    virtual void Render() {}
    /// A scene load is about to destroy the old scene's objects.
    virtual void SceneUnloading() {}
    /// The old scene is gone; the new one is about to be built.
    virtual void SceneStarting() {}
};

} // namespace engine
