#pragma once
// A renderer that draws nothing: it keeps the counts of the last frame it was given, for tests.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderer : public RenderBackend {
public:
    void Submit(const RenderFrame& frame) override;

    /// Frames handed over, and the sizes of the last one's lists.
    int framesSubmitted = 0;
    int lastOpaque = 0;
    int lastTransparent = 0;
    int lastShadowCasters = 0;
    bool lastHadSky = false;
    bool lastHadFog = false;
    int lastInterfaceQuads = 0;
};

} // namespace engine
