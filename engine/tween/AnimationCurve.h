#pragma once
// A key-framed curve of a value over time (cubic Hermite between keys, with in and out tangents).
// As an ease it is read over normalised time 0..1.
#include <vector>

namespace engine {

/// One key: the value at a time, and the slopes (value per unit time) arriving and leaving.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time (equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth step from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The value at `time`; before the first key the first value, after the last the last; 0 with no keys.
    float Evaluate(float time) const;

    /// Adds a key, keeping the order; returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;
};

} // namespace engine
