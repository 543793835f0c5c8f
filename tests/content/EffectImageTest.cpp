// The effects as a phone shows them: each played where the game plays it, as big as the game plays it
// and as far from the camera as the player watches it, in real 450x800 frames of the offscreen
// renderer over the sky's blue and the road's grey. At its fullest bloom each must cover at least its
// floor of pixels that stand out from the ground behind. The fullest frames are kept to look at, in
// chimera-effects in the temp folder. Skips (with the reason) where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/EffectLooks.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Render.h"
#include "tests/support/GameFixture.h"
#include "tests/support/OffscreenFixture.h"

using namespace engine;
using content::EffectLooks;

namespace {

constexpr int kWidth = 450, kHeight = 800;

class EffectImageTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        engine->AddModule<ParticlesModule>();
        std::string why;
        platform = testing_support::OffscreenPlatform(kWidth, kHeight, why);
        if (!platform) GTEST_SKIP() << "no offscreen GL context here: " << why;
    }

    // Plays `frames` frames, handing every third one's picture to `look`.
    void Watch(int frames, const std::function<void(const Image&)>& look) {
        int frame = 0;
        platform->Run(*engine, [&](float dt) {
            Frame::Run(*engine, dt);
            if (++frame % 3 == 0)
                if (auto picture = platform->CaptureFrame()) look(*picture);
            return frame < frames;
        });
    }

    std::unique_ptr<SdlPlatform> platform;
};

// The pixels that stand out from a plain `ground` (RGBA, 8 bits a channel).
int StandingOut(const Image& picture, Color ground) {
    const int g[3] = {static_cast<int>(ground.r * 255.0f + 0.5f), static_cast<int>(ground.g * 255.0f + 0.5f),
                      static_cast<int>(ground.b * 255.0f + 0.5f)};
    const std::vector<std::uint8_t>& px = picture.Pixels();
    int out = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        out += std::abs(px[i] - g[0]) + std::abs(px[i + 1] - g[1]) + std::abs(px[i + 2] - g[2]) > 51;
    return out;
}

// Where and how the game plays each effect: the scale it plays at, how far the camera watches it
// from and through which lens (the road's camera some 4.5 m off the mutant; the fight's 7 m off the
// fighters through its long lens; the punch's rig no nearer than 7 m for these figures), and the
// floor of pixels at its fullest (a 450x800 picture holds 360,000).
struct Showing {
    const char* name;
    float scale;
    float distance;
    int floor;
    float fieldOfView = 60.0f;
};
const Showing kShowings[] = {
    {"LandingSmokeVFX", 1.0f, 4.5f, 8000}, {"SplashVFX", 1.0f, 4.5f, 1600}, {"CutVFX", 1.0f, 4.5f, 2800},
    {"HealVFX", 0.25f, 4.5f, 2800},        {"PickupVFX", 0.5f, 4.5f, 4800}, {"HitVFX", 0.6f, 7.0f, 8000, 23.0f},
    {"FinalPunchVFX", 1.0f, 7.0f, 11000},  {"StunnedVFX", 1.0f, 7.0f, 850},
};
static_assert(std::size(kShowings) == EffectLooks::Names.size(), "one showing for each effect");

TEST_F(EffectImageTest, EveryEffectStandsOutAtPhoneSizeOverTheSkyAndTheRoad) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "chimera-effects";
    std::filesystem::create_directories(dir);
    struct Ground {
        const char* name;
        Color color;
    };
    const Ground grounds[] = {{"sky", Color(0.62f, 0.8f, 0.96f, 1.0f)}, {"road", Color(0.42f, 0.43f, 0.47f, 1.0f)}};
    for (const Showing& s : kShowings)
        for (const Ground& g : grounds) {
            const Color ground = g.color;
            SCOPED_TRACE(std::string(s.name) + " over the " + g.name);
            GameObject* effect = nullptr;
            LoadScene([&] {
                GameObject* camera = GameObject::Create("Main Camera");
                auto* cam = camera->AddComponent<Camera>();
                cam->fieldOfView = s.fieldOfView;
                cam->backgroundColor = ground;
                // Seen from above and behind, as the road's and the fight's cameras look down.
                camera->transform().SetPosition(Vector3(0.0f, 0.6f, -0.8f) * s.distance);
                camera->transform().LookAt(Vector3(0.0f));
                GameObject::Create("Sun")->AddComponent<Light>();
                effect = Instantiate(EffectLooks::Template(s.name), Vector3(0.0f), IdentityRotation());
                effect->transform().SetLocalScale(Vector3(s.scale));
            });
            effect->GetComponent<ParticleSystem>()->Play();
            int most = 0;
            std::shared_ptr<Image> fullest;
            Watch(45, [&](const Image& picture) {
                int out = StandingOut(picture, ground);
                if (out <= most) return;
                most = out;
                fullest = std::make_shared<Image>(picture);
            });
            ASSERT_TRUE(fullest) << "nothing shows";
            fullest->SavePng(dir / (std::string(s.name) + "-" + g.name + ".png"));
            EXPECT_GE(most, s.floor) << "pixels at the fullest bloom";
        }
}

} // namespace
