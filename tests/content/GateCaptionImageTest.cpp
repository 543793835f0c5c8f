// A gate's caption as the game shows it, read from a real frame of the offscreen renderer: letters
// on the gate's panel, not a solid box, on a double gate and on a single gate alike. Skips (with the
// reason) where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/GameScene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Render.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UI.h"
#include "game/publisher/Publisher.h"
#include "game/run/DoubleGate.h"
#include "game/run/PartCaption.h"
#include "tests/support/OffscreenFixture.h"

using namespace engine;

namespace {

class GateCaptionImageTest : public testing_support::OffscreenFixture {
protected:
    /// The caption of the first gate that `find` gives on the level the store's `storedLevel` plays,
    /// once the level shows.
    template <class Find> WorldText* CaptionOnLevel(int storedLevel, Find find) {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        engine->AddModule<TweenModule>();
        Store::SetInt("next_levelSc", storedLevel);
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        if (!Frames(90)) return nullptr; // past the opening fade
        WorldText* caption = nullptr;
        engine->scene->ForEachActive([&](GameObject& go) {
            if (!caption) caption = find(go);
        });
        return caption;
    }
    void ExpectLetters(WorldText* caption);
};

TEST_F(GateCaptionImageTest, ADoubleGatesCaptionShowsLettersNotABox) {
    WorldText* caption = CaptionOnLevel(3, [](GameObject& go) -> WorldText* {
        auto* gate = go.GetComponent<DoubleGate>();
        return gate ? gate->FirstGateOptions().partText : nullptr;
    });
    ExpectLetters(caption);
}

TEST_F(GateCaptionImageTest, ASingleGateNamesItsPartInLetters) {
    WorldText* caption = CaptionOnLevel(1, [](GameObject& go) -> WorldText* {
        return go.GetComponent<PartCaption>() ? go.GetComponent<WorldText>() : nullptr;
    });
    ExpectLetters(caption);
    if (caption) {
        const std::string& text = caption->Text();
        EXPECT_TRUE(text == "ARMS" || text == "HEAD" || text == "LEGS") << text;
    }
}

void GateCaptionImageTest::ExpectLetters(WorldText* caption) {
    ASSERT_NE(caption, nullptr);
    ASSERT_FALSE(caption->Text().empty());
    // The scene alone (the start screen lies over it), the camera straight in front of the caption,
    // on the side it reads from.
    std::vector<GameObject*> screens;
    engine->scene->ForEachActive([&](GameObject& go) {
        if (go.GetComponent<Canvas>()) screens.push_back(&go);
    });
    for (GameObject* screen : screens) screen->SetActive(false);
    // Read from a stride away, nearer than the game's camera ever comes, where the gate would fade.
    engine->scene->ForEachActive([](GameObject& go) {
        for (Renderer* r : go.GetComponents<Renderer>()) r->fadeNearCamera = Vector2(0.0f);
    });
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    Transform& at = caption->transform();
    camera->transform().SetPosition(at.TransformPoint({0.0f, 0.0f, -1.0f / at.LossyScale().z}));
    camera->transform().LookAt(at.Position());
    auto picture = Frames(1);
    ASSERT_TRUE(picture);

    // The caption's box on the screen (picture rows run from the top).
    Bounds box = caption->GetBounds();
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p = box.center + box.extents * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        Vector3 s = camera->WorldToScreenPoint(p);
        x0 = std::min(x0, static_cast<int>(s.x)), x1 = std::max(x1, static_cast<int>(s.x));
        y0 = std::min(y0, kSize - 1 - static_cast<int>(s.y)), y1 = std::max(y1, kSize - 1 - static_cast<int>(s.y));
    }
    x0 = std::max(x0 + 1, 0), y0 = std::max(y0 + 1, 0), x1 = std::min(x1 - 1, kSize - 1),
    y1 = std::min(y1 - 1, kSize - 1);
    ASSERT_GT(x1 - x0, 20) << caption->Text() << " is too small to read";
    ASSERT_GT(y1 - y0, 4);
    // Pixels of the caption's own colour are its strokes; the plate behind shows between them.
    const Color tint = caption->GetColor();
    int ink = 0, total = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Color c = picture->PixelAt(x, y);
            ink += std::max({std::abs(c.r - tint.r), std::abs(c.g - tint.g), std::abs(c.b - tint.b)}) < 0.12f;
            ++total;
        }
    EXPECT_GT(ink, total / 10) << caption->Text() << ": strokes";
    EXPECT_LT(ink, total * 3 / 4) << caption->Text() << ": a solid box, not letters";
}

} // namespace
