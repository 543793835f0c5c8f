/*
 * Implements the tween handle: each call looks its node up by slot and id, then reads or changes
 * it there. Setters write the node's fields directly, while Kill and a change of relative mode go
 * through TweenModule. A dead handle makes setters do nothing and queries return zero, false or
 * nullptr. Several flags on the node mirror what its cold part holds, so the two must be changed
 * together.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenModule.h"

namespace engine {

TweenNode* Tween::Node() const {
    TweenModule* m = TweenModule::Find();
    return m ? m->Node(_slot, _id) : nullptr;
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (TweenNode* n = Node()) {
        n->ease = ease;
        n->overshoot = overshootOrAmplitude;
        n->period = period;
        // Drops an earlier curve along with its flag, so the last ease set is the one in force.
        n->cold->curve.reset();
        n->curved = false;
    }
    return *this;
}

Tween Tween::SetEase(AnimationCurve curve) const {
    return SetEase(std::make_shared<const AnimationCurve>(std::move(curve)));
}

Tween Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) const {
    if (TweenNode* n = Node()) {
        n->cold->curve = std::move(curve);
        // A null pointer clears the flag and leaves the built-in ease fields as they were.
        n->curved = n->cold->curve != nullptr;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenNode* n = Node()) {
        // Any negative count becomes -1 (endless), and 0 becomes a single loop.
        n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Sets the remaining wait as well as the stored delay, so a call midway through the wait
    // starts it over; negative seconds count as 0.
    if (TweenNode* n = Node()) n->cold->delay = n->delayLeft = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool unscaled) const {
    if (TweenNode* n = Node()) n->unscaled = unscaled;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (TweenNode* n = Node()) n->cold->autoKill = autoKill;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenNode* n = Node()) {
        // Refresh runs only on a real change, and after the flag is stored, so that it finds the
        // new mode.
        if (n->cold->relative != relative) {
            n->cold->relative = relative;
            TweenModule::Current().Refresh(*n);
        }
    }
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    if (TweenNode* n = Node()) {
        n->cold->targetKey = &target;
        // The token is kept beside the raw pointer, which does not keep the object alive.
        n->cold->targetToken = target.Token();
        n->targeted = true;
    }
    return *this;
}

Tween Tween::SetTarget(const Transform& target) const {
    // The game object becomes the target, so Target() returns it and not the transform.
    return SetTarget(static_cast<const Object&>(target.gameObject()));
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenNode* n = Node()) {
        n->cold->onUpdate = std::move(callback);
        // An empty function clears both the callback and its flag.
        n->updates = static_cast<bool>(n->cold->onUpdate);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenNode* n = Node()) {
        n->cold->onComplete = std::move(callback);
        n->completes = static_cast<bool>(n->cold->onComplete);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenNode* n = Node()) TweenModule::Current().Kill(*n, complete);
}

void Tween::Pause() const {
    if (TweenNode* n = Node()) n->paused = true;
}

void Tween::Play() const {
    if (TweenNode* n = Node()) n->paused = false;
}

bool Tween::IsActive() const { return Node() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenNode* n = Node();
    return n && !n->paused && !n->complete;
}

bool Tween::IsComplete() const {
    const TweenNode* n = Node();
    return n && n->complete;
}

float Tween::Duration(bool includeLoops) const {
    const TweenNode* n = Node();
    if (!n) return 0.0f;
    return static_cast<float>(includeLoops ? TweenModule::FullDuration(*n) : n->duration);
}

namespace {
// A nested tween takes its position from what was last rendered, with negative values read as 0.
double PositionOf(const TweenNode& n) { return n.nested ? std::max(0.0, n.lastRendered) : n.position; }
} // namespace

float Tween::Elapsed(bool includeLoops) const {
    const TweenNode* n = Node();
    if (!n) return 0.0f;
    double p = PositionOf(*n);
    if (includeLoops || n->duration <= 0.0) return static_cast<float>(p);
    double full = TweenModule::FullDuration(*n);
    // Without this the end would wrap to 0. With a duration of 2 and 3 loops, position 5 gives 1,
    // position 4 gives 0 as the next loop starts, and position 6 gives 2.
    if (p >= full) return static_cast<float>(n->duration);
    return static_cast<float>(p - std::floor(p / n->duration) * n->duration);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    const TweenNode* n = Node();
    if (!n) return 0.0f;
    double full = TweenModule::FullDuration(*n);
    double p = PositionOf(*n);
    if (includeLoops) {
        // An endless tween has no finite total to divide by.
        if (!std::isfinite(full)) return 0.0f;
        return full > 0.0 ? static_cast<float>(p / full) : (n->complete ? 1.0f : 0.0f);
    }
    // A zero duration cannot be divided by, so the fraction jumps from 0 to 1 on completion.
    if (n->duration <= 0.0) return n->complete ? 1.0f : 0.0f;
    return static_cast<float>(Elapsed(false) / n->duration);
}

int Tween::CompletedLoops() const {
    const TweenNode* n = Node();
    // Instant tweens report their loops only once complete; an endless count of -1 reads as 1.
    if (!n || n->duration <= 0.0) return n && n->complete ? std::max(1, n->loops) : 0;
    double full = TweenModule::FullDuration(*n);
    // Capping at the full length keeps an overshooting position from counting an extra loop;
    // position 5 with duration 2 gives 2.
    double p = std::min(PositionOf(*n), full);
    return static_cast<int>(std::floor(p / n->duration));
}

const Object* Tween::Target() const {
    const TweenNode* n = Node();
    // The stored pointer is handed out only after the check that its object is still alive.
    return n && n->HasTarget() && !n->TargetDead() ? n->cold->targetKey : nullptr;
}

int Tween::Loops() const {
    const TweenNode* n = Node();
    return n ? n->loops : 0;
}

} // namespace engine
