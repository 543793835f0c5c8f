/*
 * Builds the tweens and sequences that callers ask for. A factory puts a plugin into a tween of
 * the current TweenModule and returns a handle of slot and id; values, positions and scales go
 * through ValuePlugin, while rotations, jumps and shakes have their own plugins here. Setup must
 * run before Apply, as it stores the start values that Apply mixes from. Motions on a node both
 * watch its game object, so they end with it, and target it, so Kill and IsTweening find them.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/ValuePlugin.h"

namespace engine {

namespace {

// Mixes Euler angles and converts the result, rather than mixing quaternions, so a change of more
// than half a turn is really travelled: a change of 360 about one axis stands at 180 halfway,
// where two equal quaternions would give no motion.
class RotatePlugin : public TweenPlugin {
public:
    RotatePlugin(Transform& t, Vector3 to, RotateMode mode, bool local) : _t(&t), _to(to), _mode(mode), _local(local) {
        Watch(t.gameObject());
    }
    // A relative turn takes the given angles as the change, whatever the mode, so 720 makes two
    // full turns.
    void Setup(bool relative) override {
        _start = _local ? _t->LocalEulerAngles() : _t->EulerAngles();
        if (relative) {
            _change = _to;
        } else if (_mode == RotateMode::Fast) {
            // Each axis the short way: the difference folded into (-180, 180].
            for (int i = 0; i < 3; ++i) {
                // From 350 to 10 the difference is -340, which folds to 20, so the angle runs from
                // 350 to 370 instead of back through 180. One fold is enough only while the start
                // angle lies in [0, 360). An exact half turn always goes the positive way, since
                // -180 becomes 180.
                float d = WrapAngle360(_to[i]) - _start[i];
                if (d > 180.0f) d -= 360.0f;
                else if (d <= -180.0f) d += 360.0f;
                _change[i] = d;
            }
        } else {
            // The plain difference keeps whole turns: from 10 to 370 is a full 360, which the
            // short way would fold to nothing.
            _change = _to - _start;
        }
    }
    void Apply(float eased) override {
        Quaternion q = EulerToQuaternion(_start + _change * eased);
        if (_local) _t->SetLocalRotation(q);
        else _t->SetRotation(q);
    }

private:
    Transform* _t;
    Vector3 _to, _start{0.0f}, _change{0.0f};
    RotateMode _mode;
    bool _local;
};

// The whole jump in linear time; the sequence around it carries the ease.
class JumpPlugin : public TweenPlugin {
public:
    // At least one jump: with a count of zero the phase in Apply would stay at 1 and the body
    // would never rise.
    JumpPlugin(Transform& t, Vector3 end, float power, int jumps, bool local)
        : _t(&t), _end(end), _power(power), _jumps(std::max(1, jumps)), _local(local) {
        Watch(t.gameObject());
    }
    void Setup(bool relative) override {
        _start = _local ? _t->LocalPosition() : _t->Position();
        _target = relative ? _start + _end : _end;
    }
    // Moves along the straight line from start to target and adds the arc to y alone, so height
    // differences between the two ends are kept.
    void Apply(float e) override {
        Vector3 p = MixValues(_start, _target, e);
        // One rise and one mirrored fall per jump, OutQuad both ways.
        float u = e * static_cast<float>(_jumps);
        // At e = 1 with two jumps u is 2, which would open a third jump; it is held in the second
        // one, where the phase is 1 and the rise 0, so the body lands on the target. An ease that
        // overshoots past 1 also adds no rise.
        float j = std::floor(u);
        if (j >= static_cast<float>(_jumps)) j = static_cast<float>(_jumps) - 1.0f;
        float phase = std::clamp(u - j, 0.0f, 1.0f);
        // Folds the phase into a rise from 0 to 1 and back: phases 0.25 and 0.75 both give 0.5,
        // which OutQuad turns into 0.75 of the power.
        float half = phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f;
        p.y += _power * EvaluateEase(Ease::OutQuad, half);
        if (_local) _t->SetLocalPosition(p);
        else _t->SetPosition(p);
    }

private:
    Transform* _t;
    Vector3 _end, _start{0.0f}, _target{0.0f};
    float _power;
    int _jumps;
    bool _local;
};

// Rolls its whole path once in Setup, as offsets at evenly spaced points, and Apply only mixes
// between neighbours. The same progress therefore gives the same position until the next Setup.
class ShakePlugin : public TweenPlugin {
public:
    // Vibrato 10 over 0.5 seconds gives 5 segments. Two is the least that leaves a point between
    // the fixed ends, without which nothing would move.
    ShakePlugin(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut)
        : _t(&t), _strength(strength), _segments(std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration))),
          _randomness(std::clamp(randomness, 0.0f, 180.0f)), _fadeOut(fadeOut) {
        Watch(t.gameObject());
    }
    // The relative flag has no meaning here, since the shake returns to its own start.
    void Setup(bool) override {
        _start = _t->LocalPosition();
        _offsets.assign(static_cast<size_t>(_segments) + 1, Vector3(0.0f));
        // A random first direction, then each turn about 180 degrees +/- the randomness.
        Vector3 dir = RandomUnit();
        // The first and last offsets stay zero, so the motion leaves from the start position and
        // comes back to it. With 5 segments and fading, the four points between have magnitudes
        // 0.8, 0.6, 0.4 and 0.2.
        for (int i = 1; i < _segments; ++i) {
            float magnitude = _fadeOut ? static_cast<float>(_segments - i) / static_cast<float>(_segments) : 1.0f;
            _offsets[static_cast<size_t>(i)] = dir * _strength * magnitude;
            // An axis at right angles to the direction makes the turn tilt it by the full angle.
            // If the random vector is nearly parallel, the cross product is almost zero and
            // normalizing it would fail, so a world axis that is surely not parallel takes its
            // place.
            Vector3 axis = glm::cross(dir, RandomUnit());
            if (glm::length(axis) < 1e-4f)
                axis = glm::cross(dir, std::fabs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
            // The turn is applied to the reversed direction: randomness 0 swings back and forth on
            // one line, 180 allows a turn by any angle.
            float turn = Random::Range(-_randomness, _randomness);
            dir = glm::angleAxis(glm::radians(turn), glm::normalize(axis)) * -dir;
        }
    }
    void Apply(float e) override {
        CHIMERA_ASSERT(_offsets.size() == static_cast<size_t>(_segments) + 1, "a shake applied before its set-up");
        float u = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(_segments);
        // Keeps i + 1 inside the offsets when u reaches the segment count. With 5 segments, e =
        // 0.5 gives u = 2.5, halfway between points 2 and 3.
        int i = std::min(static_cast<int>(u), _segments - 1);
        Vector3 offset = e >= 1.0f ? Vector3(0.0f)
                                   : MixValues(_offsets[static_cast<size_t>(i)], _offsets[static_cast<size_t>(i) + 1],
                                               u - static_cast<float>(i));
        _t->SetLocalPosition(_start + offset);
    }

private:
    // Draws points in a cube until one falls inside the unit ball, because the cube's corners
    // would otherwise favour the diagonals. Very short vectors are dropped before the division.
    // About half of the draws pass, so the loop ends soon.
    static Vector3 RandomUnit() {
        for (;;) {
            Vector3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
            float len = glm::length(v);
            if (len > 1e-3f && len <= 1.0f) return v / len;
        }
    }
    Transform* _t;
    Vector3 _strength, _start{0.0f};
    int _segments;
    float _randomness;
    bool _fadeOut;
    std::vector<Vector3> _offsets;
};

// Pairs the slot with the id of the tween now in it, so the handle names that tween and not just
// the slot.
Tween Wrap(std::uint32_t slot) {
    TweenModule& m = TweenModule::Current();
    return Tween(slot, m.At(slot).cold->id);
}

// A value motion built inside its tween's node; `watched`, when given, owns what the setter writes.
template <class P, class... Args> Tween InPlaceValueTweenOf(const Object* watched, float duration, Args&&... args) {
    // ValuePlugin makes Watch public so that this step can call it from outside. With no object to
    // watch, the plugin has no owner.
    auto ready = [watched](P& p) {
        if (watched) p.Watch(*watched);
    };
    return Wrap(TweenModule::Current().CreateTweenerOf<P>(duration, ready, std::forward<Args>(args)...));
}
template <class T> using GivenValuePlugin = ValuePlugin<T, std::function<void(T)>>;
template <class T> using ReadValuePlugin = ValuePlugin<T, std::function<void(T)>, std::function<T()>>;

// A node's value, read and written by the node's own accessors, called directly.
template <class T, class Getter, class Setter>
Tween NodeTween(Transform& t, Getter getter, Setter setter, T to, float duration) {
    // The template names the setter before the getter, while the constructor takes the getter
    // first. Watching the object guards the accessors' node; setting the target serves the
    // lookups.
    return InPlaceValueTweenOf<ValuePlugin<T, Setter, Getter>>(&t.gameObject(), duration, std::move(getter),
                                                               std::move(setter), to)
        .SetTarget(t);
}

// Wraps a linear jump in a sequence so that one ease bends the time of all the jumps together. The
// explicit set-up at the end is needed because a motion in a sequence otherwise reads its start
// only when the playhead reaches it.
Sequence JumpSequence(Transform& t, Vector3 end, float power, int jumps, float duration, bool local) {
    TweenModule& m = TweenModule::Current();
    Tween jump = Wrap(m.CreateTweenerOf<JumpPlugin>(
        duration, [](JumpPlugin&) {}, t, end, power, jumps, local));
    // New tweens take the default ease; left in place it would act on top of the sequence's own.
    jump.SetEase(Ease::Linear);
    std::uint32_t slot = m.CreateSequence();
    Sequence s(slot, m.At(slot).cold->id);
    s.Append(jump).SetTarget(t).SetEase(m.defaultEase);
    // On its own the jump starts from where the body is now.
    m.SetUpTree(m.At(s.Slot()));
    return s;
}

} // namespace

// This and the other To overloads watch no object, so a caller whose callables touch something
// that can be destroyed must set a target or kill the tween in time. An empty getter makes the
// value start from zero.
Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return InPlaceValueTweenOf<ReadValuePlugin<float>>(nullptr, d, std::move(g), std::move(s), to);
}
Tween Tweens::To(std::function<void(float)> s, float from, float to, float d) {
    return InPlaceValueTweenOf<GivenValuePlugin<float>>(nullptr, d, std::move(s), from, to);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 to, float d) {
    return InPlaceValueTweenOf<ReadValuePlugin<Vector2>>(nullptr, d, std::move(g), std::move(s), to);
}
Tween Tweens::To(std::function<void(Vector2)> s, Vector2 from, Vector2 to, float d) {
    return InPlaceValueTweenOf<GivenValuePlugin<Vector2>>(nullptr, d, std::move(s), from, to);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 to, float d) {
    return InPlaceValueTweenOf<ReadValuePlugin<Vector3>>(nullptr, d, std::move(g), std::move(s), to);
}
Tween Tweens::To(std::function<void(Vector3)> s, Vector3 from, Vector3 to, float d) {
    return InPlaceValueTweenOf<GivenValuePlugin<Vector3>>(nullptr, d, std::move(s), from, to);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color to, float d) {
    return InPlaceValueTweenOf<ReadValuePlugin<Color>>(nullptr, d, std::move(g), std::move(s), to);
}
Tween Tweens::To(std::function<void(Color)> s, Color from, Color to, float d) {
    return InPlaceValueTweenOf<GivenValuePlugin<Color>>(nullptr, d, std::move(s), from, to);
}

Tween Tweens::ColorTo(const Object& target, std::function<Color()> g, std::function<void(Color)> s, Color to, float d) {
    // The target is what ties this tween to the object, as To itself gives it no owner.
    return To(std::move(g), std::move(s), to, d).SetTarget(target);
}

Tween Tweens::FadeTo(const Object& target, std::function<Color()> g, std::function<void(Color)> s, float alpha,
                     float d) {
    // The template arguments are spelled out to reach the header's template; a plain call would
    // choose this very overload again and never end.
    return FadeTo<std::function<Color()>, std::function<void(Color)>>(target, std::move(g), std::move(s), alpha, d);
}

// The lambdas hold the node by reference, which relies on NodeTween watching its game object. The
// same goes for the other node motions below.
Tween Tweens::Move(Transform& t, Vector3 to, float d) {
    return NodeTween<Vector3>(
        t, [&t] { return t.Position(); }, [&t](Vector3 p) { t.SetPosition(p); }, to, d);
}
Tween Tweens::LocalMove(Transform& t, Vector3 to, float d) {
    return NodeTween<Vector3>(
        t, [&t] { return t.LocalPosition(); }, [&t](Vector3 p) { t.SetLocalPosition(p); }, to, d);
}

namespace {
template <int Axis> Tween AxisMove(Transform& t, float to, float d, bool local) {
    auto get = [&t, local] { return (local ? t.LocalPosition() : t.Position())[Axis]; };
    auto set = [&t, local](float v) {
        // Reads the position afresh at each step and replaces one component, so MoveX and MoveY
        // can run on a node together without undoing each other.
        Vector3 p = local ? t.LocalPosition() : t.Position();
        p[Axis] = v;
        if (local) t.SetLocalPosition(p);
        else t.SetPosition(p);
    };
    return NodeTween<float>(t, get, set, to, d);
}
} // namespace

Tween Tweens::MoveX(Transform& t, float to, float d) { return AxisMove<0>(t, to, d, false); }
Tween Tweens::MoveY(Transform& t, float to, float d) { return AxisMove<1>(t, to, d, false); }
Tween Tweens::MoveZ(Transform& t, float to, float d) { return AxisMove<2>(t, to, d, false); }
Tween Tweens::LocalMoveX(Transform& t, float to, float d) { return AxisMove<0>(t, to, d, true); }
Tween Tweens::LocalMoveY(Transform& t, float to, float d) { return AxisMove<1>(t, to, d, true); }
Tween Tweens::LocalMoveZ(Transform& t, float to, float d) { return AxisMove<2>(t, to, d, true); }

Tween Tweens::Rotate(Transform& t, Vector3 to, float d, RotateMode mode) {
    // Needs no separate watch step, as the RotatePlugin constructor watches the node's object
    // itself.
    return InPlace<RotatePlugin>(d, t, to, mode, false).SetTarget(t);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 to, float d, RotateMode mode) {
    return InPlace<RotatePlugin>(d, t, to, mode, true).SetTarget(t);
}

Tween Tweens::Scale(Transform& t, Vector3 to, float d) {
    return NodeTween<Vector3>(
        t, [&t] { return t.LocalScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); }, to, d);
}
Tween Tweens::Scale(Transform& t, float to, float d) { return Scale(t, Vector3(to), d); }

Sequence Tweens::Jump(Transform& t, Vector3 end, float power, int jumps, float d) {
    return JumpSequence(t, end, power, jumps, d, false);
}
Sequence Tweens::LocalJump(Transform& t, Vector3 end, float power, int jumps, float d) {
    return JumpSequence(t, end, power, jumps, d, true);
}

Tween Tweens::ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // The duration goes in twice, as the tween's length and as a factor of the segment count.
    // Linear ease keeps the segments equally long in time.
    return InPlace<ShakePlugin>(d, t, d, strength, vibrato, randomness, fadeOut).SetTarget(t).SetEase(Ease::Linear);
}
Tween Tweens::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, d, Vector3(strength), vibrato, randomness, fadeOut);
}

Sequence Tweens::NewSequence() {
    TweenModule& m = TweenModule::Current();
    std::uint32_t slot = m.CreateSequence();
    return Sequence(slot, m.At(slot).cold->id);
}

// A tween with no plugin, which moves nothing and only counts down to its completion callback. It
// has no target, so the Kill overloads that take one do not reach it; the handle or KillAll does.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    return Wrap(TweenModule::Current().CreateTweener(nullptr, delay))
        .SetIgnoreTimeScale(ignoreTimeScale)
        .OnComplete(std::move(callback));
}

int Tweens::Kill(const Object& target, bool complete) { return TweenModule::Current().KillTarget(&target, complete); }
// Asks by the node's game object, so it also ends tweens that others aimed at that object, such as
// a colour fade.
int Tweens::Kill(const Transform& target, bool complete) {
    return Kill(static_cast<const Object&>(target.gameObject()), complete);
}
int Tweens::KillAll(bool complete) { return TweenModule::Current().KillAll(complete); }
bool Tweens::IsTweening(const Object& target) { return TweenModule::Current().IsTweening(&target); }
bool Tweens::IsTweening(const Transform& target) { return IsTweening(static_cast<const Object&>(target.gameObject())); }

Ease Tweens::DefaultEase() { return TweenModule::Current().defaultEase; }
// Held by the current engine's module, not by the process. Jump sequences read it when they are
// created.
void Tweens::SetDefaultEase(Ease ease) { TweenModule::Current().defaultEase = ease; }

} // namespace engine
