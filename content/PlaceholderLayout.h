#pragma once
// A stand-in for a level's layout until the level data drives the scene: the road's length, the
// objects along it (gates, heal pickups, obstacles in the left, middle or right lane) and the
// level's fog and sky colours, varied by level number and the same for the same number.
#include <vector>

#include "engine/core/Math.h"

namespace content {

struct PlacedObject {
    enum class Kind { Gate, Pickup, Obstacle } kind = Kind::Gate;
    /// Distance along the road from the start, world units.
    float distance = 0.0f;
    /// -1 left, 0 middle, 1 right.
    int lane = 0;
    engine::Color color{1.0f};
};

struct PlaceholderLayout {
    float roadLength = 150.0f;
    std::vector<PlacedObject> objects;
    bool fog = true;
    engine::Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    engine::Color skyColor{0.30f, 0.55f, 0.90f, 1.0f};
    engine::Color horizonColor{0.80f, 0.88f, 0.96f, 1.0f};
    engine::Color groundColor{0.45f, 0.42f, 0.38f, 1.0f};

    /// The layout of level `level` (1..): longer and busier as the number grows.
    static PlaceholderLayout ForLevel(int level);
};

} // namespace content
