#pragma once
// Applies the level's fog and sky at the start of each level attempt, until the level environment
// (its backdrops and their tint) lands: fog on unless the backdrop is None, the fog colour, the sky
// material by name, the ground in the environment colour when there is a backdrop.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace content {

class BackdropStandIn : public engine::Component {
public:
    /// The ground's renderer, tinted with the level's environment colour.
    engine::Renderer* ground = nullptr;

    void Start() override;
};

} // namespace content
