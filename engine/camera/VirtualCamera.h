#pragma once
// A virtual camera: a view the rig driver can give the main camera. It stands at its follow target
// plus the offset of its FollowOffset stage (damped), or where its own node is; it looks at its look-at
// target, or the way its node faces; its NoiseChannel shakes the view. It moves its own node to the
// view it works out (without the shake), so code that reads where the camera stands sees it.
// The stages are components on the same object, found when the camera updates.
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {

class FollowOffset;
class GameObject;
class NoiseChannel;
class Transform;

class VirtualCamera : public Component {
public:
    /// The live camera is the enabled one with the highest priority (among equals, the one enabled last).
    int priority = 10;
    /// Vertical field of view in degrees (1..179) it gives the main camera.
    float fieldOfView = 60.0f;
    /// Seconds it takes to turn all but 1% of the way onto its look-at target (0: at once).
    float lookAtDamping = 0.0f;

    /// The node it follows (nullptr: none, or destroyed); the offset comes from its FollowOffset.
    Transform* Follow() const;
    void SetFollow(Transform* target);
    /// The node it looks at (nullptr: none; it keeps its node's rotation).
    Transform* LookAt() const;
    void SetLookAt(Transform* target);

    /// Its follow-offset stage and its noise channel: components on its object, or nullptr.
    FollowOffset* GetFollowOffset() const;
    NoiseChannel* GetNoise() const;

    /// Works out its view after `deltaTime` seconds: follow, aim, noise. A nonzero `stamp` names the
    /// step it is updated in; a second update with the same stamp does nothing (two drivers, one step).
    void UpdateCamera(float deltaTime, std::uint64_t stamp = 0);
    /// The view it gives now, shake included (its node's pose until it first updates).
    CameraState State() const;
    /// Whether a rig driver is using it: driving the main camera, or blending from it.
    bool IsLive() const;
    /// Its next update goes straight to its follow offset and aim, with no damping.
    void InvalidatePreviousState() { _previousValid = false; }
    /// Increases with each enabling: among equal priorities the highest wins.
    std::uint64_t EnableOrder() const { return _enableOrder; }

    /// Signs in with the rig (a camera enabled last wins among equal priorities) and out again.
    void OnEnable() override;
    void OnDisable() override;

private:
    Weak<GameObject> _follow, _lookAt;
    CameraState _state;
    bool _hasState = false;
    bool _previousValid = false;
    std::uint64_t _enableOrder = 0;
    std::uint64_t _stamp = 0;
};

} // namespace engine
