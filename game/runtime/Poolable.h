#pragma once
// The marker on each pooled copy: whether it is handed out, and which pool handed it out.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class Pooler;

class Poolable : public engine::Component {
public:
    /// True while the copy is handed out; a free copy is inactive.
    bool imTaken() const { return _imTaken; }
    /// The pool that handed the copy out (set at every hand-out).
    engine::Weak<Pooler> myPooler;

    /// Returns this copy to myPooler.
    void ClearMe();
    void Taken(bool status) { _imTaken = status; }

private:
    bool _imTaken = false;
};
