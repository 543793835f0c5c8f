/*
 * Turns a failed platform construction into a skipped test, and drives the fixture's engine on
 * that platform for a set number of frames, keeping the last picture.
 */
#include "tests/support/OffscreenFixture.h"

#include "engine/core/Frame.h"

namespace testing_support {

std::unique_ptr<engine::SdlPlatform> OffscreenPlatform(int width, int height, std::string& whyNot) {
    engine::PlatformOptions o;
    o.width = width;
    o.height = height;
    try {
        return std::make_unique<engine::SdlPlatform>(engine::SdlPlatform::Mode::Offscreen, o);
    } catch (const engine::PlatformError& e) {
        whyNot = e.what();
        return nullptr;
    }
}

void OffscreenFixture::SetUp() {
    std::string why;
    platform = OffscreenPlatform(kSize, kSize, why);
    if (!platform) GTEST_SKIP() << "no offscreen GL context here: " << why;
}

std::shared_ptr<engine::Image> OffscreenFixture::Frames(int frames, const std::function<void()>& afterLast) {
    std::shared_ptr<engine::Image> picture;
    platform->Run(*engine, [&](float dt) {
        engine::Frame::Run(*engine, dt);
        // The count drops after the frame has run, so 3 gives three frames (2, 1, 0), and 0 or
        // less still draws one.
        if (--frames > 0) return true;
        picture = platform->CaptureFrame();
        if (afterLast) afterLast();
        return false;
    });
    return picture;
}

} // namespace testing_support
