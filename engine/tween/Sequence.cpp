/*
 * Forwards each timeline edit from a sequence handle to the TweenModule, which does the placing.
 * Handles are resolved to nodes anew on every call, and an edit whose sequence or tween no longer
 * resolves is skipped. Each method returns the same handle, so a chain carries on either way.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenModule.h"

namespace engine {

namespace {
// The live node of a handle in the current engine, or nullptr.
TweenNode* NodeOf(const Tween& t) {
    // Find may give no module, so a handle used without one resolves to nullptr.
    TweenModule* m = TweenModule::Find();
    return m ? m->Node(t.Slot(), t.Id()) : nullptr;
}

// The live sequence of a handle, or nullptr (a handle made from a plain tween's has none).
TweenNode* SequenceOf(const Sequence& s) {
    TweenNode* n = NodeOf(s);
    // The kind is checked at run time because a Sequence can be built from any slot and id.
    return n && n->kind == TweenNode::Kind::Sequence ? n : nullptr;
}
} // namespace

Sequence Sequence::Append(Tween tween) const {
    TweenNode* seq = SequenceOf(*this);
    TweenNode* child = NodeOf(tween);
    // Current is reached only after both lookups succeeded, which proves that a module exists.
    if (seq && child) TweenModule::Current().Append(*seq, *child);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    TweenNode* seq = SequenceOf(*this);
    TweenNode* child = NodeOf(tween);
    if (seq && child) TweenModule::Current().Join(*seq, *child);
    return *this;
}

Sequence Sequence::Insert(float seconds, Tween tween) const {
    TweenNode* seq = SequenceOf(*this);
    TweenNode* child = NodeOf(tween);
    if (seq && child) TweenModule::Current().Insert(*seq, seconds, *child);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenNode* seq = SequenceOf(*this)) TweenModule::Current().AppendInterval(*seq, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // When the sequence is dead, the callback is dropped without being called.
    if (TweenNode* seq = SequenceOf(*this)) TweenModule::Current().AppendCallback(*seq, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> callback) const {
    if (TweenNode* seq = SequenceOf(*this)) TweenModule::Current().InsertCallback(*seq, seconds, std::move(callback));
    return *this;
}

} // namespace engine
