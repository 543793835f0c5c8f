/*
 * Moves a scene node up and down, and rolls it, to act as a thrower. Each motion is a half-length
 * tween played twice as a yoyo, so it ends where it began.
 */
#include "game/run/Hand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/extensions/QuaternionExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"

using engine::Tween;
using engine::Tweens;
using VornTemplate::Extensions::TweenExtensions;

void Hand::Placed(float duration) {
    // The offset is relative to the current height. With a duration of 0.4 the hand goes down for
    // 0.2 seconds and comes back in the other 0.2.
    Tween dip = Tweens::LocalMoveY(transform(), placedYOffset, duration / 2.0f)
                    .SetRelative(true)
                    .SetLoops(2, engine::LoopType::Yoyo);
    TweenExtensions::SetEase(dip, placedEase);
}

void Hand::Throw(std::function<void()> callbackAtThrowed) {
    const float t = throwTweenDuration;
    engine::Sequence seq = Tweens::NewSequence().SetTarget(gameObject());
    Tween lift =
        Tweens::LocalMoveY(transform(), throwYOffset, t / 2.0f).SetRelative(true).SetLoops(2, engine::LoopType::Yoyo);
    TweenExtensions::SetEase(lift, throwEase);
    seq.Append(lift);
    // The roll's target is an absolute rotation, so it is built from the current angles with just
    // Z shifted.
    engine::Vector3 roll =
        VornTemplate::Extensions::QuaternionExtensions::ClampEuler(transform().LocalRotation(), false);
    roll.z += throwZRot;
    Tween turn =
        Tweens::LocalRotate(transform(), roll, t / 2.0f, engine::RotateMode::Fast).SetLoops(2, engine::LoopType::Yoyo);
    TweenExtensions::SetEase(turn, throwEase);
    // Loops are included, so the fraction covers both halves: 0.35 of a 0.25 second throw fires
    // after 0.0875 seconds.
    TweenExtensions::CallbackAtTime(turn, whenToFireThrowedCallback, std::move(callbackAtThrowed),
                                    /*includeLoops=*/true, /*ignoreTimeScale=*/false);
    seq.Join(turn);
}
