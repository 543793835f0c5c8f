// The pointer helpers: a click without drag, and pointer raycasts with and without a root.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/runtime/extensions/UIExtensions.h"
#include "game/runtime/utils/InputUtilities.h"
#include "game/runtime/utils/UIUtilities.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using VornTemplate::Utils::InputUtilities;
using VornTemplate::Utils::UIUtilities;

namespace {

// Starts the watch in Update, on the frame the pointer goes down.
struct Watcher : Component {
    int clicks = 0;
    void Update() override {
        // Called on every frame without looking at the pointer, so the helper itself has to decide
        // whether a press has just begun.
        InputUtilities::ClickWithoutDrag([this] { ++clicks; }, 1.0f, 0.3f, true);
    }
};

class ClickWithoutDragTest : public testing_support::EngineFixture {
protected:
    Watcher* watcher = nullptr;
    ClickWithoutDragTest() {
        // The module is in place before the scene loads, and the test without a press reads its
        // active count to show that no watch was started.
        engine->AddModule<TweenModule>();
        LoadScene([this] { watcher = GameObject::Create("w")->AddComponent<Watcher>(); });
    }
    // Press, hold for `held` seconds of real time in 0.05 s frames, release.
    int PressFor(float held) {
        // The watcher's count runs on across presses, so only the difference belongs to this one.
        int before = watcher->clicks;
        engine->input.PointerDown({1, 1});
        // One frame with the pointer down lets the watcher see the press before the hold is
        // counted. It also lengthens the press: holds of 0.15 and 0.4 s come to about 0.2 and 0.45
        // s, on either side of the 0.3 passed by the watcher.
        Step(1, 0.05f);
        StepSeconds(held, 0.05f);
        engine->input.PointerUp({1, 1});
        // The release is handled in the frames after it, so the count is read only once these have
        // run.
        Step(2, 0.05f);
        return watcher->clicks - before;
    }
};

TEST_F(ClickWithoutDragTest, ShortPressClicksLongPressDoesNotWhateverTheTimeScale) {
    struct Case {
        float timeScale, held;
        int clicks;
    } cases[] = {{1.0f, 0.15f, 1}, {1.0f, 0.4f, 0}, {0.0f, 0.15f, 1}, {0.0f, 0.4f, 0}};
    // The rows at time scale 0 expect the same clicks as those at 1, which holds only if the press
    // is measured in unscaled time.
    for (auto c : cases) {
        Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(PressFor(c.held), c.clicks) << c.timeScale << " " << c.held;
    }
}

TEST_F(ClickWithoutDragTest, WithoutAPressNothingStarts) {
    Step(5, 0.05f);
    engine->input.PointerUp({1, 1}); // a release with no watch running
    Step(1, 0.05f);
    EXPECT_EQ(watcher->clicks, 0);
    EXPECT_EQ(engine->GetModule<TweenModule>()->ActiveCount(), 0);
}

class UIUtilitiesTest : public testing_support::EngineFixture {};

TEST_F(UIUtilitiesTest, PointerOverInterfaceWithAndWithoutRoot) {
    Screen::SetSize(1080, 1920);
    GameObject *panel = nullptr, *other = nullptr;
    LayoutGroup* group = nullptr;
    LoadScene([&] {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<UINode>();
        canvas->AddComponent<Canvas>();
        panel = GameObject::Create("panel", &canvas->transform());
        // The panel has a node but no image, so the single hit expected below is its button.
        panel->AddComponent<UINode>()->sizeDelta = {400, 400};
        GameObject* button = GameObject::Create("button", &panel->transform());
        button->AddComponent<UINode>()->sizeDelta = {100, 100};
        button->AddComponent<UIImage>();
        group = panel->AddComponent<LayoutGroup>();
        other = GameObject::Create("other", &canvas->transform());
        auto* n = other->AddComponent<UINode>();
        n->sizeDelta = {100, 100};
        n->anchoredPosition = {0, -600};
        other->AddComponent<UIImage>();
    });
    // Lays the button out now, so that the rectangle read on the next line is its final place.
    VornTemplate::Extensions::UIExtensions::UpdateLayout(group);
    Rect r = panel->transform().GetChild(0)->gameObject().GetComponent<UINode>()->ScreenRect();
    engine->input.PointerMove(r.Center());
    Step();
    ASSERT_EQ(UIUtilities::GetMousePosUI().size(), 1u);
    EXPECT_TRUE(UIUtilities::IsPointerOverUIObject());
    // The hit is the button, a child of the panel: a root accepts hits on its descendants, while
    // the sibling given next does not.
    EXPECT_TRUE(UIUtilities::IsPointerOverUIObject(&panel->transform()));
    EXPECT_FALSE(UIUtilities::IsPointerOverUIObject(&other->transform()));
    // The centre of `other`: half of 1080 by 1920 is (540, 960), and its anchored position lies
    // 600 below that.
    engine->input.PointerMove({540, 960 - 600});
    Step();
    EXPECT_TRUE(UIUtilities::IsPointerOverUIObject());
    EXPECT_FALSE(UIUtilities::IsPointerOverUIObject(&panel->transform()));
    // Near the corner of the screen, clear of both images.
    engine->input.PointerMove({5, 5});
    Step();
    EXPECT_FALSE(UIUtilities::IsPointerOverUIObject());
}

} // namespace
