#pragma once
// A test engine that draws real frames: the fixture's engine on the offscreen GL backend, in a square
// picture. A test skips where no offscreen GL context can be made.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/platform/SdlPlatform.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

/// An offscreen GL platform drawing `width` x `height` pictures, or nullptr with the reason in `whyNot`
/// where no context can be made (the caller skips its test).
std::unique_ptr<engine::SdlPlatform> OffscreenPlatform(int width, int height, std::string& whyNot);

class OffscreenFixture : public EngineFixture {
protected:
    static constexpr int kSize = 160;

    void SetUp() override;
    /// Runs `frames` frames and returns the last one's picture (null when nothing was captured).
    /// `afterLast` runs once the last frame is drawn, while the GL renderer still lives.
    std::shared_ptr<engine::Image> Frames(int frames = 1, const std::function<void()>& afterLast = {});

    std::unique_ptr<engine::SdlPlatform> platform;
};

} // namespace testing_support
