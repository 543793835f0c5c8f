#pragma once
// A handle to a tween sequence: a timeline of tweens, intervals and callbacks. Append places an item
// at the current end, Join at the start of the last added item (interval and callback included),
// Insert at a given time. Items at equal times run in insertion order; an item reads its start
// values when the playhead first reaches it. A nested tween is driven only by its sequence.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(std::uint32_t slot, std::uint64_t id) : Tween(slot, id) {}

    /// Places `tween` (live, not yet in a sequence) at the current end; its delay shifts its place.
    Sequence Append(Tween tween) const;
    /// Places `tween` at the start of the last added item (an interval or a callback included).
    Sequence Join(Tween tween) const;
    /// Places `tween` at `seconds` from the sequence's start.
    Sequence Insert(float seconds, Tween tween) const;
    /// Adds `seconds` of nothing at the end.
    Sequence AppendInterval(float seconds) const;
    /// Calls `callback` when the playhead crosses the current end (either way, for yoyo loops).
    Sequence AppendCallback(std::function<void()> callback) const;
    /// Calls `callback` when the playhead crosses `seconds`.
    Sequence InsertCallback(float seconds, std::function<void()> callback) const;

    // The settings of Tween, returning the sequence. A sequence's own ease (Linear unless set) warps
    // its whole timeline.
    Sequence SetEase(Ease ease, float overshootOrAmplitude = DefaultEaseOvershoot, float period = 0.0f) const {
        Tween::SetEase(ease, overshootOrAmplitude, period);
        return *this;
    }
    Sequence SetEase(AnimationCurve curve) const {
        Tween::SetEase(std::move(curve));
        return *this;
    }
    Sequence SetEase(std::shared_ptr<const AnimationCurve> curve) const {
        Tween::SetEase(std::move(curve));
        return *this;
    }
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence SetDelay(float seconds) const {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence SetIgnoreTimeScale(bool unscaled = true) const {
        Tween::SetIgnoreTimeScale(unscaled);
        return *this;
    }
    Sequence SetAutoKill(bool autoKill) const {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence SetTarget(const Object& target) const {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence SetTarget(const Transform& target) const {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence OnUpdate(std::function<void()> callback) const {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence OnComplete(std::function<void()> callback) const {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
};

} // namespace engine
