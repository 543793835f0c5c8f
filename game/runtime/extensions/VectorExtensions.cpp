/*
 * Returns changed copies of vectors, directions between points and random values from a range,
 * without altering the caller's vectors.
 */
#include "game/runtime/extensions/VectorExtensions.h"

#include "engine/core/Random.h"

namespace VornTemplate::Extensions {

namespace {
// The axis is 0, 1 or 2 for x, y or z. For (1, 2, 3), axis 1 and value 5, the result is (1, 7, 3)
// when relative and (1, 5, 3) otherwise.
engine::Vector3 With(engine::Vector3 v, int axis, float value, bool relative) {
    v[axis] = relative ? v[axis] + value : value;
    return v;
}
} // namespace

engine::Vector3 VectorExtensions::WithX(engine::Vector3 v, float value, bool relative) {
    return With(v, 0, value, relative);
}
engine::Vector3 VectorExtensions::WithY(engine::Vector3 v, float value, bool relative) {
    return With(v, 1, value, relative);
}
engine::Vector3 VectorExtensions::WithZ(engine::Vector3 v, float value, bool relative) {
    return With(v, 2, value, relative);
}

engine::Vector3 VectorExtensions::GetDirection(engine::Vector3 from, engine::Vector3 to, bool normalized) {
    engine::Vector3 d = to - from;
    return normalized ? engine::Normalized(d) : d;
}

float VectorExtensions::GetRandomBetweenXY(engine::Vector2 v) { return engine::Random::Range(v.x, v.y); }

} // namespace VornTemplate::Extensions
