#pragma once
// The engine module that owns every tween, sequence and delayed call of one engine and advances
// them at step 5 of the frame: game-time ones by the game delta, unscaled ones by the real delta.
// Game code uses the Tweens facade and Tween handles; this is the machinery under them.
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/EngineModule.h"
#include "engine/tween/TweenNode.h"

namespace engine {

class Engine;

class TweenModule : public EngineModule {
public:
    TweenModule() = default;
    ~TweenModule() override;

    /// The current engine's tween module, added to it on first use. Programs add it at start-up,
    /// so that it is never added while the frame walks the modules.
    static TweenModule& Current();
    /// The current engine's tween module, or nullptr (no engine, or none added yet).
    static TweenModule* Find();

    /// Step 5 of the frame.
    void Advance(float deltaTime, float unscaledDeltaTime) override;

    /// A new running tweener of `duration` seconds (one loop) that moves `plugin` (may be null: a
    /// delayed call). Its start values are read now.
    std::uint32_t CreateTweener(std::unique_ptr<TweenPlugin> plugin, float duration);
    /// The same with a motion P built from `args` inside the node when it fits, else in its cold
    /// state, else on the heap; `ready` sees the motion before its start values are read.
    template <class P, class Ready, class... Args>
    std::uint32_t CreateTweenerOf(float duration, Ready&& ready, Args&&... args) {
        std::uint32_t slot = NewNode(TweenNode::Kind::Tweener);
        TweenNode& n = At(slot);
        P* motion;
        constexpr bool aligned = alignof(P) <= alignof(std::max_align_t);
        if constexpr (aligned && sizeof(P) <= TweenNode::kInlineMotion) {
            motion = new (n.inlineMotion) P(std::forward<Args>(args)...);
        } else if constexpr (aligned && sizeof(P) <= TweenNodeCold::kInlineMotion) {
            motion = new (n.cold->inlineMotion) P(std::forward<Args>(args)...);
        } else {
            n.cold->plugin = std::make_unique<P>(std::forward<Args>(args)...);
            motion = static_cast<P*>(n.cold->plugin.get());
        }
        n.motion = motion;
        ready(*motion);
        StartTweener(n, duration);
        return slot;
    }
    /// A new running, empty sequence (its ease Linear).
    std::uint32_t CreateSequence();
    /// The live node in `slot` with `id`, or nullptr once killed or released, or once its target
    /// (or what it moves) is destroyed.
    TweenNode* Node(std::uint32_t slot, std::uint64_t id) const;
    TweenNode& At(std::uint32_t slot) const {
        CHIMERA_ASSERT(slot < _slotCount, "no tween in that slot");
        return _chunks[slot / kChunk].nodes[slot % kChunk];
    }

    /// Timeline building; `child` must be a live tween that is not in a sequence yet. A child that
    /// is already in one, or that holds `sequence`, is refused with a logged error naming it.
    void Append(TweenNode& sequence, TweenNode& child);
    void Join(TweenNode& sequence, TweenNode& child);
    void Insert(TweenNode& sequence, double at, TweenNode& child);
    void AppendInterval(TweenNode& sequence, double seconds);
    void AppendCallback(TweenNode& sequence, std::function<void()> callback);
    void InsertCallback(TweenNode& sequence, double at, std::function<void()> callback);

    /// Reads the start values now (for motions the library builds as sequences).
    void SetUpTree(TweenNode& node);
    /// Re-reads a tweener's start values after its relative flag changed, unless it waits in a sequence.
    void Refresh(TweenNode& node);

    /// Kills a tween (its items with it); `complete` first moves it to its end and calls its completion.
    void Kill(TweenNode& node, bool complete);
    /// Kills every running tween and sequence whose target is `targetKey`; returns how many.
    int KillTarget(const Object* targetKey, bool complete);
    /// Kills everything, delayed calls included; returns how many.
    int KillAll(bool complete);
    /// Whether a live tween or sequence targets `targetKey` (playing or not).
    bool IsTweening(const Object* targetKey) const;
    /// Top-level tweens, sequences and delayed calls alive (not killed, not nested).
    int ActiveCount() const;

    /// Whole length in seconds: one loop, or every loop (infinity for endless), delay excluded.
    static double FullDuration(const TweenNode& node) {
        int loops = node.nested ? node.NestedLoops() : node.loops;
        if (loops < 0) return node.duration > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
        return node.duration * loops;
    }

    /// The ease new tweens take (sequences take Linear).
    Ease defaultEase = Ease::OutQuad;

private:
    std::uint32_t NewNode(TweenNode::Kind kind);
    /// Reads a new tweener's start values and watches what its motion writes into.
    void StartTweener(TweenNode& node, float duration);
    void Step(TweenNode& node, double dt);
    /// Step for a node that PlaysAlone, past its delay: it only moves.
    void Play(TweenNode& node, double dt);
    /// Completes a tween that reached its end: its completion, then its kill unless kept.
    void Finish(TweenNode& node);
    /// Applies a tween or sequence at time `t` of its loops and calls its update callback.
    void RenderNode(TweenNode& node, double t);
    /// Applies a tweener at time `t`; `checked`: its liveness was just checked.
    bool RenderTweener(TweenNode& node, double t, bool checked);
    void RenderSequence(TweenNode& node, double t);
    /// Renders an item of a sequence at its own time `t`.
    void RenderNested(TweenNode& node, double t);
    /// The same, the common case first.
    void RenderItem(TweenNode& node, double t);
    /// Plays a sequence through the loop boundaries between its current loop and `loop`.
    void CrossLoops(TweenNode& sequence, int loop);
    void MovePlayhead(TweenNode& sequence, double to);
    void Rewind(TweenNode& sequence);
    void FastForward(TweenNode& sequence);
    void Nest(TweenNode& sequence, TweenNode& child, double at);
    /// Whether nesting `child` in `sequence` must be refused (a cycle, or a second sequence); logs why.
    bool Refused(const char* operation, const TweenNode& sequence, const TweenNode& child) const;
    void ResetSetup(TweenNode& node);
    void MarkKilled(TweenNode& node);
    void Release(TweenNode& node);
    void Sweep();
    /// Runs a callback of `from`, logging what it throws.
    void Call(const std::function<void()>& callback, const TweenNode& from);
    /// The timeline time of a sequence at `fraction` (0..1) of loop `loop`, through its ease.
    double PlayheadAt(const TweenNode& sequence, int loop, double fraction) const;

    // The nodes, in chunks of kChunk slots side by side that never move, and their cold states
    // in chunks of their own (declared first, so that they outlive the nodes).
    static constexpr std::uint32_t kChunk = 64;
    struct Chunk {
        std::unique_ptr<TweenNodeCold[]> colds;
        std::unique_ptr<TweenNode[]> nodes;
    };
    std::vector<Chunk> _chunks;
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<TweenNode*> _running; // top-level nodes in creation order
    std::vector<TweenNode*> _dead;    // kept between sweeps, so that a frame where tweens die allocates nothing
    int _advancing = 0;
    bool _dirty = false;
};

} // namespace engine
