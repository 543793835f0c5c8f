#include "tests/support/OffscreenFixture.h"

#include "engine/core/Frame.h"

namespace testing_support {

void OffscreenFixture::SetUp() {
    engine::PlatformOptions o;
    o.width = kSize;
    o.height = kSize;
    try {
        platform = std::make_unique<engine::SdlPlatform>(engine::SdlPlatform::Mode::Offscreen, o);
    } catch (const engine::PlatformError& e) {
        GTEST_SKIP() << "no offscreen GL context here: " << e.what();
    }
}

std::shared_ptr<engine::Image> OffscreenFixture::Frames(int frames, const std::function<void()>& afterLast) {
    std::shared_ptr<engine::Image> picture;
    platform->Run(*engine, [&](float dt) {
        engine::Frame::Run(*engine, dt);
        if (--frames > 0) return true;
        picture = platform->CaptureFrame();
        if (afterLast) afterLast();
        return false;
    });
    return picture;
}

} // namespace testing_support
