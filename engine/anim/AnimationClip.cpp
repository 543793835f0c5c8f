/*
 * Samples key-framed curves, keeps a clip's events in time order and maps a running playhead to a
 * time inside the clip. The animator calls TimeAt first and hands the result to each curve's
 * Evaluate, which needs a full stride of floats in the values for each key time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Curves store x, y, z, w, while the constructor takes w first.
Quaternion QuaternionAt(const float* v) { return Quaternion(v[3], v[0], v[1], v[2]); }

void Store(Quaternion q, float* out) {
    q = glm::normalize(q);
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
}

} // namespace

void AnimationClip::Curve::Evaluate(float time, float* out) const {
    const size_t n = times.size();
    if (n == 0) return;
    const auto c = static_cast<size_t>(components);
    const bool cubic = interpolation == Interpolation::CubicSpline;
    // A cubic key holds three blocks of c floats: with c = 3 the stride is 9 and the value starts
    // at offset 3.
    const size_t stride = cubic ? 3 * c : c;
    const size_t valueAt = cubic ? c : 0;
    const bool rotation = property == Property::Rotation;
    auto value = [&](size_t k) { return values.data() + k * stride + valueAt; };
    auto copy = [&](size_t k) {
        std::copy_n(value(k), c, out);
        if (rotation) Store(QuaternionAt(out), out);
    };
    // The negated test also sends a NaN time to the first key.
    if (n == 1 || !(time > times[0])) return copy(0);
    if (time >= times[n - 1]) return copy(n - 1);
    // times[k] <= time < times[k + 1], so the span is never empty.
    size_t k = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    // Of two keys at the same time the later wins: for keys 0, 1, 1, 2 and time 1, k is 2.
    const float span = times[k + 1] - times[k];
    const float u = (time - times[k]) / span;
    switch (interpolation) {
    case Interpolation::Step:
        return copy(k);
    case Interpolation::Linear:
        if (rotation) return Store(glm::slerp(QuaternionAt(value(k)), QuaternionAt(value(k + 1)), u), out);
        for (size_t i = 0; i < c; ++i) out[i] = Lerp(value(k)[i], value(k + 1)[i], u);
        return;
    case Interpolation::CubicSpline: {
        // Hermite between the two keys; tangents are per second, so they scale with the span.
        const float u2 = u * u, u3 = u2 * u;
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        const float* outTangent = values.data() + k * stride + 2 * c;
        const float* inTangent = values.data() + (k + 1) * stride;
        for (size_t i = 0; i < c; ++i)
            out[i] = h00 * value(k)[i] + h10 * span * outTangent[i] + h01 * value(k + 1)[i] + h11 * span * inTangent[i];
        if (rotation) Store(QuaternionAt(out), out);
        return;
    }
    }
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

double AnimationClip::TimeAt(double seconds, bool loop) const {
    if (!(length > 0.0f)) return 0.0;
    const double l = length;
    if (!loop) return std::clamp(seconds, 0.0, l);
    double t = std::fmod(seconds, l);
    // fmod keeps the sign: -0.5 s in a 2 s clip gives -0.5, which wraps to 1.5.
    return t < 0.0 ? t + l : t;
}

} // namespace engine
