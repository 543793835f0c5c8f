#pragma once
// Switches the renderer on its own object off while it is outside the main camera's view, and on
// again as soon as its bounds enter the view.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace VornTemplate::Extensions {

class RendererHandle : public engine::Component {
public:
    /// The renderer on this object, taken at creation.
    engine::Renderer* myRenderer = nullptr;

    void Awake() override;
    void LateUpdate() override;
};

} // namespace VornTemplate::Extensions
