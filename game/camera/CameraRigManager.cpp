/*
 * Static calls reach the scene's manager through Instance, which Awake sets and OnDestroy clears,
 * and then work on the virtual camera's parts through weak handles that Awake caches. Moves and
 * shakes are tweens whose setters look the part up again at each step, so a tween that outlives
 * its component writes nothing. A missing virtual camera is an error at creation, while a missing
 * follow offset, noise channel or table row is one only when it is needed.
 */
#include "game/camera/CameraRigManager.h"

#include <string>

#include "engine/camera/FollowOffset.h"
#include "engine/camera/NoiseChannel.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/extensions/TweenExtensions.h"

using VornTemplate::Extensions::TweenExtensions;

engine::Weak<CameraRigManager> CameraRigManager::Instance;
CameraRigManager::Offsets CameraRigManager::currentOffset = CameraRigManager::Offsets::BeforePunch;

// The follow offset and the noise channel may be null here without an error; Follow and Noise
// check them on use, so a rig that never shakes needs no noise channel.
void CameraRigManager::Awake() {
    Instance = this;
    _virtualCamera = gameObject().GetComponent<engine::VirtualCamera>();
    if (!_virtualCamera)
        throw engine::DataError(gameObject().Name(), "CameraRigManager", "needs a VirtualCamera on its own object");
    _followOffset = _virtualCamera->GetFollowOffset();
    _noise = _virtualCamera->GetNoise();
}

// Sets only the follow offset, at once and without a tween; the node's rotation stays as built. It
// reads the handle cached in Awake and throws when the table has no rows.
void CameraRigManager::Start() { Follow().followOffset = Row(Offsets::BeforePunch).offset; }

void CameraRigManager::OnDestroy() {
    // The check keeps a manager that is destroyed late from clearing the entry of one created
    // after it.
    if (Instance.Get() == this) Instance.Reset();
}

CameraRigManager& CameraRigManager::Manager() {
    CameraRigManager* manager = Instance.Get();
    if (!manager) throw engine::DataError("the scene", "CameraRigManager", "the scene has no camera rig manager");
    return *manager;
}

const CameraRigManager::OffsetRotation& CameraRigManager::Row(Offsets offset) const {
    // A negative value turns into a huge index here, so the single bound check below catches it
    // too.
    auto index = static_cast<std::size_t>(offset);
    if (index >= offsetsRotations.size())
        throw engine::DataError(gameObject().Name(), "CameraRigManager.offsetsRotations",
                                "has no row " + std::to_string(index) + " (one per framing, BeforePunch first)");
    return offsetsRotations[index];
}

engine::FollowOffset& CameraRigManager::Follow() const {
    if (!_followOffset)
        throw engine::DataError(gameObject().Name(), "CameraRigManager",
                                "its virtual camera needs a FollowOffset on the same object");
    return *_followOffset;
}

engine::NoiseChannel& CameraRigManager::Noise() const {
    if (!_noise)
        throw engine::DataError(gameObject().Name(), "CameraRigManager",
                                "its virtual camera needs a NoiseChannel on the same object");
    return *_noise;
}

void CameraRigManager::Shake(float intensity, float duration) {
    CameraRigManager& m = Manager();
    if (m._shaking) return;
    engine::NoiseChannel& noise = m.Noise();
    if (!m.shakeFinishEase)
        throw engine::DataError(m.gameObject().Name(), "CameraRigManager.shakeFinishEase", "is not set");
    // Raised only after the checks above have passed: a throw with the flag already up would leave
    // every later shake ignored.
    m._shaking = true;
    // The earlier profile and gain must be read before the next lines overwrite them, as the
    // sequence hands them back at the end.
    std::shared_ptr<const engine::NoiseProfile> profile = noise.noiseProfile;
    float gain = noise.amplitudeGain;
    noise.amplitudeGain = intensity;
    noise.noiseProfile = m.shakeNoise;

    auto setGain = [channel = m._noise](float g) {
        if (engine::NoiseChannel* n = channel.Get()) n->amplitudeGain = g;
    };
    engine::Weak<CameraRigManager> self(&m);
    engine::Sequence s = engine::Tweens::NewSequence().SetTarget(m.gameObject());
    // With intensity 2, duration 0.5 and a finish of 1 second, the gain holds 2 until 0.5 s,
    // reaches 0 at 1.0 s, jumps to 2 and arrives at its earlier value at 2.0 s.
    s.AppendInterval(duration);
    s.Append(engine::Tweens::To(setGain, intensity, 0.0f, duration));
    // The profiles change over while the gain is 0. The callback shares ownership of the earlier
    // profile, which keeps it alive through the shake.
    s.AppendCallback([channel = m._noise, profile] {
        if (engine::NoiseChannel* n = channel.Get()) n->noiseProfile = profile;
    });
    // From the gain the shake was built with, not the 0 it fell to: the return starts with a jump
    // back up to the shake's strength and eases down to where the gain stood before.
    s.Append(TweenExtensions::SetEase(engine::Tweens::To(setGain, intensity, gain, m.shakeFinishDuration),
                                      *m.shakeFinishEase));
    // Comes last, so that no new shake can start during the return and save a half-returned gain
    // as the one to go back to.
    s.AppendCallback([self] {
        if (CameraRigManager* manager = self.Get()) manager->_shaking = false;
    });
}

void CameraRigManager::EmptyFollowTarget(bool emptyLookAt) {
    if (!_virtualCamera) return;
    _virtualCamera->SetFollow(nullptr);
    if (emptyLookAt) _virtualCamera->SetLookAt(nullptr);
}

engine::Tween CameraRigManager::MoveOnlyPos(Offsets offset, float duration, engine::Ease ease) {
    CameraRigManager& m = Manager();
    // The start is read at the call, not when the tween first runs: placed late in a sequence, it
    // still sets out from the offset of this moment.
    engine::Vector3 from = m.Follow().followOffset;
    engine::Vector3 to = m.Row(offset).offset;
    auto set = [follow = m._followOffset](engine::Vector3 v) {
        if (engine::FollowOffset* f = follow.Get()) f->followOffset = v;
    };
    return engine::Tweens::To(set, from, to, duration).SetTarget(m.gameObject()).SetEase(ease).OnComplete([offset] {
        currentOffset = offset;
    });
}

engine::Tween CameraRigManager::MoveOnlyRot(Offsets offset, float duration, engine::Ease ease) {
    CameraRigManager& m = Manager();
    return engine::Tweens::Rotate(m.transform(), m.Row(offset).rotation, duration, engine::RotateMode::Fast)
        .SetEase(ease)
        .OnComplete([offset] { currentOffset = offset; });
}

engine::Sequence CameraRigManager::Move(Offsets offset, float duration, engine::Ease ease) {
    CameraRigManager& m = Manager();
    engine::Sequence s = engine::Tweens::NewSequence().SetTarget(m.gameObject());
    // Both halves take the same time and run side by side, so the callback after them comes
    // `duration` seconds in.
    s.Append(MoveOnlyPos(offset, duration, ease));
    s.Join(MoveOnlyRot(offset, duration, ease));
    s.AppendCallback([offset] { currentOffset = offset; });
    return s;
}

void CameraRigManager::ChangeUpdateMethod(engine::CameraRigDriver::UpdateMethod updateMethod) {
    // Works through the main camera rather than the manager, so it needs no manager in the scene.
    engine::Camera* main = engine::Camera::Main();
    engine::CameraRigDriver* driver = main ? main->gameObject().GetComponent<engine::CameraRigDriver>() : nullptr;
    if (!driver)
        throw engine::DataError(main ? main->gameObject().Name() : "the scene", "CameraRigDriver",
                                "the main camera needs a rig driver to change its update timing");
    driver->updateMethod = updateMethod;
    driver->blendUpdateMethod = engine::CameraRigDriver::BlendUpdateMethod::FixedUpdate;
}
