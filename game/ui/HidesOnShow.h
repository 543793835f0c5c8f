#pragma once
// An interface element that takes over from others when it is shown: the fight's screen hides the
// run's hint, whose prompt it replaces. They stay hidden once it closes again, since what they
// prompted for is over by then.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class GameObject;
}

class HidesOnShow : public engine::Component {
public:
    /// What this element replaces; deactivated each time it becomes active.
    std::vector<engine::Weak<engine::GameObject>> replaced;

    void OnEnable() override;
};
