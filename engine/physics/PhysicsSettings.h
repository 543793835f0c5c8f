#pragma once
// The world-wide physics settings of one engine: gravity and the layer collision matrix.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// The settings a physics world reads.
struct PhysicsSettings {
    /// Units per second squared.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Bit b of entry a is set when layers a and b collide.
    std::array<std::uint32_t, 32> layerMatrix;

    PhysicsSettings() { layerMatrix.fill(0xffffffffu); }
    /// Whether colliders on layers a and b (0..31) meet; a layer out of range meets everything.
    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
    }
};

} // namespace engine
