#pragma once
// engine/tween: the tweening library. Tweens of floats, vectors, colours and rotations through
// setters or on scene nodes (move, rotate, scale, jump, position shake), sequences, loops (restart,
// yoyo, endless), delays, game or unscaled time, targets, callbacks, delayed calls, queries and
// kills, the built-in eases and animation curves as eases. Start values are read when a motion is
// set up to run: at creation on its own, when its sequence's playhead first reaches it in one.
// Tweens on destroyed targets die quietly; a throwing callback is logged and the rest go on.
// It does not know materials, sprites, images or texts: their colour and alpha plug in through
// ColorTo and FadeTo with a getter and a setter. It runs on the main thread only.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/ValuePlugin.h"

namespace engine {

class Object;
class Transform;

/// The kinds of value a tween moves through a setter.
template <class T>
concept TweenedValue =
    std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

/// The static face of the current engine's tween module (added to the engine on first use).
class Tweens {
public:
    // Values through a setter. With a getter the start is read when the tween is set up;
    // with `from` it is used as given.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<void(float)> setter, float from, float to, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration);
    static Tween To(std::function<void(Vector2)> setter, Vector2 from, Vector2 to, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
    static Tween To(std::function<void(Vector3)> setter, Vector3 from, Vector3 to, float duration);
    /// Colours (r, g, b, a in 0..1) are four-float vectors.
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    static Tween To(std::function<void(Color)> setter, Color from, Color to, float duration);
    /// The same with callables kept as they are (a lambda is called directly, not through std::function).
    template <class T, class Setter>
    requires TweenedValue<T> && std::is_invocable_v<Setter&, T>
    static Tween To(Setter setter, T from, T to, float duration) {
        return InPlace<ValuePlugin<T, Setter>>(duration, std::move(setter), from, to);
    }
    template <class T, class Getter, class Setter>
    requires TweenedValue<T> && std::is_invocable_r_v<T, Getter&> && std::is_invocable_v<Setter&, T>
    static Tween To(Getter getter, Setter setter, T to, float duration) {
        return InPlace<ValuePlugin<T, Setter, Getter>>(duration, std::move(getter), std::move(setter), to);
    }

    /// The colour of something owned by `target` (a material, sprite, image or text): the tween
    /// dies with the target.
    static Tween ColorTo(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter,
                         Color to, float duration);
    template <class Getter, class Setter>
    requires std::is_invocable_r_v<Color, Getter&> && std::is_invocable_v<Setter&, Color>
    static Tween ColorTo(const Object& target, Getter getter, Setter setter, Color to, float duration) {
        return To(std::move(getter), std::move(setter), to, duration).SetTarget(target);
    }
    /// Only the alpha of that colour, to `alpha` (0..1); red, green and blue stay as they are.
    static Tween FadeTo(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter,
                        float alpha, float duration);
    template <class Getter, class Setter>
    requires std::is_invocable_r_v<Color, Getter&> && std::is_invocable_v<Setter&, Color>
    static Tween FadeTo(const Object& target, Getter getter, Setter setter, float alpha, float duration) {
        return InPlace<AlphaPlugin<Getter, Setter>>(duration, std::move(getter), std::move(setter), alpha)
            .SetTarget(target);
    }

    // Motions on a scene node; each targets the node's object.
    /// World position, and local position, to `to`.
    static Tween Move(Transform& t, Vector3 to, float duration);
    static Tween LocalMove(Transform& t, Vector3 to, float duration);
    /// One axis of the world or local position.
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    /// World or local rotation to Euler angles `to` (degrees).
    static Tween Rotate(Transform& t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
    /// Local scale.
    static Tween Scale(Transform& t, Vector3 to, float duration);
    static Tween Scale(Transform& t, float to, float duration);
    /// A jump to world (or local) position `end`: x and z go linearly, y rises by `power` and falls
    /// back `jumps` times on top of the drift to the end height; it lands exactly on `end`. A
    /// sequence eased with the default ease unless the caller eases it.
    static Sequence Jump(Transform& t, Vector3 end, float power, int jumps, float duration);
    static Sequence LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration);
    /// Shakes the local position: vibrato x duration segments (at least 2), each turning about 180
    /// degrees +/- up to `randomness` degrees, `strength` per axis, falling off linearly when
    /// `fadeOut`; it ends exactly where it began. Linear unless eased.
    static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    /// A new empty sequence.
    static Sequence NewSequence();
    /// Calls `callback` after `delay` seconds, unscaled unless `ignoreTimeScale` is false; never
    /// inside this call, at the earliest in the next frame's advance.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

    /// Kills every tween and sequence of `target`; returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    /// Kills every tween, sequence and delayed call; returns how many.
    static int KillAll(bool complete = false);
    /// Whether some live tween or sequence targets `target`.
    static bool IsTweening(const Object& target);
    static bool IsTweening(const Transform& target);

    /// The ease new tweens take (OutQuad unless changed).
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

private:
    /// A motion built inside its tween's node (or beside it, when too large).
    template <class P, class... Args> static Tween InPlace(float duration, Args&&... args) {
        TweenModule& module = TweenModule::Current();
        std::uint32_t slot = module.CreateTweenerOf<P>(
            duration, [](P&) {}, std::forward<Args>(args)...);
        return Tween(slot, module.At(slot).cold->id);
    }
};

} // namespace engine
