#pragma once
// The directional light: parallel light travelling along its node's forward axis, with an optional
// shadow map. The renderer uses the first active, enabled one; other kinds of light are not drawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    /// The light of the current scene, or nullptr.
    static Light* Main();

    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    /// Multiplier of the colour, >= 0.
    float intensity = 1.0f;
    /// Whether renderers that cast shadows darken what lies behind them.
    bool shadows = true;
    /// How dark a shadow is, 0 (none) to 1 (no direct light).
    float shadowStrength = 0.8f;
};

} // namespace engine
