/*
 * Counts what a frame holds instead of drawing it; each Submit replaces the previous figures and
 * adds one to the running number of frames.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::Submit(const RenderFrame& frame) {
    ++framesSubmitted;
    // Sums all three opaque lists, so moving draws between them leaves the total unchanged; an
    // instanced draw counts once.
    lastOpaque = static_cast<int>(frame.opaque.size() + frame.beneath.size() + frame.foreground.size());
    lastTransparent = static_cast<int>(frame.transparent.size());
    lastShadowCasters = static_cast<int>(frame.shadowCasters.size());
    lastHadSky = frame.sky != nullptr;
    lastHadFog = frame.fog.enabled;
    lastInterfaceQuads = static_cast<int>(frame.ui.size());
}

} // namespace engine
