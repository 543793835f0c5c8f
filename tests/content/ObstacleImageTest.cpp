// The obstacles as the player sees them from the throwers, in real frames of the offscreen renderer:
// each kind of the busiest level drawn a second's ride before it, and its motion showing between
// frames up to 2 s apart. The pictures are kept to look at, in chimera-obstacles in the temp folder.
// Skips (with the reason) where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "content/GameScene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Render.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UI.h"
#include "game/hazards/Obstacle.h"
#include "game/publisher/Publisher.h"
#include "tests/support/GameFixture.h"
#include "tests/support/OffscreenFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 225, kHeight = 400;

class ObstacleImageTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        std::string why;
        platform = testing_support::OffscreenPlatform(kWidth, kHeight, why);
        if (!platform) GTEST_SKIP() << "no offscreen GL context here: " << why;
    }

    std::shared_ptr<Image> Frames(int frames) {
        std::shared_ptr<Image> picture;
        platform->Run(*engine, [&](float dt) {
            Frame::Run(*engine, dt);
            if (--frames > 0) return true;
            picture = platform->CaptureFrame();
            return false;
        });
        return picture;
    }

    std::unique_ptr<SdlPlatform> platform;
};

// The share of pixels that differ clearly between two pictures.
double Changed(const Image& a, const Image& b) {
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f;
        }
    return static_cast<double>(changed) / (kWidth * kHeight);
}

TEST_F(ObstacleImageTest, EveryKindReadsFromTheThrowerAndMoves) {
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine->AddModule<TweenModule>();
    Store::SetInt("next_levelSc", 20); // every kind of obstacle
    LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
    ASSERT_TRUE(Frames(60));
    // Every template of the level built and started without a set-up error.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    std::vector<GameObject*> screens;
    engine->scene->ForEachActive([&](GameObject& go) {
        if (go.GetComponent<Canvas>()) screens.push_back(&go);
    });
    for (GameObject* screen : screens) screen->SetActive(false);

    // The first obstacle of each kind, by its placed root (the child of "Obstacles").
    std::map<ObstacleChoice, Transform*> firsts;
    engine->scene->ForEachActive([&](GameObject& go) {
        if (auto* o = go.GetComponent<Obstacle>()) {
            Transform* t = &o->transform();
            while (t->Parent() && t->Parent()->gameObject().Name() != "Obstacles") t = t->Parent();
            firsts.emplace(o->kind, t);
        }
    });
    ASSERT_EQ(firsts.size(), 5u);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "chimera-obstacles";
    std::filesystem::create_directories(dir);
    for (auto [kind, root] : firsts) {
        SCOPED_TRACE(EnumName(kind));
        // Where the player looks from: above and behind the rig, some 7 m (a second's ride) before.
        Vector3 at = root->Position();
        camera->transform().SetPosition({0.0f, 3.2f, at.z - 7.0f});
        camera->transform().LookAt({0.0f, 1.2f, at.z});
        auto first = Frames(1);
        ASSERT_TRUE(first);
        first->SavePng(dir / (std::string("obstacle-") + std::string(EnumName(kind)) + ".png"));
        // Swings and turns hold at their ends (the blade for up to 1.6 s): look again every 7 frames
        // (no whole number of the saw's teeth or the fan's blades turns by then) for up to 2 s.
        double most = 0.0;
        for (int look = 0; look < 17 && most <= 0.002; ++look) {
            auto later = Frames(7);
            ASSERT_TRUE(later);
            most = std::max(most, Changed(*first, *later));
        }
        EXPECT_GT(most, 0.002) << "no motion shows";
    }
}

} // namespace
