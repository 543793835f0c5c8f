/*
 * Builds one view per update from a follow target, an aim target and noise. The follow stage moves
 * the node first, the aim then turns it from the new place, and the shake is added last to the
 * stored view alone. The next update starts from the node's pose, so damping works on the unshaken
 * view. Enabling signs the camera in with the rig and makes its first update snap.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraRigModule.h"
#include "engine/camera/FollowOffset.h"
#include "engine/camera/NoiseChannel.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Transform* VirtualCamera::Follow() const { return _follow ? &_follow->transform() : nullptr; }
void VirtualCamera::SetFollow(Transform* target) { _follow = target ? &target->gameObject() : nullptr; }
Transform* VirtualCamera::LookAt() const { return _lookAt ? &_lookAt->transform() : nullptr; }
void VirtualCamera::SetLookAt(Transform* target) { _lookAt = target ? &target->gameObject() : nullptr; }

FollowOffset* VirtualCamera::GetFollowOffset() const { return GetComponent<FollowOffset>(); }
NoiseChannel* VirtualCamera::GetNoise() const { return GetComponent<NoiseChannel>(); }

void VirtualCamera::UpdateCamera(float deltaTime, std::uint64_t stamp) {
    // Stamp 0 never counts as a repeat, so an unstamped call always runs.
    if (stamp != 0 && stamp == _stamp) return;
    _stamp = stamp;
    Transform& node = transform();
    bool snap = !_previousValid;

    Vector3 position = node.Position();
    FollowOffset* body = GetFollowOffset();
    if (Transform* follow = Follow(); follow && body && body->Enabled()) {
        position = body->Step(position, *follow, deltaTime, snap);
        node.SetPosition(position);
    }
    Quaternion rotation = node.Rotation();
    if (Transform* target = LookAt()) {
        Vector3 toTarget = target->Position() - position;
        // A target at the camera's own position gives no direction to face, so the old rotation
        // stays.
        if (glm::length(toTarget) > 1e-5f) {
            Quaternion aim = LookRotation(toTarget);
            // A share of 1 takes the slerp all the way to the aim, which is how a snap skips the
            // damping.
            float share = snap ? 1.0f : DampingShare(lookAtDamping, deltaTime);
            rotation = glm::normalize(glm::slerp(rotation, aim, share));
            node.SetRotation(rotation);
        }
    }
    // The shake sits on top of the view and never moves the node, so it cannot build up.
    if (NoiseChannel* noise = GetNoise(); noise && noise->Enabled()) {
        noise->Advance(deltaTime);
        Vector3 shakePosition, shakeRotation;
        noise->Offsets(shakePosition, shakeRotation);
        // Uses the rotation before its own shake, so the offset runs along the unshaken view's
        // axes; swapping this with the next line would change the result.
        position += rotation * shakePosition;
        rotation = rotation * EulerToQuaternion(shakeRotation);
    }
    _state = {position, rotation, fieldOfView};
    _hasState = true;
    _previousValid = true;
}

CameraState VirtualCamera::State() const {
    if (_hasState) return _state;
    return {transform().Position(), transform().Rotation(), fieldOfView};
}

bool VirtualCamera::IsLive() const {
    CameraRigModule* rig = CameraRigModule::Find();
    return rig && rig->IsLive(*this);
}

void VirtualCamera::OnEnable() {
    CameraRigModule& rig = CameraRigModule::Current();
    // Taken before signing in, so the rig gets a camera that already carries its new order.
    _enableOrder = rig.NextEnableOrder();
    _previousValid = false;
    rig.Add(this);
}

void VirtualCamera::OnDisable() {
    if (CameraRigModule* rig = CameraRigModule::Find()) rig->Remove(this);
}

} // namespace engine
