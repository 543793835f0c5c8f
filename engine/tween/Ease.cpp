/*
 * Computes eased progress from closed formulas, one case per ease, and converts eases to and from
 * their names. Bounce, elastic and flash cases share the helpers above the switch; the other cases
 * are worked out in place. The functions keep no state, so equal arguments give equal results. The
 * two extra parameters change meaning with the ease, and many cases ignore them.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four pieces of one parabola, each shifted to its own low point and raised. The pieces meet at 1:
// at t = 2 / 2.75 the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The same curve turned about its centre, so the small bounces come first.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// The elastic phase shift: an amplitude below 1 cannot reach the target, so it is raised to 1.
void ElasticShape(float& amplitude, float period, float& shift) {
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        // Chosen so that amplitude * sin(shift * 2pi / period) = 1, which makes the wave start
        // exactly one unit from its target. Amplitude 2 with period 0.3 gives asin(0.5) = pi / 6
        // and a shift of 0.025. At amplitude 1 this equals the quarter period used above.
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
}

// Flashes: `count` steps that go back and forth; `power` (-1..1) weights the steps towards the
// start (negative) or the end (positive).
float FlashWeighted(float count, float power, int step, float dir, float res) {
    float eased = 0.0f;
    float finalDecimals = 0.0f;
    // Odd steps use the previous step so the return step is not clamped.
    if (dir > 0 && static_cast<int>(count) % 2 == 0) ++step;
    else if (dir < 0 && static_cast<int>(count) % 2 != 0) ++step;
    // With count 4 and power 1, steps 1 and 2 both count as step 2 and peak at (4 - 2) / 4 = 0.5,
    // while steps 3 and 4 stay at 0. Power 0 takes neither branch and leaves res unchanged.
    if (power > 0) {
        float truncated = std::trunc(count);
        finalDecimals = count - truncated;
        // An odd count ends on a forward step, so the lowest level is raised as the steps pass,
        // reaching 1 at the last one.
        if (std::fmod(truncated, 2.0f) > 0) finalDecimals = 1 - finalDecimals;
        finalDecimals = finalDecimals * static_cast<float>(step) / count;
        eased = res * (count - static_cast<float>(step)) / count;
    } else if (power < 0) {
        power = -power;
        eased = res * static_cast<float>(step) / count;
    }
    res += (eased - res) * power + finalDecimals;
    // The raised level can push a peak past 1: count 3, power 0.5, step 1 at its top gives 1 - 1/6
    // + 1/3.
    return res > 1.0f ? 1.0f : res;
}

enum class FlashShape { Linear, In, Out, InOut };

float Flash(float t, float count, float power, FlashShape shape) {
    if (count <= 0.0f) count = 1.0f;
    // Steps count from 1, except that t = 0 gives step 0; that is even, and the arithmetic below
    // still brings it to u = 0.
    int step = static_cast<int>(std::ceil(t * count));
    float stepDuration = 1.0f / count;
    t -= stepDuration * static_cast<float>(step - 1);
    float dir = step % 2 != 0 ? 1.0f : -1.0f;
    // Even steps are measured back from their end. With count 2 and t = 0.75, step is 2, t becomes
    // 0.25, then -0.25, then 0.25 after the sign change, so u = 0.5, halfway back.
    if (dir < 0) t -= stepDuration;
    t *= dir;
    float u = t / stepDuration;
    float res = u;
    switch (shape) {
    case FlashShape::Linear:
        res = u;
        break;
    case FlashShape::In:
        res = u * u;
        break;
    case FlashShape::Out:
        res = -u * (u - 2.0f);
        break;
    case FlashShape::InOut: {
        // v runs 0..2 over one step, and the two halves meet at 0.5.
        float v = t / (stepDuration * 0.5f);
        if (v < 1.0f) res = 0.5f * v * v;
        else {
            v -= 1.0f;
            res = -0.5f * (v * (v - 2.0f) - 1.0f);
        }
        break;
    }
    }
    return FlashWeighted(count, power, step, dir, res);
}

} // namespace

// t is not clamped here. The circular eases take the root of 1 - t * t or a like term, which is
// NaN when t strays far enough outside 0..1.
float EvaluateEase(Ease ease, float t, float s, float period) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        if (t < 0.5f) return 2.0f * t * t;
        return -0.5f * ((2.0f * t - 1.0f) * (2.0f * t - 3.0f) - 1.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        // u runs 0..2. Past the middle, subtracting 2 measures it from the end: t = 0.75 gives u =
        // -0.5 and 0.5 * (-0.125 + 2) = 0.9375. The quartic and quintic versions work alike.
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * u * u * u;
        u -= 2.0f;
        return 0.5f * (u * u * u + 2.0f);
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.0f;
        // An even power loses the sign of u, so it is subtracted from 1 where the cubic and
        // quintic add it.
        return -(u * u * u * u - 1.0f);
    }
    case Ease::InOutQuart: {
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * u * u * u * u;
        u -= 2.0f;
        return -0.5f * (u * u * u * u - 2.0f);
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * u * u * u * u * u;
        u -= 2.0f;
        return 0.5f * (u * u * u * u * u + 2.0f);
    }
    case Ease::InExpo:
        // The power alone would leave 2^-10, about 0.001, at t = 0, so the end is returned
        // exactly.
        return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
    case Ease::InCirc:
        return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        float u = t * 2.0f;
        if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
        u -= 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic: {
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        float p = period == 0.0f ? 0.3f : period, shift;
        // Sets shift and may raise s, so it must run before the formula reads either.
        ElasticShape(s, p, shift);
        float u = t - 1.0f;
        return -(s * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        float p = period == 0.0f ? 0.3f : period, shift;
        ElasticShape(s, p, shift);
        return s * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        float p = period == 0.0f ? 0.45f : period, shift;
        ElasticShape(s, p, shift);
        float u = t * 2.0f - 1.0f;
        if (u < 0.0f) return -0.5f * (s * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / p));
        return s * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack:
        // Negative until t reaches s / (s + 1); the default overshoot dips to about -0.1.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // The larger factor makes up for halving the curve: with the default overshoot the dip
        // stays at about -0.1.
        float k = s * 1.525f;
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
        u -= 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
        return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::Flash:
        return Flash(t, s, period, FlashShape::Linear);
    case Ease::InFlash:
        return Flash(t, s, period, FlashShape::In);
    case Ease::OutFlash:
        return Flash(t, s, period, FlashShape::Out);
    case Ease::InOutFlash:
        return Flash(t, s, period, FlashShape::InOut);
    }
    // Reached only by a value that matches no enumerator, which is treated as linear.
    return t;
}

namespace {
// Indexed by the enum's numeric value, so the order must match its declaration; a name out of
// place would mislabel eases in both directions.
constexpr const char* kNames[] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
};
} // namespace

const char* EaseName(Ease ease) {
    // A negative value turns into a huge unsigned one, so the single range check below catches it
    // too.
    auto i = static_cast<std::size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "Linear";
}

bool ParseEase(const char* name, Ease& out) {
    // The match is exact, including case. `out` keeps its old value when nothing matches, and name
    // must not be null.
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (std::strcmp(kNames[i], name) == 0) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

} // namespace engine
