#pragma once
// Puts its object where the level's road ends, once the road is stretched to the level's length: a
// stand-in for the arena's place until the arena stands there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace content {

class PlaceAtRoadEnd : public engine::Component {
public:
    /// World offset from the road's last point, in units.
    engine::Vector3 offset{0.0f};

    /// The road is stretched in the game manager's creation step, so its end is known by now.
    void Start() override;
};

} // namespace content
