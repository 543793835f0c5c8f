/*
 * Plays tweens and timelines whose nodes live in pooled slots; _running lists the nodes that
 * Advance moves by the frame's delta. A lone tweener goes through Play or Step to ApplyAt, which
 * turns its time into a loop, a fraction and an eased value for its motion. A sequence maps its
 * time to a playhead instead, and MovePlayhead renders the items between the old place and the
 * new, recursing into nested sequences. MarkKilled only raises flags; Sweep gives the slots back
 * after the pass, so node references held while callbacks run stay valid. lastRendered, playhead
 * and loopIndex remember what was shown last and decide which callbacks fire.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Handle ids are unique across every engine of the process, so a stale handle never aliases.
std::uint64_t g_nextId = 1;
// A step that crosses more loops than this (a tiny endless loop after a long pause) skips ahead.
constexpr int kMaxLoopsPerStep = 1000;

// std::clamp's result for lo <= hi, without branches (it compiles to min and max).
template <class T> inline T Clamped(T v, T lo, T hi) { return std::min(std::max(v, lo), hi); }

// The loop that time `t` (0..full duration) falls in, and the fraction 0..1 played of it.
inline void Phase(const TweenNode& n, double t, int& loop, double& fraction) {
    int loops = n.nested ? n.NestedLoops() : n.loops;
    // A zero-length loop has no fraction to divide out, so the tween counts as at the end of its
    // last loop.
    if (n.duration <= 0.0) {
        loop = loops > 0 ? loops - 1 : 0;
        fraction = 1.0;
        return;
    }
    // With a duration of 2 and 3 loops, t = 5 gives q = 2.5, so loop 2 at fraction 0.5.
    double q = t / n.duration;
    if (loops == 1) {
        loop = 0;
        fraction = q < 1.0 ? q : 1.0;
        return;
    }
    // The very end belongs to the last loop, not to the start of one more: with a duration of 2
    // and 3 loops, t = 6 gives q = 3, reported as loop 2 at fraction 1. Without this the tween
    // would end on its start value.
    if (loops > 0 && q >= loops) {
        loop = loops - 1;
        fraction = 1.0;
        return;
    }
    // q >= 0, so truncation is the floor (and cheaper where floor is not an instruction).
    if (q >= static_cast<double>(std::numeric_limits<int>::max() - 1)) q = std::numeric_limits<int>::max() - 1;
    // The cap above keeps q within int, since converting a larger double is undefined; an endless
    // tween can get there.
    int k = static_cast<int>(q);
    loop = k;
    fraction = q - k;
}

// The input is clamped to 0..1, but the result is not, so an ease that overshoots can still do so.
inline float EaseOf(const TweenNode& n, double fraction) {
    float f = Clamped(static_cast<float>(fraction), 0.0f, 1.0f);
    return n.curved ? n.cold->curve->Evaluate(f) : EvaluateEase(n.ease, f, n.overshoot, n.period);
}

// Moves a tweener's motion to time `t` of its loops: the loop's phase, the yoyo turn, the ease.
inline void ApplyAt(const TweenNode& n, double t) {
    // A delayed call has no motion: it only runs out its time.
    if (!n.motion) return;
    int loop;
    double fraction;
    Phase(n, t, loop, fraction);
    // Odd yoyo loops run backwards. The turn is made before the ease, so the way back mirrors the
    // way out: fraction 0.25 of loop 1 is eased as 0.75.
    if (n.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.0 - fraction;
    n.motion->Apply(EaseOf(n, fraction));
}
} // namespace

TweenModule::~TweenModule() = default;

TweenModule& TweenModule::Current() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.GetModule<TweenModule>()) return *m;
    return engine.AddModule<TweenModule>();
}

// Unlike Current, this creates nothing, so it can be asked when no engine exists.
TweenModule* TweenModule::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<TweenModule>();
}

// Takes a released slot if there is one, else the next unused slot, and puts the node in _running.
// A reused slot needs no reset here because Release has already rebuilt both halves of its node.
std::uint32_t TweenModule::NewNode(TweenNode::Kind kind) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        // The chunks are full at each multiple of kChunk: slot 64 opens chunk 1 at index 0.
        // Growing _chunks moves only the owning pointers, so node addresses and the cold links set
        // here hold for good.
        if (_slotCount % kChunk == 0) {
            Chunk chunk{std::make_unique<TweenNodeCold[]>(kChunk), std::make_unique<TweenNode[]>(kChunk)};
            for (std::uint32_t i = 0; i < kChunk; ++i) chunk.nodes[i].cold = &chunk.colds[i];
            _chunks.push_back(std::move(chunk));
        }
        slot = _slotCount++;
    }
    TweenNode& n = At(slot);
    n.cold->slot = slot;
    // Ids start at 1, which leaves 0 to mean no tween, both in Node and in a released slot.
    n.cold->id = g_nextId++;
    if (kind == TweenNode::Kind::Sequence) n.BecomeSequence();
    n.ease = kind == TweenNode::Kind::Sequence ? Ease::Linear : defaultEase;
    _running.push_back(&n);
    return slot;
}

std::uint32_t TweenModule::CreateTweener(std::unique_ptr<TweenPlugin> plugin, float duration) {
    std::uint32_t slot = NewNode(TweenNode::Kind::Tweener);
    TweenNode& n = At(slot);
    n.cold->plugin = std::move(plugin);
    n.motion = n.cold->plugin.get();
    StartTweener(n, duration);
    return slot;
}

void TweenModule::StartTweener(TweenNode& n, float duration) {
    n.duration = std::max(0.0f, duration);
    // The owner's token is stored so that Alive can tell when the object the motion writes into is
    // gone; the flag must go with it, as Alive skips the token without it.
    if (n.motion && n.motion->Owner()) {
        n.watched = true;
        n.cold->ownerToken = n.motion->Owner()->Token();
    }
    n.setUp = true;
    // A new tweener is read as not relative; Refresh reads it again if that flag is set
    // afterwards.
    if (n.motion) n.motion->Setup(false);
}

std::uint32_t TweenModule::CreateSequence() { return NewNode(TweenNode::Kind::Sequence); }

// Matching the id as well as the slot rejects a handle whose slot has since been given to another
// tween.
TweenNode* TweenModule::Node(std::uint32_t slot, std::uint64_t id) const {
    if (id == 0 || slot >= _slotCount) return nullptr;
    TweenNode* n = &At(slot);
    // A tween whose target is gone is dead already, even inside a sequence that plays on.
    return n->cold->id == id && !n->killed && n->Alive() ? n : nullptr;
}

// ---- timeline building ----

void TweenModule::ResetSetup(TweenNode& n) {
    n.setUp = false;
    n.lastRendered = -1.0;
    if (n.kind != TweenNode::Kind::Sequence) return;
    n.timeline().playhead = -1.0;
    n.timeline().loopIndex = 0;
    for (auto& item : n.timeline().items)
        if (item.child) ResetSetup(*item.child);
}

// Takes a top-level tween into a timeline. For example, a child of duration 1 with 2 loops and a
// delay of 0.5, placed at 2, becomes an item from 2.5 to 4.5, and the sequence grows to at least
// 4.5. The nested flag has to be set before FullDuration is asked, since it makes an endless child
// count as one loop instead of infinity.
void TweenModule::Nest(TweenNode& seq, TweenNode& child, double at) {
    CHIMERA_ASSERT(!child.nested && &child != &seq, "a tween nested twice or in itself");
    child.nested = true;
    child.cold->parent = &seq;
    // The item's delay becomes part of its place on the timeline.
    double start = at + child.cold->delay;
    // The delay is cleared only after it went into start, or it would be lost; left in place, it
    // would be counted twice.
    child.cold->delay = child.delayLeft = child.position = 0.0;
    child.paused = child.complete = false;
    ResetSetup(child);
    SequenceItem item{start, start + FullDuration(child), &child};
    // upper_bound places the item after those with the same start, which keeps insertion order
    // among equals. MovePlayhead relies on the sorting to stop early.
    auto it = std::upper_bound(seq.timeline().items.begin(), seq.timeline().items.end(), start,
                               [](double s, const SequenceItem& i) { return s < i.start; });
    seq.timeline().items.insert(it, std::move(item));
    seq.duration = std::max(seq.duration, start + FullDuration(child));
    // The place before the child's delay is kept, so a later Join lines up with where this child
    // was put and not with where it starts moving.
    seq.timeline().lastAddedStart = at;
    // The child is still in _running; the next Sweep drops it from there.
    _dirty = true;
}

bool TweenModule::Refused(const char* operation, const TweenNode& seq, const TweenNode& child) const {
    // Either would leave a timeline that never plays: a sequence inside itself, or one tween driven
    // by two sequences.
    std::string why;
    // The walk goes from the sequence up through its parents. It starts at the sequence itself, so
    // adding a sequence to itself is caught too.
    for (const TweenNode* s = &seq; s && why.empty(); s = s->cold->parent)
        if (s == &child) why = "would contain itself";
    if (why.empty() && child.nested) why = "is already in sequence #" + std::to_string(child.cold->parent->cold->id);
    if (why.empty()) return false;
    Log::Write(std::string("Sequence.") + operation + " refused: tween #" + std::to_string(child.cold->id) + " " + why);
    return true;
}

void TweenModule::Append(TweenNode& seq, TweenNode& child) {
    if (Refused("Append", seq, child)) return;
    Nest(seq, child, seq.duration);
}

void TweenModule::Join(TweenNode& seq, TweenNode& child) {
    if (Refused("Join", seq, child)) return;
    Nest(seq, child, seq.timeline().lastAddedStart);
}

void TweenModule::Insert(TweenNode& seq, double at, TweenNode& child) {
    if (Refused("Insert", seq, child)) return;
    Nest(seq, child, std::max(0.0, at));
}

// The gap counts as the last thing added. With a duration of 3 and an interval of 2, a following
// Append starts at 5 and a following Join at 3.
void TweenModule::AppendInterval(TweenNode& seq, double seconds) {
    seq.timeline().lastAddedStart = seq.duration;
    seq.duration += std::max(0.0, seconds);
}

void TweenModule::AppendCallback(TweenNode& seq, std::function<void()> callback) {
    InsertCallback(seq, seq.duration, std::move(callback));
}

void TweenModule::InsertCallback(TweenNode& seq, double at, std::function<void()> callback) {
    at = std::max(0.0, at);
    seq.timeline().callbacks.push_back(std::move(callback));
    // A callback is an item of no length that refers to its function by index. Callbacks are only
    // ever added at the back, so inserting items before it leaves the index right.
    SequenceItem item{at, at, nullptr, seq.timeline().callbacks.size() - 1};
    auto it = std::upper_bound(seq.timeline().items.begin(), seq.timeline().items.end(), at,
                               [](double s, const SequenceItem& i) { return s < i.start; });
    seq.timeline().items.insert(it, std::move(item));
    seq.duration = std::max(seq.duration, at);
    seq.timeline().lastAddedStart = at;
}

// A sequence's motions are all read at this moment, not as the playhead reaches them, so none sees
// the effect of an earlier item.
void TweenModule::SetUpTree(TweenNode& n) {
    if (n.kind == TweenNode::Kind::Tweener) {
        n.setUp = true;
        if (n.motion) n.motion->Setup(n.cold->relative);
    }
    for (auto& item : n.Items())
        if (item.child) SetUpTree(*item.child);
}

void TweenModule::Refresh(TweenNode& n) {
    // A tweener waiting in a sequence has setUp cleared and will read its values with the current
    // flag when it is reached.
    if (n.setUp && n.kind == TweenNode::Kind::Tweener && n.motion) n.motion->Setup(n.cold->relative);
}

// ---- advancing ----

inline void TweenModule::Play(TweenNode& n, double dt) {
    double full = FullDuration(n);
    n.position = std::min(n.position + dt, full);
    if (n.kind == TweenNode::Kind::Tweener) {
        ApplyAt(n, n.position);
    } else {
        RenderSequence(n, n.position);
        // Set after the render, because RenderSequence takes a negative lastRendered as the sign
        // of a first render.
        n.lastRendered = n.position;
    }
    if (!n.killed && !(n.position < full)) Finish(n);
}

void TweenModule::Advance(float deltaTime, float unscaledDeltaTime) {
    CHIMERA_ASSERT(_advancing == 0, "tweens advanced from inside their own advance");
    ++_advancing;
    // Tweens made during this pass (in callbacks) wait for the next frame.
    std::size_t count = _running.size();
    const double game = deltaTime, real = unscaledDeltaTime;
    // Walks by index up to the count taken above: a callback may create tweens, which can
    // reallocate _running and would invalidate an iterator.
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode& n = *_running[i];
        double dt = n.unscaled ? real : game;
        if (n.PlaysAlone() && n.delayLeft <= 0.0) Play(n, dt);
        else if (!n.killed && !n.nested) Step(n, dt);
    }
    --_advancing;
    // Must follow the decrement, as Sweep does nothing while _advancing is above 0.
    Sweep();
}

void TweenModule::Step(TweenNode& n, double dt) {
    if (!n.Alive()) {
        MarkKilled(n); // the target is gone: die quietly, no completion
        return;
    }
    // A tween that completed without autoKill stays in _running and is passed over here.
    if (n.paused || n.complete) return;
    if (n.delayLeft > 0.0) {
        n.delayLeft -= dt;
        if (n.delayLeft > 0.0) return;
        // The part of the step left after the delay is played at once: a delay of 0.1 and a step
        // of 0.25 move the tween by 0.15.
        dt = -n.delayLeft;
        n.delayLeft = 0.0;
    }
    double full = FullDuration(n);
    n.position = std::min(n.position + dt, full);
    if (n.kind == TweenNode::Kind::Tweener && n.setUp) {
        ApplyAt(n, n.position);
        if (n.updates) Call(n.cold->onUpdate, n);
    } else {
        RenderNode(n, n.position);
    }
    // The update callback may have killed the tween, and then its completion must not run.
    if (n.killed || n.position < full) return;
    Finish(n);
}

void TweenModule::Finish(TweenNode& n) {
    // Raised before the callback, so that a completing Kill made inside it does not run the
    // completion a second time.
    n.complete = true;
    if (n.completes) Call(n.cold->onComplete, n);
    if (!n.killed && n.cold->autoKill) MarkKilled(n);
}

// Serves top-level nodes and nested sequences alike. Completion is called here only for nested
// ones, since a top-level node completes through Finish or Kill.
void TweenModule::RenderNode(TweenNode& n, double t) {
    // Read before it is overwritten: RenderSequence needs the old value, and so does the
    // completion test below.
    double previous = n.lastRendered;
    bool applied = true;
    if (n.kind == TweenNode::Kind::Tweener) applied = RenderTweener(n, t, !n.nested);
    else RenderSequence(n, t);
    n.lastRendered = t;
    if (n.killed || !applied) return;
    if (n.updates) Call(n.cold->onUpdate, n);
    if (n.killed || !n.nested || !n.completes) return;
    double full = FullDuration(n);
    // Fires on arrival only. With a full length of 1, going from 0.9 to 1 calls it and staying at
    // 1 does not; after Rewind sets lastRendered to -1, the next loop calls it again.
    if (t >= full && previous < full) Call(n.cold->onComplete, n);
}

bool TweenModule::RenderTweener(TweenNode& n, double t, bool checked) {
    if (!n.setUp) {
        n.setUp = true;
        if (n.motion) n.motion->Setup(n.cold->relative);
    }
    if (!checked && !n.Alive()) return false;
    ApplyAt(n, t);
    return true;
}

// Nested nodes never go through Finish, so autoKill does not apply to them: an item that ended
// must remain for further loops.
void TweenModule::RenderNested(TweenNode& c, double t) {
    if (c.kind != TweenNode::Kind::Tweener) {
        if (c.Alive()) RenderNode(c, t);
        else MarkKilled(c);
        return;
    }
    // Render and RenderTweener in one, for the tweens sequences are made of.
    double previous = c.lastRendered;
    c.lastRendered = t;
    if (!c.setUp) {
        c.setUp = true;
        if (c.motion) c.motion->Setup(c.cold->relative);
    }
    if (!c.Alive()) {
        MarkKilled(c); // its target is gone: it dies quietly, the sequence plays on
        return;
    }
    ApplyAt(c, t);
    if (c.killed) return;
    if (c.updates) {
        Call(c.cold->onUpdate, c);
        if (c.killed) return;
    }
    if (c.completes) {
        double full = FullDuration(c);
        if (t >= full && previous < full) Call(c.cold->onComplete, c);
    }
}

// With a duration of 4, fraction 0.25 of yoyo loop 1 puts the playhead at 3 under a linear ease.
double TweenModule::PlayheadAt(const TweenNode& seq, int loop, double u) const {
    double d = seq.duration;
    if (seq.loopType == LoopType::Yoyo && loop % 2 == 1) u = 1.0 - u;
    // A linear timeline stays in double precision, so items start on the exact frame.
    if (!seq.curved && seq.ease == Ease::Linear) return d * u;
    return d * EaseOf(seq, u);
}

void TweenModule::RenderSequence(TweenNode& n, double t) {
    // On a first render the timeline starts from before 0, so that items and callbacks placed at 0
    // are reached.
    if (n.lastRendered < 0.0) {
        n.timeline().loopIndex = 0;
        n.timeline().playhead = -1.0;
    }
    // An empty length has no loops to cross: the items at 0 are played in a single move, whatever
    // the loop count.
    if (n.duration <= 0.0) {
        MovePlayhead(n, 0.0);
        return;
    }
    int loop;
    double fraction;
    Phase(n, t, loop, fraction);
    // loopIndex is the loop the playhead is in. Going straight to the new loop's time would miss
    // whatever lay between the two.
    if (n.timeline().loopIndex != loop) {
        CrossLoops(n, loop);
        if (n.killed) return;
    }
    MovePlayhead(n, PlayheadAt(n, loop, fraction));
}

// Going from loop 0 to loop 1, Restart plays to the end, rewinds and lets MovePlayhead continue
// from before 0; Yoyo plays to the end and stays there, since loop 1 begins at that same place.
// The second half does the reverse for a sequence that its parent plays backwards.
void TweenModule::CrossLoops(TweenNode& n, int loop) {
    // Each loop boundary passed is played to its end, so that callbacks and items on it fire.
    int crossed = 0;
    while (n.timeline().loopIndex < loop) {
        MovePlayhead(n, PlayheadAt(n, n.timeline().loopIndex, 1.0));
        if (n.killed) return;
        ++n.timeline().loopIndex;
        if (n.loopType == LoopType::Restart) Rewind(n);
        // Setting loopIndex to the target ends the while, and the loops left over are not played.
        if (++crossed >= kMaxLoopsPerStep) n.timeline().loopIndex = loop;
    }
    while (n.timeline().loopIndex > loop) {
        MovePlayhead(n, PlayheadAt(n, n.timeline().loopIndex, 0.0));
        if (n.killed) return;
        --n.timeline().loopIndex;
        if (n.loopType == LoopType::Restart) FastForward(n);
        if (++crossed >= kMaxLoopsPerStep) n.timeline().loopIndex = loop;
    }
}

inline void TweenModule::RenderItem(TweenNode& c, double t) {
    // Most items are tweens set up already, with nothing to watch and no callbacks: applied here.
    if (c.kind == TweenNode::Kind::Tweener && c.setUp && !(c.targeted | c.watched | c.updates | c.completes)) {
        c.lastRendered = t;
        ApplyAt(c, t);
    } else {
        RenderNested(c, t);
    }
}

// Renders each item that the move from the old playhead touches, at its own local time. An item
// from 1 to 3 under a move from 2.5 to 4 is rendered at 2, its end, so a long step cannot leave it
// short; on the next move its end lies behind the playhead and it is skipped.
void TweenModule::MovePlayhead(TweenNode& seq, double to) {
    double from = seq.timeline().playhead;
    if (to >= from) {
        for (std::size_t i = 0; i < seq.timeline().items.size(); ++i) {
            SequenceItem& item = seq.timeline().items[i];
            // Items are sorted by start, so no later one has been reached either.
            if (item.start > to) break;
            if (!item.child) {
                // The old playhead is excluded and the new one included, so a callback fires once
                // per pass: at 2, it fires on a move from 1.5 to 2 and not on the next from 2 to
                // 2.5.
                if (from < item.start) Call(seq.timeline().callbacks[item.callback], seq);
            } else if (item.end >= from && !item.child->killed) {
                RenderItem(*item.child, Clamped(to - item.start, 0.0, item.end - item.start));
            }
            if (seq.killed) return;
        }
    } else {
        // Backwards, later items are undone first, so where two items move the same value the
        // earlier one has the last word.
        for (std::size_t i = seq.timeline().items.size(); i-- > 0;) {
            // A callback may have changed the items since the loop began.
            if (i >= seq.timeline().items.size()) continue;
            SequenceItem& item = seq.timeline().items[i];
            if (item.start > from) continue;
            if (!item.child) {
                // The mirror of the forward rule: a callback at 2 fires on a move from 2.5 to 2,
                // but not on one that starts at 2.
                if (to <= item.start && item.start < from) Call(seq.timeline().callbacks[item.callback], seq);
            } else if (item.end >= to && !item.child->killed) {
                RenderItem(*item.child, Clamped(to - item.start, 0.0, item.end - item.start));
            }
            if (seq.killed) return;
        }
    }
    seq.timeline().playhead = to;
}

// Fires no callbacks. setUp stays as it is, so each loop starts from the values read the first
// time and not from where the last loop ended.
void TweenModule::Rewind(TweenNode& seq) {
    // A restart loop begins from the start values: items already reached go back, last first.
    for (std::size_t i = seq.timeline().items.size(); i-- > 0;) {
        TweenNode* child = seq.timeline().items[i].child;
        // An item not reached yet has changed nothing, so there is nothing to put back.
        if (!child || child->killed || child->lastRendered < 0.0) continue;
        if (child->kind == TweenNode::Kind::Tweener) RenderTweener(*child, 0.0, false);
        else Rewind(*child);
        child->lastRendered = -1.0;
        if (child->kind == TweenNode::Kind::Sequence) {
            child->timeline().playhead = -1.0;
            child->timeline().loopIndex = 0;
        }
    }
    // Below 0, so that a callback placed at 0 fires again in the new loop.
    seq.timeline().playhead = -1.0;
}

// Goes through the items in timeline order, so the latest one leaves the final value, as playing
// forward would. No callbacks fire.
void TweenModule::FastForward(TweenNode& seq) {
    // Played backwards, a restart loop enters at its end.
    for (auto& item : seq.timeline().items) {
        TweenNode* child = item.child;
        if (!child || child->killed) continue;
        double full = FullDuration(*child);
        if (child->kind == TweenNode::Kind::Tweener) RenderTweener(*child, full, false);
        else FastForward(*child);
        child->lastRendered = full;
    }
    seq.timeline().playhead = seq.duration;
}

// ---- killing ----

void TweenModule::MarkKilled(TweenNode& n) {
    if (n.killed) return;
    n.killed = true;
    _dirty = true;
    for (auto& item : n.Items())
        if (item.child) MarkKilled(*item.child);
}

void TweenModule::Kill(TweenNode& n, bool complete) {
    if (n.killed) return;
    if (complete && !n.complete) {
        double full = FullDuration(n);
        // An endless tween has no end to move to, so it is killed where it stands and its
        // completion is not called.
        if (std::isfinite(full)) {
            // Raised while callbacks can run: Advance asserts if one of them enters it, and Sweep
            // holds back.
            ++_advancing;
            n.delayLeft = 0.0;
            n.position = full;
            RenderNode(n, full);
            n.complete = true;
            if (!n.killed && n.completes) Call(n.cold->onComplete, n);
            --_advancing;
        }
    }
    MarkKilled(n);
}

int TweenModule::KillTarget(const Object* targetKey, bool complete) {
    // Tweens without a target hold a null key, so a null argument would match them all.
    if (!targetKey) return 0;
    int killed = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        TweenNode& n = *_running[i];
        if (n.killed || n.nested || n.cold->targetKey != targetKey) continue;
        Kill(n, complete);
        ++killed;
    }
    return killed;
}

int TweenModule::KillAll(bool complete) {
    int killed = 0;
    // The size is read again on each turn, so tweens created by completion callbacks during the
    // walk are killed as well.
    for (std::size_t i = 0; i < _running.size(); ++i) {
        TweenNode& n = *_running[i];
        if (n.killed || n.nested) continue;
        Kill(n, complete);
        ++killed;
    }
    return killed;
}

bool TweenModule::IsTweening(const Object* targetKey) const {
    for (const TweenNode* node : _running) {
        const TweenNode& n = *node;
        // A tween whose target has died may still wait for its next step to be killed; it is not
        // reported.
        if (!n.killed && !n.nested && n.cold->targetKey == targetKey && !n.TargetDead()) return true;
    }
    return false;
}

int TweenModule::ActiveCount() const {
    int count = 0;
    for (const TweenNode* node : _running) {
        const TweenNode& n = *node;
        // Goes by flags only, so a tween whose target has died counts until a step marks it.
        if (!n.killed && !n.nested) ++count;
    }
    return count;
}

// Frees nested items first, while the timeline that lists them exists, then rebuilds node and cold
// state in place for the next NewNode.
void TweenModule::Release(TweenNode& n) {
    CHIMERA_ASSERT(n.killed, "releasing the slot of a live tween");
    for (auto& item : n.Items())
        if (item.child) Release(*item.child);
    TweenNodeCold* cold = n.cold;
    std::uint32_t slot = cold->slot;
    // The node's destructor also reads cold->plugin to learn whether the motion is owned there, so
    // the cold state has to outlive it.
    n.~TweenNode(); // its motion first: it may live in the cold state
    new (&n) TweenNode();
    cold->~TweenNodeCold();
    new (cold) TweenNodeCold();
    n.cold = cold;
    cold->slot = slot;
    _free.push_back(slot);
}

void TweenModule::Sweep() {
    if (!_dirty || _advancing > 0) return;
    _dirty = false;
    _dead.clear();
    std::size_t out = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        TweenNode* n = _running[i];
        // Tested before killed: a nested node is released through its sequence, and listing it as
        // dead too would release it twice.
        if (n->nested) continue; // its sequence owns it now
        if (n->killed) {
            _dead.push_back(n);
            continue;
        }
        // Survivors move down in order, so tweens keep advancing in the order they were created.
        _running[out++] = n;
    }
    _running.resize(out);
    for (TweenNode* n : _dead) Release(*n);
}

void TweenModule::Call(const std::function<void()>& callback, const TweenNode& from) {
    if (!callback) return;
    // The callback runs as a step of the object its tween (or the nearest sequence around it)
    // belongs to, so that work it asks for later ends with that object.
    const Object* owner = nullptr;
    // The nearest living target wins: a nested tween without one, or with a dead one, takes that
    // of the closest sequence around it.
    for (const TweenNode* n = &from; n && !owner; n = n->cold->parent)
        if (n->HasTarget() && !n->TargetDead()) owner = n->cold->targetKey;
    Engine& engine = Engine::Current();
    Engine::RunningScope running(engine, owner ? owner : engine.RunningObject());
    // Copied first: the callback may replace itself or kill its tween.
    auto run = callback;
    // An exception is logged and stops here, so one failing callback does not end the pass for
    // other tweens or leave _advancing raised.
    try {
        run();
    } catch (const std::exception& e) {
        Log::Write(std::string("tween callback failed: ") + e.what());
    } catch (...) {
        Log::Write("tween callback failed");
    }
}

} // namespace engine
