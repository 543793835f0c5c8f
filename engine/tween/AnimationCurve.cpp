/*
 * Keeps keys sorted by time and interpolates between the two neighbours of the requested time.
 * Every way of adding keys preserves that order, because evaluation finds its segment by binary
 * search.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time have no finite slope, so 0 stands in for the division.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe key) {
    // Finds the first later key, so a new key lands after existing ones of equal time, as in the
    // constructor's stable sort.
    auto it =
        std::upper_bound(_keys.begin(), _keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time, so span scales them to the segment. Linear(0, 0, 2, 4) at 0.5
    // has s = 0.25 and gives 0.5625 + 0.625 - 0.1875 = 1, on the line.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
