#pragma once
// A lightweight handle to a tween, sequence or delayed call of the current engine. Copies are
// cheap; every handle reads dead (IsActive false, setters do nothing) once its tween is killed,
// including auto-kill at completion. Setters return the handle, so calls chain:
//   Tweens::Move(transform, to, 0.5f).SetEase(Ease::InOutQuad).OnComplete([] { ... });
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class Transform;
struct TweenNode;

class Tween {
public:
    /// A handle to nothing: it reads dead.
    Tween() = default;
    Tween(std::uint32_t slot, std::uint64_t id) : _slot(slot), _id(id) {}

    // Settings; each returns this handle.
    /// The ease; `overshootOrAmplitude` and `period` shape Back, Elastic and Flash (see EvaluateEase).
    Tween SetEase(Ease ease, float overshootOrAmplitude = DefaultEaseOvershoot, float period = 0.0f) const;
    /// An animation curve as the ease, read over normalised time.
    Tween SetEase(AnimationCurve curve) const;
    Tween SetEase(std::shared_ptr<const AnimationCurve> curve) const;
    /// Loops: a count >= 1, or -1 for endless; restart or yoyo.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Seconds to wait before the first loop (inside a sequence: moves its place on the timeline).
    Tween SetDelay(float seconds) const;
    /// True: advance by unscaled (real) time; false: by game time.
    Tween SetIgnoreTimeScale(bool unscaled = true) const;
    /// Off keeps the tween alive and queryable after it completes (until killed).
    Tween SetAutoKill(bool autoKill) const;
    /// The end becomes the start value plus the given end.
    Tween SetRelative(bool relative = true) const;
    /// The object this tween belongs to: killed with Tweens::Kill(target), and quietly when the
    /// object is destroyed.
    Tween SetTarget(const Object& target) const;
    Tween SetTarget(const Transform& target) const;
    /// Called after each applied step; replaces the previous callback.
    Tween OnUpdate(std::function<void()> callback) const;
    /// Called once when the last loop ends (never for endless loops); replaces the previous one.
    Tween OnComplete(std::function<void()> callback) const;

    // Control.
    /// Kills the tween; values stay where they stand and no completion runs unless `complete`.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;

    // Queries.
    /// Alive (not killed); a completed tween with auto-kill off stays active.
    bool IsActive() const;
    /// Alive, not paused and not complete.
    bool IsPlaying() const;
    /// Alive and all its loops done.
    bool IsComplete() const;
    /// Seconds: one loop, or all loops (infinity for endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    /// Seconds played, of one loop (the current one) or of all loops.
    float Elapsed(bool includeLoops = true) const;
    /// Elapsed time as a fraction 0..1 of one loop or of all loops (0 with loops for endless).
    float ElapsedPercentage(bool includeLoops = true) const;
    /// The target object, or nullptr when none is set or it is destroyed.
    const Object* Target() const;
    /// Loops completed so far.
    int CompletedLoops() const;
    int Loops() const;

    std::uint32_t Slot() const { return _slot; }
    std::uint64_t Id() const { return _id; }
    bool operator==(const Tween& o) const { return _id == o._id; }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenNode* Node() const;

    std::uint32_t _slot = 0;
    std::uint64_t _id = 0;
};

} // namespace engine
