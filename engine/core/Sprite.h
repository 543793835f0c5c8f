#pragma once
// A sprite: a named rectangle of an image with a pivot. A sheet is one PNG with a slicing file
// beside it ("NAME.sprites.json": {"pixelsPerUnit": 100, "sprites": [{"name", "rect": [x, y, w, h],
// "pivot": [px, py]}]}, rect in pixels from the top-left, pivot 0..1 from the bottom-left).
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<const Image> image;
    /// x, y (from the top-left), width, height in pixels.
    Vector4 rect{0.0f};
    /// The anchor point within the rectangle, 0..1 from the bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    /// Pixels per world unit when drawn in the scene.
    float pixelsPerUnit = 100.0f;

    /// The size in world units.
    Vector2 WorldSize() const { return Vector2(rect.z, rect.w) / pixelsPerUnit; }
};

} // namespace engine
