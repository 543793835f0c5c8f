/*
 * Picks the virtual camera the main camera shows and blends between views when the pick changes. A
 * full update keeps one order: ChooseActive settles the live camera and starts or drops a blend,
 * UpdateCameras moves the cameras involved, AdvanceBlend runs the blend clock, and Write mixes the
 * states onto this node and its Camera. PhysicsStep and LateStep share that work out according to
 * the two timing settings, while ManualUpdate does it in one call. The last written view stays in
 * _output, where a blend that interrupts another starts.
 */
#include "engine/camera/CameraRigDriver.h"

#include <algorithm>

#include "engine/camera/CameraRigModule.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

float CameraRigDriver::BlendFraction() const {
    if (!_blending) return 0.0f;
    // A zero length counts as finished, which also avoids dividing by it; 0.5 s into a 2 s blend
    // gives 0.25.
    return _blendTime > 0.0f ? std::min(1.0f, _blendElapsed / _blendTime) : 1.0f;
}

bool CameraRigDriver::IsLive(const VirtualCamera& camera) const {
    return _active.Get() == &camera || BlendingFrom() == &camera;
}

void CameraRigDriver::OnEnable() {
    // With no active camera, the next ChooseActive sees no current one and takes its cut branch,
    // whatever defaultBlend says.
    _active.Reset();
    _from.Reset();
    _blending = false;
    CameraRigModule::Current().Add(this);
}

void CameraRigDriver::OnDisable() {
    // Find rather than Current, so that signing out never adds a rig module or needs a current
    // engine.
    if (CameraRigModule* rig = CameraRigModule::Find()) rig->Remove(this);
    _blending = false;
}

void CameraRigDriver::ChooseActive() {
    CameraRigModule* rig = CameraRigModule::Find();
    VirtualCamera* next = rig ? rig->HighestPriority() : nullptr;
    VirtualCamera* current = _active.Get();
    if (next == current) return;
    if (!next) {
        _active.Reset(); // nothing to show: the main camera stays where it is
        _from.Reset();
        _blending = false;
        return;
    }
    // Read before the fields below change, since IsLive depends on them; going back to the camera
    // being blended from counts as live.
    bool nextWasLive = IsLive(*next);
    if (current && defaultBlend.time > 0.0f) {
        if (_blending) {
            // Cut short, the new blend starts from the view as it stands.
            _from.Reset();
            _fromState = _output;
        } else {
            _from = current;
            _fromState = current->State();
        }
        _blending = true;
        _blendElapsed = 0.0f;
        // Time and ease are copied, so editing defaultBlend does not alter a blend under way.
        _blendTime = defaultBlend.time;
        _blendEase = defaultBlend.ease;
    } else {
        _from.Reset();
        _blending = false;
    }
    // A camera coming in starts at its offset and aim; one that stayed live keeps its damping.
    if (!nextWasLive) next->InvalidatePreviousState();
    _active = next;
}

void CameraRigDriver::UpdateCameras(float deltaTime, Which which, std::uint64_t stamp) {
    CameraRigModule* rig = CameraRigModule::Find();
    for (VirtualCamera* c : {_active.Get(), BlendingFrom()}) {
        // A camera switched off mid-blend holds its last view.
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (which != Which::All && rig) {
            bool physics = rig->ClockOf(*c) == CameraRigModule::TargetClock::PhysicsStep;
            // Leaves the camera to the other pass when its clock does not match this one; without
            // a rig every camera is updated.
            if (physics != (which == Which::PhysicsTargets)) continue;
        }
        c->UpdateCamera(deltaTime, stamp);
    }
}

void CameraRigDriver::AdvanceBlend(float deltaTime) {
    if (!_blending) return;
    _blendElapsed += deltaTime;
    // Checked before Write, so the last step of a blend writes the new camera's own state and not
    // a mix.
    if (_blendElapsed >= _blendTime) {
        _blending = false;
        _from.Reset();
    }
}

void CameraRigDriver::Write() {
    VirtualCamera* active = _active.Get();
    if (!active) return;
    CameraState to = active->State();
    if (_blending) {
        // Kept up to date, so a camera destroyed mid-blend leaves its last view to blend from.
        if (VirtualCamera* from = _from.Get(); from && from->IsActiveAndEnabled()) _fromState = from->State();
        // The ease shapes the linear fraction; CameraState::Lerp clamps the result, so an ease
        // that overshoots is held at the end views.
        float t = EvaluateEase(_blendEase, BlendFraction());
        _output = CameraState::Lerp(_fromState, to, t);
    } else {
        _output = to;
    }
    transform().SetPositionAndRotation(_output.position, _output.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = _output.fieldOfView;
}

void CameraRigDriver::PhysicsStep(float fixedDeltaTime) {
    CameraRigModule* rig = CameraRigModule::Find();
    std::uint64_t stamp = rig ? rig->StepStamp() : 0;
    bool blendHere = blendUpdateMethod == BlendUpdateMethod::FixedUpdate;
    switch (updateMethod) {
    case UpdateMethod::FixedUpdate:
        ChooseActive();
        UpdateCameras(fixedDeltaTime, Which::All, stamp);
        if (blendHere) AdvanceBlend(fixedDeltaTime);
        Write();
        break;
    case UpdateMethod::SmartUpdate:
        ChooseActive();
        UpdateCameras(fixedDeltaTime, Which::PhysicsTargets, stamp);
        // No Write here: in this mode LateStep writes the view once a frame, after the per-frame
        // cameras have moved too.
        if (blendHere) AdvanceBlend(fixedDeltaTime);
        break;
    case UpdateMethod::LateUpdate:
        if (blendHere) AdvanceBlend(fixedDeltaTime);
        break;
    case UpdateMethod::ManualUpdate:
        break;
    }
}

void CameraRigDriver::LateStep(float deltaTime) {
    CameraRigModule* rig = CameraRigModule::Find();
    std::uint64_t stamp = rig ? rig->StepStamp() : 0;
    bool blendHere = blendUpdateMethod == BlendUpdateMethod::LateUpdate;
    switch (updateMethod) {
    case UpdateMethod::FixedUpdate:
        // The view was written in the physics steps; only a per-frame blend clock moves it here.
        if (blendHere && _blending) {
            AdvanceBlend(deltaTime);
            Write();
        }
        break;
    case UpdateMethod::LateUpdate:
    case UpdateMethod::SmartUpdate:
        ChooseActive();
        UpdateCameras(deltaTime, updateMethod == UpdateMethod::LateUpdate ? Which::All : Which::FrameTargets, stamp);
        if (blendHere) AdvanceBlend(deltaTime);
        Write();
        break;
    case UpdateMethod::ManualUpdate:
        break;
    }
}

void CameraRigDriver::ManualUpdate() {
    CameraRigModule* rig = CameraRigModule::Find();
    float deltaTime = Time::DeltaTime();
    ChooseActive();
    // A fresh stamp, because this call lies outside the rig's own steps. The blend clock then runs
    // here whatever blendUpdateMethod says, as the other two steps do nothing in this mode.
    UpdateCameras(deltaTime, Which::All, rig ? rig->NextStamp() : 0);
    AdvanceBlend(deltaTime);
    Write();
}

} // namespace engine
