#pragma once
// What a tween moves: it reads its start values when the tween is set up to run, and applies the
// eased progress. Each kind of motion (a value through a setter, a node's placement, a jump, a
// shake) is one plugin.
#include <memory>

#include "engine/core/Weak.h"

namespace engine {

class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    /// Reads the start values; `relative` makes the end the start plus the given change.
    virtual void Setup(bool relative) = 0;
    /// Applies eased progress `eased` (0 at the start values, 1 at the end values; may overshoot).
    virtual void Apply(float eased) = 0;
    /// The object that owns what Apply writes, or nullptr; its tween dies quietly with it. Its
    /// token is taken when the tween starts, while the object surely lives.
    const Object* Owner() const { return _owner; }

protected:
    /// Ties the plugin to the object that owns what Apply writes.
    void Watch(const Object& owner) { _owner = &owner; }

private:
    const Object* _owner = nullptr;
};

} // namespace engine
