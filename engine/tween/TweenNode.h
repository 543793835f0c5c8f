#pragma once
// The state of one tween or sequence, owned by the TweenModule. Game code holds Tween handles.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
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
    std::size_t callback = 0;   // a callback's place in the timeline's callbacks
};

/// A sequence's timeline, built in its node where a tweener's motion would be.
/// What a step reads comes first, in the node's second cache line.
struct SequenceTimeline {
    std::vector<SequenceItem> items; // sorted by start (equal starts in insertion order)
    double playhead = -1.0;          // timeline time within the current loop; -1 before the start
    int loopIndex = 0;
    double lastAddedStart = 0.0;
    // Apart from the items, so that a walk over them reads two to a cache line.
    std::vector<std::function<void()>> callbacks;
};

/// What a step seldom reads of a tween or sequence: kept apart from the node, so that the nodes the
/// frame walks lie close together.
struct TweenNodeCold {
    std::uint64_t id = 0;
    std::uint32_t slot = 0;
    bool autoKill = true;
    bool relative = false;
    double delay = 0.0; // the delay as set, seconds
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    const Object* targetKey = nullptr; // identity only; alive while targetToken is
    std::weak_ptr<void> targetToken;
    std::weak_ptr<void> ownerToken;              // what the motion writes into, when watched
    std::shared_ptr<const AnimationCurve> curve; // when set, the ease
    TweenNode* parent = nullptr;                 // the sequence this item is nested in

    // A tweener's motion when it is too large for its node but fits here, or else on the heap.
    static constexpr std::size_t kInlineMotion = 160;
    alignas(std::max_align_t) unsigned char inlineMotion[kInlineMotion];
    std::unique_ptr<TweenPlugin> plugin;
};

/// Three cache lines: the state every step reads, then the motion built in place or a sequence's
/// timeline.
struct alignas(64) TweenNode {
    enum class Kind : std::uint8_t { Tweener, Sequence };

    double duration = 0.0;  // one loop, seconds
    double position = 0.0;  // time along all loops, delay excluded
    double delayLeft = 0.0; // of the delay before the first loop, seconds
    int loops = 1;          // -1: endless
    Ease ease = Ease::OutQuad;
    float overshoot = DefaultEaseOvershoot;
    float period = 0.0f;
    TweenPlugin* motion = nullptr; // built in this node, in the cold state, or on the heap
    TweenNodeCold* cold = nullptr; // set by the module, never changes
    Kind kind = Kind::Tweener;
    LoopType loopType = LoopType::Restart;
    // What PlaysAlone reads shares the first byte of flags.
    bool killed : 1 = false;
    bool paused : 1 = false;
    bool complete : 1 = false;
    bool nested : 1 = false;    // driven by its sequence only
    bool setUp : 1 = false;     // start values read
    bool targeted : 1 = false;  // cold->targetKey is set: the target may die
    bool watched : 1 = false;   // the motion writes into an object: cold->ownerToken
    bool updates : 1 = false;   // cold->onUpdate is set
    bool completes : 1 = false; // cold->onComplete is set
    bool curved : 1 = false;    // cold->curve is the ease
    bool unscaled : 1 = false;

    double lastRendered = -1.0; // the position last applied inside a sequence or by a kill; -1 before the first

    // A tweener's motion, built in place when it fits (a value moved through lambdas, a node's
    // position or scale does), so that a step reads it right after the state above; a sequence's
    // timeline.
    static constexpr std::size_t kInlineMotion = 112;
    alignas(std::max_align_t) unsigned char inlineMotion[kInlineMotion];

    TweenNode() = default;
    ~TweenNode() {
        if (kind == Kind::Sequence) timeline().~SequenceTimeline();
        else DropMotion();
    }
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    /// Destroys a motion built in place (here or in the cold state).
    void DropMotion() {
        if (motion && !(cold && cold->plugin)) motion->~TweenPlugin();
        motion = nullptr;
    }

    /// Makes this node a sequence, with an empty timeline.
    void BecomeSequence() {
        kind = Kind::Sequence;
        new (inlineMotion) SequenceTimeline();
    }
    SequenceTimeline& timeline() { return *std::launder(reinterpret_cast<SequenceTimeline*>(inlineMotion)); }
    const SequenceTimeline& timeline() const {
        return *std::launder(reinterpret_cast<const SequenceTimeline*>(inlineMotion));
    }
    /// A sequence's items; none for a tweener.
    std::span<SequenceItem> Items() {
        if (kind != Kind::Sequence) return {};
        return timeline().items;
    }

    /// A sequence, or a tweener set up, running on its own, with no target or owner to watch and
    /// no update callback: a step only moves it.
    bool PlaysAlone() const {
        return (kind == Kind::Sequence || setUp) && !killed && !nested && !paused && !complete && !targeted &&
               !watched && !updates;
    }
    bool HasTarget() const { return targeted; }
    bool TargetDead() const { return targeted && cold->targetToken.expired(); }
    /// Whether the target and what the motion writes into still exist; the flags spare the cold
    /// state to a tween that has neither.
    bool Alive() const { return !(targeted || watched) || (!TargetDead() && !(watched && cold->ownerToken.expired())); }
    /// Loops played inside a sequence, where an endless loop counts as one.
    int NestedLoops() const { return loops < 0 ? 1 : loops; }
};

static_assert(sizeof(TweenNode) == 192, "a node is three cache lines");
static_assert(sizeof(SequenceTimeline) <= TweenNode::kInlineMotion, "a timeline fits in its node");

} // namespace engine
