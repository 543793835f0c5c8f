#pragma once
// How a collider's surface grips and bounces.

namespace engine {

/// Surface settings of a collider; a contact uses the mean of the two colliders' values.
struct PhysicsMaterial {
    /// Resistance to sliding, 0 (ice) and up; 0.6 by default.
    float friction = 0.6f;
    /// Share of the approach speed kept after an impact, 0 (dead) to 1 (fully elastic).
    float bounciness = 0.0f;
};

} // namespace engine
