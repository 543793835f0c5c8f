// The SDL backends: mouse and touch into pointer input (origin bottom-left), no drawing while the
// window is minimised, and the fallback from a window to offscreen rendering without a display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderModule.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Each test gets its own 90 by 160 offscreen platform and an empty scene. The tests push SDL
// events from inside the frame callback and note the engine's state after each frame, so an event
// pushed in frame n shows up in note n + 1.
class SdlPlatformTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.width = 90;
        o.height = 160;
        try {
            platform = std::make_unique<SdlPlatform>(SdlPlatform::Mode::Offscreen, o);
        } catch (const PlatformError& e) {
            // GTEST_SKIP returns from SetUp, and gtest then leaves out the test body, which would
            // otherwise dereference the null platform.
            GTEST_SKIP() << "no offscreen GL context here: " << e.what();
        }
        LoadScene([] {});
    }
    // SDL_PushEvent copies the event into its queue, so the address of the local parameter is
    // enough.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, MouseAndTouchBecomePointerInputFromTheBottomLeft) {
    std::vector<InputState> seen;
    int frame = 0;
    platform->Run(*engine, [&](float dt) {
        SDL_Event e{};
        if (frame == 0) {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 10;
            e.button.y = 20;
            Push(e);
        } else if (frame == 1) {
            e.type = SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 10;
            e.button.y = 20;
            Push(e);
        } else if (frame == 2) {
            e.type = SDL_FINGERDOWN;
            // Touch positions are fractions of the window from its top left: 0.5 * 90 = 45 across,
            // and (1 - 0.25) * 160 = 120 up from the bottom.
            e.tfinger.x = 0.5f;
            e.tfinger.y = 0.25f;
            Push(e);
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_s;
            Push(key);
        }
        Frame::Run(*engine, dt);
        seen.push_back(engine->input);
        // Three frames push events; the fourth is there to read what the third pushed.
        return ++frame < 4;
    });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(engine->screenWidth, 90);
    EXPECT_EQ(engine->screenHeight, 160);
    // Events pushed during a frame are read at the start of the next.
    EXPECT_TRUE(seen[1].pressed);
    // The mouse gives pixels from the top, so y = 20 becomes 160 - 20 = 140.
    EXPECT_EQ(seen[1].position, Vector2(10, 140));
    EXPECT_TRUE(seen[2].released);
    EXPECT_TRUE(seen[3].pressed);
    EXPECT_EQ(seen[3].position, Vector2(45, 120));
    EXPECT_EQ(seen[3].keysDown, (std::vector<std::string>{"s"})); // key names in lower case
    EXPECT_TRUE(seen[2].keysDown.empty());
}

TEST_F(SdlPlatformTest, NoDrawingWhileMinimised) {
    std::vector<bool> paused;
    int frame = 0;
    platform->Run(*engine, [&](float dt) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = frame == 0 ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
        // Frames 1 and 3 fill in an event but do not send it, so the state has to hold by itself.
        if (frame == 0 || frame == 2) Push(e);
        Frame::Run(*engine, dt);
        paused.push_back(engine->GetModule<RenderModule>()->Paused());
        return ++frame < 4;
    });
    // Minimising is pushed in frame 0 and seen in frames 1 and 2; restoring is pushed in frame 2
    // and seen in frame 3.
    EXPECT_EQ(paused, (std::vector<bool>{false, true, true, false}));
}

TEST(PlatformChoice, AWindowWithoutADisplayRendersOffscreenAndSaysSo) {
    PlatformOptions o;
    o.width = 90;
    o.height = 160;
    std::string note;
    auto platform = CreatePlatform(o, note);
    // The backend depends on the machine; the note is checked just for the fallback to offscreen.
    if (platform->Name() == "desktop") GTEST_SKIP() << "a display is present";
    if (platform->Name() == "headless") GTEST_SKIP() << "no offscreen GL context here: " << note;
    EXPECT_EQ(platform->Name(), "offscreen");
    EXPECT_NE(note.find("no display"), std::string::npos) << note;
    EXPECT_NE(note.find("rendering offscreen instead"), std::string::npos) << note;
}

} // namespace
