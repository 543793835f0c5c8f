#pragma once
// What draws a prepared frame: the OpenGL ES renderer, or the null renderer in tests and headless runs.
#include <memory>

#include "engine/core/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ViewMeasure.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the frame into the current target.
    virtual void Submit(const RenderFrame& frame) = 0;
    /// The last frame drawn as a picture (rows from the top), or nullptr when it draws no pixels.
    virtual std::shared_ptr<Image> ReadPixels() { return nullptr; }
    /// Measures how much of each subject of `frame` (drawn last) shows; false when it draws no pixels.
    virtual bool MeasureViews(const RenderFrame& frame, ViewMeasure& out) {
        (void)frame;
        (void)out;
        return false;
    }
};

} // namespace engine
