#pragma once
// A render backend that times another's Submit, so that the browser's frame can be told apart into
// the scene's update and the draw submission.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class TimedRenderBackend : public RenderBackend {
public:
    explicit TimedRenderBackend(std::unique_ptr<RenderBackend> inner) : _inner(std::move(inner)) {}

    void Submit(const RenderFrame& frame) override;
    std::shared_ptr<Image> ReadPixels() override { return _inner->ReadPixels(); }

    /// Milliseconds the last Submit took (0 before the first).
    double LastSubmitMs() const { return _lastMs; }

private:
    std::unique_ptr<RenderBackend> _inner;
    double _lastMs = 0.0;
};

} // namespace engine
