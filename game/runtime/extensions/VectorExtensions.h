#pragma once
#include "engine/core/Math.h"

namespace VornTemplate::Extensions {

class VectorExtensions {
public:
    /// A copy of `v` with x (y, z) replaced by `value`, or increased by it when `relative`.
    static engine::Vector3 WithX(engine::Vector3 v, float value, bool relative = false);
    static engine::Vector3 WithY(engine::Vector3 v, float value, bool relative = false);
    static engine::Vector3 WithZ(engine::Vector3 v, float value, bool relative = false);
    /// `to` minus `from`, of unit length when `normalized` (too short to normalise: zero).
    static engine::Vector3 GetDirection(engine::Vector3 from, engine::Vector3 to, bool normalized = false);
    /// A float drawn from the engine's generator between v.x (minimum) and v.y (maximum), both included.
    static float GetRandomBetweenXY(engine::Vector2 v);
};

} // namespace VornTemplate::Extensions
