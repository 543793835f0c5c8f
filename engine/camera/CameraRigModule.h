#pragma once
// The rig's place in the frame: it knows the enabled virtual cameras and rig drivers, runs the drivers
// after each physics step (step 2) and after LateUpdate (step 6, before drawing), and watches the
// cameras' targets to tell whether each moves in physics steps or per frame (the smart timing).
#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class CameraRigDriver;
class GameObject;
class Transform;
class VirtualCamera;

class CameraRigModule : public EngineModule {
public:
    /// When a camera's targets move: in physics steps, or in the frame's updates.
    enum class TargetClock { Frame, PhysicsStep };

    /// The current engine's rig module, added on first use. Programs add it at start-up (after
    /// physics, so that its physics-step work sees the bodies moved), never while a frame runs.
    static CameraRigModule& Current();
    /// The current engine's rig module, or nullptr.
    static CameraRigModule* Find();

    /// After each physics step: notes which targets moved, then runs the drivers' physics-step work.
    void PhysicsStep(float fixedDeltaTime) override;
    /// After LateUpdate: notes which targets moved per frame, then runs the drivers' frame work.
    void LateAdvance(float deltaTime) override;

    /// The enabled virtual cameras, in the order they were enabled.
    const std::vector<VirtualCamera*>& VirtualCameras() const { return _cameras; }
    /// The one the drivers make live: highest priority, among equals the one enabled last; nullptr when none.
    VirtualCamera* HighestPriority() const;
    /// Whether an enabled driver drives `camera` or blends from it.
    bool IsLive(const VirtualCamera& camera) const;
    /// When `camera`'s targets move, as last seen (Frame when it has none, or when any moves per frame).
    TargetClock ClockOf(const VirtualCamera& camera) const;
    /// The number of the rig's current step, shared by every driver in it (see VirtualCamera::UpdateCamera).
    std::uint64_t StepStamp() const { return _stamp; }
    /// A fresh number for an update outside the rig's steps (a manual update).
    std::uint64_t NextStamp() { return ++_stamp; }
    /// A number above every one handed out before: the order virtual cameras were enabled in.
    std::uint64_t NextEnableOrder() { return ++_enableOrders; }

    /// Enabled virtual cameras and drivers sign in and out here (their OnEnable and OnDisable).
    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    void Add(CameraRigDriver* driver);
    void Remove(CameraRigDriver* driver);

private:
    struct Tracked {
        Weak<GameObject> target;
        Vector3 position{0.0f};
        Quaternion rotation = IdentityRotation();
        bool movedInPhysicsStep = false; // since the last frame's end
        bool movedPerFrame = false;      // between the last physics step and the frame's end
        TargetClock clock = TargetClock::Frame;
    };
    Tracked* Track(Transform* target, bool create);
    const Tracked* Find(const Transform* target) const;
    void TrackTargets();
    /// One step of the rig: a new stamp, each target's pose taken and `classify` told whether it moved
    /// since the last step, then `step` of every driver still enabled, over `seconds`.
    void StepRig(void (CameraRigDriver::*step)(float), float seconds, void (*classify)(Tracked& target, bool moved));

    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraRigDriver*> _drivers;
    std::vector<Tracked> _tracked;
    std::uint64_t _stamp = 0;
    std::uint64_t _enableOrders = 0;
};

} // namespace engine
