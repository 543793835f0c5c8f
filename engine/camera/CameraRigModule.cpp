/*
 * Holds the enabled virtual cameras and rig drivers and runs the drivers after physics steps and
 * after LateUpdate. Both go through StepRig, which takes a new stamp, compares each target's pose
 * with the one last seen, lets a classifier set the target's clock, and only then calls the
 * drivers, so ClockOf answers from the current step. Cameras and drivers are held as raw pointers
 * and must be removed before they are destroyed.
 */
#include "engine/camera/CameraRigModule.h"

#include <algorithm>

#include "engine/camera/CameraRigDriver.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

CameraRigModule& CameraRigModule::Current() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.GetModule<CameraRigModule>()) return *m;
    return engine.AddModule<CameraRigModule>();
}

CameraRigModule* CameraRigModule::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<CameraRigModule>();
}

VirtualCamera* CameraRigModule::HighestPriority() const {
    VirtualCamera* best = nullptr;
    // With priorities 10, 20, 20 and enable orders 3, 1, 2, the last camera wins: priority decides
    // first, then the later enable.
    for (VirtualCamera* c : _cameras)
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->EnableOrder() > best->EnableOrder()))
            best = c;
    return best;
}

bool CameraRigModule::IsLive(const VirtualCamera& camera) const {
    return std::any_of(_drivers.begin(), _drivers.end(), [&](const CameraRigDriver* d) { return d->IsLive(camera); });
}

const CameraRigModule::Tracked* CameraRigModule::Find(const Transform* target) const {
    for (const Tracked& t : _tracked)
        if (t.target.Get() == &target->gameObject()) return &t;
    return nullptr;
}

CameraRigModule::Tracked* CameraRigModule::Track(Transform* target, bool create) {
    if (!target) return nullptr;
    // The cast is sound because Track is not const, so the entry found belongs to a list it may
    // change.
    if (const Tracked* found = Find(target)) return const_cast<Tracked*>(found);
    if (!create) return nullptr;
    // A new target starts at its present pose, so it does not count as moved in the step that
    // first tracks it. The pointer returned holds only until the list next changes.
    _tracked.push_back(
        {&target->gameObject(), target->Position(), target->Rotation(), false, false, TargetClock::Frame});
    return &_tracked.back();
}

CameraRigModule::TargetClock CameraRigModule::ClockOf(const VirtualCamera& camera) const {
    bool physics = false;
    for (const Transform* target : {camera.Follow(), camera.LookAt()}) {
        if (!target) continue;
        const Tracked* t = Find(target);
        // One target on the frame clock, or not tracked yet, decides for the camera: following a
        // physics body while looking at a per-frame target gives Frame.
        if (!t || t->clock == TargetClock::Frame) return TargetClock::Frame;
        physics = true;
    }
    return physics ? TargetClock::PhysicsStep : TargetClock::Frame;
}

void CameraRigModule::TrackTargets() {
    // Must come first in a step: StepRig dereferences each target without a check. A target that
    // no camera uses any more stays listed until it is destroyed.
    std::erase_if(_tracked, [](const Tracked& t) { return !t.target; });
    for (VirtualCamera* c : _cameras) {
        Track(c->Follow(), true);
        Track(c->LookAt(), true);
    }
}

void CameraRigModule::PhysicsStep(float fixedDeltaTime) {
    StepRig(&CameraRigDriver::PhysicsStep, fixedDeltaTime, [](Tracked& t, bool moved) {
        // Seen moving in a physics step: from this step on, unless it also moves per frame.
        if (!moved) return;
        t.movedInPhysicsStep = true;
        if (!t.movedPerFrame) t.clock = TargetClock::PhysicsStep;
    });
}

void CameraRigModule::LateAdvance(float deltaTime) {
    // Moved since the last physics step: the target moves per frame. Still since then, but moved in
    // a physics step this frame: it moves with physics. Not moved at all: as before.
    StepRig(&CameraRigDriver::LateStep, deltaTime, [](Tracked& t, bool moved) {
        // The pose compared against is that of the last physics step, or of the previous frame's
        // end if none ran. A body moved to x = 1 by that step and still there now gives false, so
        // physics keeps it.
        t.movedPerFrame = moved;
        if (t.movedPerFrame) t.clock = TargetClock::Frame;
        else if (t.movedInPhysicsStep) t.clock = TargetClock::PhysicsStep;
        // Cleared so that the next frame judges by its own physics steps.
        t.movedInPhysicsStep = false;
    });
}

void CameraRigModule::StepRig(void (CameraRigDriver::*step)(float), float seconds, void (*classify)(Tracked&, bool)) {
    ++_stamp;
    TrackTargets();
    for (Tracked& t : _tracked) {
        const Transform& node = t.target->transform();
        Vector3 p = node.Position();
        Quaternion q = node.Rotation();
        classify(t, p != t.position || q != t.rotation);
        t.position = p;
        t.rotation = q;
    }
    // A copy: a driver's work may enable or disable others.
    std::vector<CameraRigDriver*> drivers = _drivers;
    // Looked up again before each call, so a driver removed by an earlier one is skipped; one
    // added meanwhile waits for the next step.
    for (CameraRigDriver* d : drivers)
        if (std::find(_drivers.begin(), _drivers.end(), d) != _drivers.end()) (d->*step)(seconds);
}

void CameraRigModule::Add(VirtualCamera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
}
void CameraRigModule::Remove(VirtualCamera* camera) { std::erase(_cameras, camera); }
void CameraRigModule::Add(CameraRigDriver* driver) {
    if (std::find(_drivers.begin(), _drivers.end(), driver) == _drivers.end()) _drivers.push_back(driver);
}
void CameraRigModule::Remove(CameraRigDriver* driver) { std::erase(_drivers, driver); }

} // namespace engine
