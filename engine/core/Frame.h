#pragma once
// One frame of the engine, in one place:
//  1. read input; 2. fixed steps (FixedUpdate, physics step and its reports) while game time has
//  gathered, each after the Start of components not started yet (so Start always comes before a
//  component's first fixed step); 3. Start of components not started yet, then Update; 4. frame routines resume;
//  5. tweens and delayed calls advance, then the animators (their events fire there); 6. LateUpdate, the camera rig,
//  rendering;
//  7. deferred destroys, then a pending scene load. Components run in hierarchy order.

namespace engine {

class Engine;

class Frame {
public:
    /// Runs one frame of `realDeltaSeconds` of real time (game time counts at most MaximumDeltaTime).
    static void Run(Engine& engine, float realDeltaSeconds);

private:
    /// Runs Start on every live component that has not started yet.
    static void StartPending(Engine& engine);
};

} // namespace engine
