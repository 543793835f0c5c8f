#pragma once
// What a component mixes in to take animation events: it registers its handlers by function name,
// and the animator on its object calls those whose name an event carries.
//   class Fighter : public Component, public AnimationEventReceiver {
//   public:
//       Fighter() { OnAnimationEvent("DealDamage", &Fighter::DealDamage); }
//       void DealDamage(const AnimationEvent& e);
//   };
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    /// Calls every handler registered for the event's function name, in the order registered;
    /// returns how many there were.
    int ReceiveAnimationEvent(const AnimationEvent& event) const;
    /// Whether a handler is registered for `functionName`.
    bool HandlesAnimationEvent(std::string_view functionName) const;

protected:
    /// Registers a member function of the deriving class C for events calling `functionName`;
    /// it may take the whole event, its float, its integer, or nothing.
    template <class C> void OnAnimationEvent(std::string functionName, void (C::*handler)(const AnimationEvent&)) {
        Add(std::move(functionName), [self = Self<C>(), handler](const AnimationEvent& e) { (self->*handler)(e); });
    }
    template <class C> void OnAnimationEvent(std::string functionName, void (C::*handler)(float)) {
        Add(std::move(functionName),
            [self = Self<C>(), handler](const AnimationEvent& e) { (self->*handler)(e.floatParameter); });
    }
    template <class C> void OnAnimationEvent(std::string functionName, void (C::*handler)(int)) {
        Add(std::move(functionName),
            [self = Self<C>(), handler](const AnimationEvent& e) { (self->*handler)(e.intParameter); });
    }
    template <class C> void OnAnimationEvent(std::string functionName, void (C::*handler)()) {
        Add(std::move(functionName), [self = Self<C>(), handler](const AnimationEvent&) { (self->*handler)(); });
    }

private:
    template <class C> C* Self() {
        static_assert(std::is_base_of_v<AnimationEventReceiver, C>, "handlers belong to the receiving class");
        return static_cast<C*>(this);
    }
    void Add(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
        _handlers.emplace_back(std::move(functionName), std::move(handler));
    }

    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> _handlers;
};

} // namespace engine
