#pragma once
// The state of one tween or sequence, owned by the TweenModule. Game code holds Tween handles.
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
    double end = 0.0;                  // start plus the item's whole length when it was placed
    TweenNode* child = nullptr;        // nullptr for a callback
    std::function<void()> callback;
};

struct alignas(64) TweenNode {
    enum class Kind : std::uint8_t { Tweener, Sequence };

    // Hot state first: one frame's step of a running tween reads little beyond the first line.
    double duration = 0.0;      // one loop, seconds
    double position = 0.0;      // time along all loops, delay excluded
    double delay = 0.0;         // before the first loop, seconds
    double delayElapsed = 0.0;
    double lastRendered = -1.0; // the position last applied; -1 before the first
    int loops = 1;              // -1: endless
    Ease ease = Ease::OutQuad;
    Kind kind = Kind::Tweener;
    bool killed = false;
    bool paused = false;
    bool complete = false;
    bool nested = false;        // driven by its sequence only
    bool setUp = false;         // start values read
    bool unscaled = false;
    bool autoKill = true;
    TweenPlugin* motion = nullptr; // plugin.get(), kept beside the hot state
    const Object* targetKey = nullptr; // identity only; alive while targetToken is
    float overshoot = DefaultEaseOvershoot;
    float period = 0.0f;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    std::shared_ptr<const AnimationCurve> curve; // when set, the ease
    std::function<void()> onUpdate;

    // Cold state.
    std::uint64_t id = 0;
    std::uint32_t slot = 0;
    std::weak_ptr<void> targetToken;
    std::function<void()> onComplete;

    // A tweener's motion.
    std::unique_ptr<TweenPlugin> plugin;

    // A sequence's timeline, sorted by start (equal starts in insertion order).
    std::vector<SequenceItem> items;
    double lastAddedStart = 0.0;
    double playhead = -1.0;  // timeline time within the current loop; -1 before the start
    int loopIndex = 0;

    bool HasTarget() const { return targetKey != nullptr; }
    bool TargetDead() const { return targetKey != nullptr && targetToken.expired(); }
    /// Loops played inside a sequence, where an endless loop counts as one.
    int NestedLoops() const { return loops < 0 ? 1 : loops; }
};

} // namespace engine
