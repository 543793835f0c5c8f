/*
 * Builds and adjusts tweens for the rest of the game. Easing goes through one template that serves
 * both tweens and sequences, and the two move-and-rotate calls share one builder that differs only
 * in world or local space. Nothing is stored here: callers get back a tween or sequence, while the
 * timed callback runs as a separate delayed call.
 */
#include "game/runtime/extensions/TweenExtensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "game/runtime/extensions/QuaternionExtensions.h"

namespace VornTemplate::Extensions {

namespace {
template <class H> H Eased(H t, const EaseSelection& selection) {
    // The selection yields either a library ease or a shared curve, and SetEase is called with
    // whichever one it holds.
    EaseSelection::Result ease = selection.GetEase();
    if (const auto* e = std::get_if<engine::Ease>(&ease)) t.SetEase(*e);
    else t.SetEase(std::get<std::shared_ptr<const engine::AnimationCurve>>(ease));
    return t;
}

engine::Sequence MoveRotate(engine::Transform& t, engine::Vector3 position, engine::Quaternion rotation, float duration,
                            const EaseSelection* ease, bool local) {
    const EaseSelection fallback(engine::Ease::InOutSine);
    const EaseSelection& selection = ease ? *ease : fallback;
    // The rotation tweens take Euler angles, so the quaternion is converted once before either is
    // built.
    engine::Vector3 euler = QuaternionExtensions::ClampEuler(rotation, false);
    engine::Sequence s = engine::Tweens::NewSequence().SetTarget(t);
    engine::Tween move =
        local ? engine::Tweens::LocalMove(t, position, duration) : engine::Tweens::Move(t, position, duration);
    engine::Tween turn = local ? engine::Tweens::LocalRotate(t, euler, duration, engine::RotateMode::Fast)
                               : engine::Tweens::Rotate(t, euler, duration, engine::RotateMode::Fast);
    // Join starts the turn together with the move, so the sequence lasts one duration, not two.
    s.Append(Eased(move, selection)).Join(Eased(turn, selection));
    return s;
}
} // namespace

engine::Tween TweenExtensions::SetEase(engine::Tween t, const EaseSelection& easeSelection) {
    return Eased(t, easeSelection);
}

engine::Tween TweenExtensions::SetEase(engine::Tween t, const EaseSelection* easeSelection) {
    if (!easeSelection) throw std::invalid_argument("TweenExtensions.SetEase: no ease selection");
    return Eased(t, *easeSelection);
}

engine::Sequence TweenExtensions::SetEase(engine::Sequence t, const EaseSelection& easeSelection) {
    return Eased(t, easeSelection);
}

engine::Sequence TweenExtensions::SetLoopsWithDelay(engine::Tween t, float delayBetweenLoops, int loopAmount,
                                                    engine::LoopType loopType, bool delayAtStart) {
    engine::Sequence s = engine::Tweens::NewSequence();
    if (delayAtStart) s.AppendInterval(delayBetweenLoops);
    // The intervals lie inside the looped sequence, so they repeat with it. With a 2 s tween, a 1
    // s delay and delayAtStart, each loop lasts 1 + 2 + 1 = 4 s and successive plays are 2 s
    // apart.
    s.Append(t).AppendInterval(delayBetweenLoops).SetLoops(loopAmount, loopType);
    if (const engine::Object* target = t.Target()) s.SetTarget(*target);
    return s;
}

engine::Tween TweenExtensions::CallbackAtTime(engine::Tween t, float time, std::function<void()> callback,
                                              bool includeLoops, bool ignoreTimeScale) {
    float fraction = std::clamp(time, 0.0f, 1.0f);
    float duration = t.Duration(includeLoops);
    // A quarter of a 4 s tween gives 1 s. Zero is handled apart because zero times an infinite
    // duration is NaN, which the check below would drop.
    float delay = fraction == 0.0f ? 0.0f : fraction * duration;
    if (std::isfinite(delay)) engine::Tweens::DelayedCall(delay, std::move(callback), ignoreTimeScale);
    return t;
}

engine::Sequence TweenExtensions::DoMoveRotate(engine::Transform& t, const engine::Transform& to, float duration,
                                               const EaseSelection* ease) {
    return MoveRotate(t, to.Position(), to.Rotation(), duration, ease, false);
}

engine::Sequence TweenExtensions::DoLocalMoveRotate(engine::Transform& t, const engine::Transform& to, float duration,
                                                    const EaseSelection* ease) {
    return MoveRotate(t, to.LocalPosition(), to.LocalRotation(), duration, ease, true);
}

} // namespace VornTemplate::Extensions
