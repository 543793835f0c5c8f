#pragma once
// The motion of a value read through a getter (or given) and written through a setter, optionally
// watching the object that owns what the setter writes, and the motion of a colour's alpha alone. The getter and setter
// are kept as they are given (a lambda is called directly, not through std::function); an empty std::function reads as
// no getter (the given start) or no setter (nothing written).
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

/// Exact at both ends, so a tween lands on its end value.
template <class T> T MixValues(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }

/// Whether a callable is there to call: only a std::function (or a pointer) can be empty.
template <class F> bool HasCallable(const F& f) {
    if constexpr (std::is_constructible_v<bool, const F&>) return static_cast<bool>(f);
    else return true;
}

/// The getter of a value motion whose start is given.
struct GivenStart {};

template <class T, class Setter, class Getter = GivenStart> class ValuePlugin : public TweenPlugin {
public:
    ValuePlugin(Getter getter, Setter setter, T to) : _getter(std::move(getter)), _setter(std::move(setter)), _to(to) {}
    ValuePlugin(Setter setter, T from, T to) requires std::is_same_v<Getter, GivenStart>
        : _setter(std::move(setter)), _from(from), _to(to) {}

    using TweenPlugin::Watch;
    void Setup(bool relative) override {
        if constexpr (std::is_same_v<Getter, GivenStart>) _start = _from;
        else _start = HasCallable(_getter) ? static_cast<T>(_getter()) : _from;
        _end = relative ? _start + _to : _to;
    }
    void Apply(float eased) override {
        if (HasCallable(_setter)) _setter(MixValues(_start, _end, eased));
    }

private:
    [[no_unique_address]] Getter _getter{};
    Setter _setter;
    T _from{}, _to{}, _start{}, _end{};
};

/// The motion of a colour's alpha alone: red, green and blue are read afresh at each step and kept.
template <class Getter, class Setter> class AlphaPlugin : public TweenPlugin {
public:
    AlphaPlugin(Getter getter, Setter setter, float alpha)
        : _getter(std::move(getter)), _setter(std::move(setter)), _to(alpha) {}
    void Setup(bool relative) override {
        _start = HasCallable(_getter) ? _getter().a : 0.0f;
        _end = relative ? _start + _to : _to;
    }
    void Apply(float eased) override {
        if (!HasCallable(_getter) || !HasCallable(_setter)) return;
        Color c = _getter();
        c.a = MixValues(_start, _end, eased);
        _setter(c);
    }

private:
    Getter _getter;
    Setter _setter;
    float _to, _start = 0.0f, _end = 0.0f;
};

} // namespace engine
