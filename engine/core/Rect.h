#pragma once
// An axis-aligned rectangle: its min corner and its size.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    Vector2 min{0.0f};
    Vector2 size{0.0f};
    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

} // namespace engine
