#pragma once
// The game's tween utilities over the tween library: easing by an EaseSelection, loops with a
// hold between them, a callback at a fraction of a tween, and a move with a rotation together.
#include <functional>

#include "engine/tween/Tweens.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class Transform;
}

namespace VornTemplate::Extensions {

class TweenExtensions {
public:
    /// Eases `t` by the selection (a library ease or a curve over its normalised time); returns `t`.
    /// Throws std::invalid_argument for a missing selection.
    static engine::Tween SetEase(engine::Tween t, const EaseSelection& easeSelection);
    static engine::Tween SetEase(engine::Tween t, const EaseSelection* easeSelection);
    static engine::Sequence SetEase(engine::Sequence t, const EaseSelection& easeSelection);

    /// A new sequence: [an interval of `delayBetweenLoops` when `delayAtStart`], `t`, an interval of
    /// `delayBetweenLoops`; looped `loopAmount` times (-1: endless) as `loopType`, with `t`'s target.
    /// The caller keeps the sequence, not `t`.
    static engine::Sequence SetLoopsWithDelay(engine::Tween t, float delayBetweenLoops, int loopAmount,
                                              engine::LoopType loopType, bool delayAtStart);

    /// A delayed call of `time` (clamped to 0..1) x `t`'s duration (all loops when `includeLoops`)
    /// seconds from now that runs `callback`, unscaled when `ignoreTimeScale`; returns `t`. It does
    /// not follow `t`: pausing, delaying or killing `t` leaves it be. On an endless `t` counted with
    /// its loops only a time of 0 fires.
    static engine::Tween CallbackAtTime(engine::Tween t, float time, std::function<void()> callback, bool includeLoops,
                                        bool ignoreTimeScale);

    /// A sequence targeting `t` that moves it to `to`'s world position and turns it (fastest path)
    /// to `to`'s world rotation together over `duration` seconds, both eased by `ease` (InOutSine
    /// when missing). Read from `to` now.
    static engine::Sequence DoMoveRotate(engine::Transform& t, const engine::Transform& to, float duration,
                                         const EaseSelection* ease = nullptr);
    /// The same with local position and local rotation.
    static engine::Sequence DoLocalMoveRotate(engine::Transform& t, const engine::Transform& to, float duration,
                                              const EaseSelection* ease = nullptr);
};

} // namespace VornTemplate::Extensions
