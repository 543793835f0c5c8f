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

    // Hot state first: a running tween's step reads its first two cache lines and little else.
    double duration = 0.0;      // one loop, seconds
    double position = 0.0;      // time along all loops, delay excluded
    double delayLeft = 0.0;     // of the delay before the first loop, seconds
    double lastRendered = -1.0; // the position last applied; -1 before the first
    int loops = 1;              // -1: endless
    Ease ease = Ease::OutQuad;
    Kind kind = Kind::Tweener;
    bool killed = false;
    bool paused = false;
    bool complete = false;
    bool nested = false; // driven by its sequence only
    bool setUp = false;  // start values read
    bool unscaled = false;
    bool watched = false;          // the motion writes into an object: ownerToken
    TweenPlugin* motion = nullptr; // plugin.get(), kept beside the hot state
    float overshoot = DefaultEaseOvershoot;
    float period = 0.0f;
    std::function<void()> onUpdate;
    const Object* targetKey = nullptr;           // identity only; alive while targetToken is
    std::shared_ptr<const AnimationCurve> curve; // when set, the ease
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool relative = false;

    // A tweener's motion, built in place when it fits (the value motions do), so the walk reads it
    // beside the hot state instead of behind another pointer.
    static constexpr std::size_t kInlineMotion = 160;
    alignas(std::max_align_t) unsigned char inlineMotion[kInlineMotion];

    // Cold state.
    double delay = 0.0;             // the delay as set, seconds
    std::weak_ptr<void> ownerToken; // what the motion writes into, when watched
    std::uint64_t id = 0;
    std::uint32_t slot = 0;
    std::weak_ptr<void> targetToken;
    std::function<void()> onComplete;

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

    bool HasTarget() const { return targetKey != nullptr; }
    bool TargetDead() const { return targetKey != nullptr && targetToken.expired(); }
    /// Whether the target and what the motion writes into still exist.
    bool Alive() const { return !TargetDead() && !(watched && ownerToken.expired()); }
    /// Loops played inside a sequence, where an endless loop counts as one.
    int NestedLoops() const { return loops < 0 ? 1 : loops; }
};

} // namespace engine
