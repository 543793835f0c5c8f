#pragma once
// The library's built-in eases: each maps normalised time 0..1 to eased progress (0 at 0, 1 at 1,
// except where an ease overshoots or flashes by design).
#include <cstdint>

namespace engine {

/// A built-in ease. Stored as a 32-bit integer in data; the order never changes.
enum class Ease : std::int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// Back's overshoot, Elastic's amplitude and the Flash count when a tween sets none.
inline constexpr float DefaultEaseOvershoot = 1.70158f;

/// Eased progress of `ease` at normalised time `t` (0..1). `overshootOrAmplitude`: Back's overshoot,
/// Elastic's amplitude, or the number of flashes; `period`: Elastic's period as a fraction of the
/// duration (0 picks 0.3, or 0.45 for InOutElastic), or the Flash power in -1..1.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = DefaultEaseOvershoot, float period = 0.0f);

/// The ease's name as data writes it ("OutQuad"), and back; false when the name is unknown.
const char* EaseName(Ease ease);
bool ParseEase(const char* name, Ease& out);

} // namespace engine
