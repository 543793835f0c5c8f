#pragma once
// The arena's virtual camera rig: the virtual camera on the arena's "Punch Camera" place with its
// follow offset, noise channel and CameraRigManager (the framings before and after the finishing
// punch, the shake's noise "Noise/Punch Shake"), and the rig driver on the main camera, left
// disabled: the arena enables it when the punch is staged, so that the run's camera moves stay the
// camera's own until then.
namespace engine {
class Transform;
class VirtualCamera;
} // namespace engine

namespace content {

class ArenaRig {
public:
    /// The rig's camera's priority: low, so that it never outranks a camera the run may bring.
    static constexpr int priority = 1;

    /// Builds the rig on the "Punch Camera" place of `arena` (as PropLooks::Arena returns it), adds
    /// the disabled driver to `mainCamera`, and has the rig follow `follow` (may be nullptr: the
    /// arena gives it the enemy's hips). Returns the rig's virtual camera.
    static engine::VirtualCamera* Build(engine::Transform* arena, engine::Transform* mainCamera,
                                        engine::Transform* follow);
};

} // namespace content
