#pragma once
// The state of one tween or sequence, owned by the TweenModule. Game code holds Tween handles.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Weak.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

struct TweenNode;

/// One entry of a sequence's timeline: a nested tween or sequence, or a callback. An item's length
/// is fixed when it is placed (settings changed on it later do not move the timeline).
struct SequenceItem {
    double start = 0.0;
    double end = 0.0;           // start plus the item's whole length when it was placed
    TweenNode* child = nullptr; // nullptr for a callback
    std::function<void()> callback;
};

struct alignas(64) TweenNode {
    enum class Kind : std::uint8_t { Tweener, Sequence };

    // Hot state: a running tween's step reads this first cache line and its motion, and nothing
    // else unless a flag below says so.
    double duration = 0.0;  // one loop, seconds
    double position = 0.0;  // time along all loops, delay excluded
    double delayLeft = 0.0; // of the delay before the first loop, seconds
    int loops = 1;          // -1: endless
    Ease ease = Ease::OutQuad;
    float overshoot = DefaultEaseOvershoot;
    float period = 0.0f;
    TweenPlugin* motion = nullptr; // plugin.get(), or the motion built in place
    Kind kind = Kind::Tweener;
    LoopType loopType = LoopType::Restart;
    bool killed = false;
    bool paused = false;
    bool complete = false;
    bool nested = false; // driven by its sequence only
    bool setUp = false;  // start values read
    bool unscaled = false;
    bool targeted = false; // targetKey is set: the target may die
    bool watched = false;  // the motion writes into an object: ownerToken
    bool curved = false;   // the curve is the ease
    bool updates = false;  // onUpdate is set
    bool completes = false; // onComplete is set

    // A tweener's motion, built in place when it fits (the value motions on a node or a lambda do),
    // so the step reads it in the cache lines right after the hot state.
    static constexpr std::size_t kInlineMotion = 160;
    alignas(std::max_align_t) unsigned char inlineMotion[kInlineMotion];

    // Cold state.
    double lastRendered = -1.0; // the position last applied inside a sequence or by a kill; -1 before the first
    bool autoKill = true;
    bool relative = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    const Object* targetKey = nullptr;           // identity only; alive while targetToken is
    std::shared_ptr<const AnimationCurve> curve; // when set, the ease
    double delay = 0.0;                          // the delay as set, seconds
    std::weak_ptr<void> ownerToken;              // what the motion writes into, when watched
    std::uint64_t id = 0;
    std::uint32_t slot = 0;
    std::weak_ptr<void> targetToken;

    // A tweener's motion when it does not fit in place.
    std::unique_ptr<TweenPlugin> plugin;

    TweenNode* parent = nullptr; // the sequence this item is nested in

    // A sequence's timeline, sorted by start (equal starts in insertion order).
    std::vector<SequenceItem> items;
    double lastAddedStart = 0.0;
    double playhead = -1.0; // timeline time within the current loop; -1 before the start
    int loopIndex = 0;

    TweenNode() = default;
    ~TweenNode() { DropMotion(); }
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    /// Destroys a motion built in place.
    void DropMotion() {
        if (motion && !plugin) motion->~TweenPlugin();
        motion = nullptr;
    }

    bool HasTarget() const { return targeted; }
    bool TargetDead() const { return targeted && targetToken.expired(); }
    /// Whether the target and what the motion writes into still exist; the flags spare the tokens'
    /// cache line to a tween that has neither.
    bool Alive() const { return !(targeted || watched) || (!TargetDead() && !(watched && ownerToken.expired())); }
    /// Loops played inside a sequence, where an endless loop counts as one.
    int NestedLoops() const { return loops < 0 ? 1 : loops; }
};

} // namespace engine
