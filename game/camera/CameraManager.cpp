/*
 * Builds the tweens that carry the camera's object to a named place, or to a given transform,
 * position, rotation or field of view. Each move finds the live manager through Instance, fills in
 * its default duration and ease, builds the tween on its transform and applies the ease last. The
 * overloads taking a Positions value look up its row first and write currentPos when the tween
 * completes, so until then it still names the earlier place. Missing setup raises a DataError that
 * names the object and field.
 */
#include "game/camera/CameraManager.h"

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/extensions/QuaternionExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"

using VornTemplate::Extensions::QuaternionExtensions;
using VornTemplate::Extensions::TweenExtensions;

engine::Weak<CameraManager> CameraManager::Instance;
CameraManager::Positions CameraManager::currentPos = CameraManager::Positions::Start;

namespace {

// Serves the error messages only. Any value but Start reads as "Fight", so a further place needs
// its own case here.
const char* PlaceName(CameraManager::Positions p) { return p == CameraManager::Positions::Start ? "Start" : "Fight"; }

} // namespace

// The manager that woke last takes the handle.
void CameraManager::Awake() { Instance = this; }

void CameraManager::OnDestroy() {
    // If another manager has taken the handle since, destroying this one must leave it in place.
    if (Instance.Get() == this) Instance.Reset();
}

CameraManager& CameraManager::Manager() {
    CameraManager* manager = Instance.Get();
    if (!manager) throw engine::DataError("Main Camera", "CameraManager", "the scene has no camera manager");
    return *manager;
}

// The first row with the place wins and later duplicates are ignored. The result refers into
// posInfos, so it must not be kept across a change of that list. A returned row has a
// posTransform, which GetPosInfo and Move dereference without a check of their own.
const CameraManager::PosInfo& CameraManager::GetRow(Positions positions) const {
    for (const PosInfo& row : posInfos)
        if (row.positions == positions) {
            if (!row.posTransform)
                throw engine::DataError(gameObject().Name(), "CameraManager.posInfos",
                                        std::string("the row of ") + PlaceName(positions) + " has no posTransform");
            return row;
        }
    throw engine::DataError(gameObject().Name(), "CameraManager.posInfos",
                            std::string("no row for the place ") + PlaceName(positions));
}

engine::Transform& CameraManager::GetPosInfo(Positions positions) const { return *GetRow(positions).posTransform; }

engine::Vector3 CameraManager::GetPosInfoPos(Positions positions, bool local) const {
    const engine::Transform& place = GetPosInfo(positions);
    return local ? place.LocalPosition() : place.Position();
}

// The local flag picks the space of the angles, so the tween that uses them must run in the same
// space; MoveOnlyRot passes one flag to both.
engine::Vector3 CameraManager::GetPosInfoRot(Positions positions, bool local) const {
    const engine::Transform& place = GetPosInfo(positions);
    return QuaternionExtensions::ClampEuler(local ? place.LocalRotation() : place.Rotation(), false);
}

// Only an exact 0 means "use the default": with a default of 0.5, 0 gives 0.5 and 2 stays 2.
// Negative values pass through unchanged.
float CameraManager::ReturnDuration(float duration) const { return duration == 0.0f ? defaultDuration : duration; }

// The default ease is checked only when the caller gives none, so a manager without one still
// serves calls that bring their own.
const EaseSelection& CameraManager::ReturnEase(const EaseSelection* ease) const {
    if (ease) return *ease;
    if (!defaultEase) throw engine::DataError(gameObject().Name(), "CameraManager.defaultEase", "is not set");
    return *defaultEase;
}

engine::Sequence CameraManager::Move(const engine::Transform& to, float duration, const EaseSelection* ease,
                                     bool local) {
    // A field of view of 0 tells MoveTo to leave the lens alone, so this overload needs no Camera
    // on the object.
    return MoveTo(to, 0.0f, duration, ease, local);
}

engine::Sequence CameraManager::Move(Positions position, float duration, const EaseSelection* ease, bool local) {
    const PosInfo& row = Manager().GetRow(position);
    engine::Sequence s = MoveTo(*row.posTransform, row.fieldOfView, duration, ease, local);
    s.OnComplete([position] { currentPos = position; });
    return s;
}

engine::Sequence CameraManager::MoveTo(const engine::Transform& to, float fieldOfView, float duration,
                                       const EaseSelection* ease, bool local) {
    CameraManager& m = Manager();
    float length = m.ReturnDuration(duration);
    const EaseSelection& resolved = m.ReturnEase(ease);
    // Fetched before the sequence is built, so a missing Camera throws before any tween exists. A
    // row whose field of view is 0 or less moves without zooming.
    engine::Camera* lens = fieldOfView > 0.0f ? &m.Lens() : nullptr;
    engine::Sequence s = local ? TweenExtensions::DoLocalMoveRotate(m.transform(), to, length)
                               : TweenExtensions::DoMoveRotate(m.transform(), to, length);
    // The lens turns as the position moves (the same inner ease), so the picture zooms smoothly.
    if (lens) s.Join(LensTween(*lens, fieldOfView, length).SetEase(engine::Ease::InOutSine));
    // Applied once the lens tween has joined, so the caller's ease covers the whole sequence while
    // the lens keeps its own inner ease.
    return TweenExtensions::SetEase(s, resolved);
}

engine::Tween CameraManager::MoveFieldOfView(float fieldOfView, float duration, const EaseSelection* ease) {
    engine::Camera& camera = Manager().Lens();
    // The lambda can capture locals by reference because EasedTween calls it before returning. It
    // ignores the transform, since the lens tween works on the Camera.
    return EasedTween(duration, ease,
                      [&](engine::Transform&, float length) { return LensTween(camera, fieldOfView, length); });
}

engine::Camera& CameraManager::Lens() const {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera)
        throw engine::DataError(gameObject().Name(), "CameraManager",
                                "a move of the field of view needs a Camera here");
    return *camera;
}

// The tween outlives this call and may outlast the camera, so both lambdas hold a weak handle by
// value. Once the camera is gone the getter answers 0 and the setter does nothing.
engine::Tween CameraManager::LensTween(engine::Camera& camera, float fieldOfView, float length) {
    engine::Weak<engine::Camera> lens(&camera);
    return engine::Tweens::To(
               [lens] {
                   const engine::Camera* c = lens.Get();
                   return c ? c->fieldOfView : 0.0f;
               },
               [lens](float v) {
                   if (engine::Camera* c = lens.Get()) c->fieldOfView = v;
               },
               fieldOfView, length)
        .SetTarget(camera.transform());
}

// The place's rotation is read once, here, so moving the place afterwards does not change where
// the tween ends. On completion currentPos names the place although only the rotation was matched.
engine::Tween CameraManager::MoveOnlyRot(Positions position, float duration, const EaseSelection* ease, bool local) {
    engine::Tween t = MoveOnlyRot(Manager().GetPosInfoRot(position, local), duration, ease, local);
    t.OnComplete([position] { currentPos = position; });
    return t;
}

engine::Tween CameraManager::MoveOnlyRot(engine::Vector3 toRot, float duration, const EaseSelection* ease, bool local) {
    return EasedTween(duration, ease, [&](engine::Transform& camera, float length) {
        return local ? engine::Tweens::LocalRotate(camera, toRot, length, engine::RotateMode::Fast)
                     : engine::Tweens::Rotate(camera, toRot, length, engine::RotateMode::Fast);
    });
}

// As with the rotation, the target is a copy taken at the call, and currentPos changes on
// completion although the camera's rotation is left as it was.
engine::Tween CameraManager::MoveOnlyPos(Positions position, float duration, const EaseSelection* ease, bool local) {
    engine::Tween t = MoveOnlyPos(Manager().GetPosInfoPos(position, local), duration, ease, local);
    t.OnComplete([position] { currentPos = position; });
    return t;
}

engine::Tween CameraManager::MoveOnlyPos(engine::Vector3 toPos, float duration, const EaseSelection* ease, bool local) {
    return EasedTween(duration, ease, [&](engine::Transform& camera, float length) {
        return local ? engine::Tweens::LocalMove(camera, toPos, length) : engine::Tweens::Move(camera, toPos, length);
    });
}

// Shared path of the single-property moves. Duration and ease are resolved before build runs, so a
// missing manager or default ease throws before a tween is made. build receives the final length,
// never the raw 0 that stands for the default, and must leave the caller's ease to this method.
engine::Tween CameraManager::EasedTween(float duration, const EaseSelection* ease,
                                        const std::function<engine::Tween(engine::Transform&, float)>& build) {
    CameraManager& m = Manager();
    float length = m.ReturnDuration(duration);
    const EaseSelection& resolved = m.ReturnEase(ease);
    return TweenExtensions::SetEase(build(m.transform(), length), resolved);
}
