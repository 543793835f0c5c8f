#pragma once
// A layout group: places its active child nodes in a row or a column, with padding and spacing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LayoutGroup : public Component {
public:
    enum class Direction { Horizontal, Vertical };
    Direction direction = Direction::Vertical;
    /// Canvas units between neighbours.
    float spacing = 0.0f;
    /// Left, right, top, bottom, canvas units.
    Vector4 padding{0.0f};
    /// Where the row or column sits across its axis: 0 start (left or top), 0.5 centre, 1 end.
    float childAlignment = 0.5f;

    /// Places the children now.
    void Arrange();
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

} // namespace engine
