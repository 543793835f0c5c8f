// The game scene's look: a camera behind the start looking down the road, the sun, the level's
// fog and sky from its data, and every placed object drawn.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/GameScene.h"
#include "content/SkyMaterials.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/run/Syringe.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class GameSceneLookTest : public testing_support::GameFixture {
protected:
    // Loads the game scene on the given level. The client, the tween module and the stored level
    // number are set before the load, because building the scene depends on them. The single step
    // afterwards renders the frame that Frame() hands out and gives the scene's objects their
    // first update.
    void Play(int level) {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        engine->AddModule<TweenModule>();
        Store::SetInt("next_levelSc", level);
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        Step();
    }
    // Gives the frame of the latest step, so it is worth reading only after Play.
    const RenderFrame& Frame() { return engine->GetModule<RenderModule>()->LastFrame(); }
};

TEST_F(GameSceneLookTest, CameraBehindTheStartLooksDownTheFoggedRoad) {
    Play(1);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The road runs towards positive z from the start near 0, so a camera behind the start has a
    // negative z. A forward z above 0.8 keeps the view within about 37 degrees of the road's
    // direction, and a negative forward y tips it downwards.
    EXPECT_LT(camera->transform().Position().z, 0.0f);
    EXPECT_GT(camera->transform().Forward().z, 0.8f);
    EXPECT_LT(camera->transform().Forward().y, 0.0f);
    EXPECT_NE(Light::Main(), nullptr);
    const LevelInfo& level = GameManager::currentLevelInfo;
    // Fog is expected only on a level with a backdrop, so level 1 must have one for the checks
    // below to mean anything.
    ASSERT_NE(level.backgroundEnv, BackgroundEnv::None);
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::FogColor(), level.fogColor);
    ASSERT_NE(RenderSettings::Skybox(), nullptr);
    EXPECT_EQ(RenderSettings::Skybox()->Name(), level.skyboxMat);
    EXPECT_TRUE(Frame().sky != nullptr && Frame().fog.enabled);
}

TEST_F(GameSceneLookTest, AGatesSerumTakesItsColourAndTheSyringeStaysClear) {
    Play(1);
    std::vector<Syringe*> syringes;
    // The syringes are gathered first and checked afterwards, because a failed ASSERT inside the
    // callback would leave only the callback and let the test run on.
    engine->scene->ForEachActive([&](GameObject& go) {
        if (auto* s = go.GetComponent<Syringe>()) syringes.push_back(s);
    });
    ASSERT_FALSE(syringes.empty());
    for (Syringe* syringe : syringes) {
        ASSERT_TRUE(syringe->liqMesh && syringe->injectorMesh);
        EXPECT_EQ(syringe->liqMesh->gameObject().Name(), "Syringe Serum");
        EXPECT_EQ(syringe->injectorMesh->gameObject().Name(), "Syringe Body");
        // Copied before the serum changes: if body and serum shared one material, the new colour
        // would show up here as a difference.
        const Color body = syringe->injectorMesh->GetMaterial().GetColor();
        syringe->ChangeLiqColor(Color(1.0f, 0.2f, 0.1f, 1.0f));
        EXPECT_EQ(syringe->liqMesh->GetMaterial().GetColor(), Color(1.0f, 0.2f, 0.1f, 1.0f));
        EXPECT_EQ(syringe->injectorMesh->GetMaterial().GetColor(), body) << "the body and its rings keep their own";
    }
}

TEST_F(GameSceneLookTest, EveryPlacedObjectAndTheRoadAreDrawn) {
    Play(1);
    const LevelInfo& level = GameManager::currentLevelInfo;
    // Gates, heal pickups and obstacles are the objects the level's data places. Those culled from
    // the first frame are missing from its opaque list, which is why the culled count is added to
    // it below.
    size_t placed = level.gateObjects.size() + level.healPickupObjects.size() + level.obstacleObjects.size();
    ASSERT_GT(placed, 3u);
    // Each object is at least one box; the road, the ground, and the gates' pictures and panels come on top.
    EXPECT_GT(Frame().opaque.size() + engine->GetModule<RenderModule>()->LastCulled(), placed + 2);
    EXPECT_FALSE(Frame().transparent.empty());
    EXPECT_FALSE(Frame().shadowCasters.empty());
    bool road = false;
    // The road is known by its size alone: any opaque mesh with more than 500 vertices counts, so
    // a detailed model added to the scene could satisfy this check in its place.
    for (const DrawItem& d : Frame().opaque) road |= d.mesh->VertexCount() > 500; // the generated road
    EXPECT_TRUE(road);
}

TEST_F(GameSceneLookTest, TheLaunchedEnemyLandsOnGroundThatIsDrawnWhereItStands) {
    Play(1);
    Transform* landing = nullptr;
    engine->scene->ForEachActive([&](GameObject& go) {
        if (go.Name() == "Landing Ground" && !landing) landing = &go.transform();
    });
    ASSERT_NE(landing, nullptr);
    auto* collider = landing->gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The centre goes through the transform while the size is used as it stands, so the two boxes
    // compare rightly as long as the landing ground is neither scaled nor rotated.
    Vector3 centre = landing->TransformPoint(collider->Center());
    Bounds solid(centre, collider->Size()), drawn;
    auto renderers = landing->gameObject().GetComponentsInChildren<Renderer>();
    ASSERT_FALSE(renderers.empty()) << "an invisible floor";
    // The union starts from the first renderer's box and not from the default-made Bounds, so only
    // what is drawn shapes it.
    drawn = renderers.front()->GetBounds();
    for (Renderer* r : renderers) drawn.Encapsulate(r->GetBounds());
    // Flush on top, so the ragdoll rests on what is seen, and over the collider's whole extent.
    EXPECT_NEAR(drawn.Max().y, solid.Max().y, 1e-3f);
    // The drawn box may reach past the collider on any side but may fall short of it by no more
    // than a thousandth of a unit.
    EXPECT_LE(drawn.Min().x, solid.Min().x + 1e-3f);
    EXPECT_GE(drawn.Max().x, solid.Max().x - 1e-3f);
    EXPECT_LE(drawn.Min().z, solid.Min().z + 1e-3f);
    EXPECT_GE(drawn.Max().z, solid.Max().z - 1e-3f);
}

TEST_F(GameSceneLookTest, ALevelWithoutBackdropHasNoFogButItsSky) {
    // Searches levels 1 to 20 for the first without a backdrop. A level lacking the key reads as
    // an empty string and does not match. If none is found the value stays -1, and the assertion
    // stops the test before such a level is played.
    int none = -1;
    for (int level = 1; level <= 20 && none < 0; ++level)
        if (Resources::LoadJson("Levels/" + std::to_string(level)).value("backgroundEnv", "") == "None") none = level;
    ASSERT_GT(none, 0) << "the shipped levels have one without a backdrop";
    Play(none);
    EXPECT_FALSE(RenderSettings::Fog());
    // The fog is off, yet its colour is still taken from the level's data.
    EXPECT_EQ(RenderSettings::FogColor(), GameManager::currentLevelInfo.fogColor);
    EXPECT_EQ(RenderSettings::Skybox()->Name(), GameManager::currentLevelInfo.skyboxMat);
}

TEST_F(GameSceneLookTest, EachLevelShowsItsBackdropTintedOverTheGroundAndNoneShowsTheGround) {
    // Each round loads the scene anew, so the transforms are looked up again inside the loop and
    // never carried over from the round before.
    for (const char* backdrop : {"Pyramids", "City", "None"}) {
        SCOPED_TRACE(backdrop);
        int level = -1;
        for (int n = 1; n <= 20 && level < 0; ++n)
            if (Resources::LoadJson("Levels/" + std::to_string(n)).value("backgroundEnv", "") == backdrop) level = n;
        ASSERT_GT(level, 0);
        Play(level);
        // The backdrops ride beside the camera; the ground stays where the scene laid it.
        Transform *backdrops = nullptr, *ground = nullptr;
        engine->scene->ForEachActive([&](GameObject& go) {
            if (go.Name() == "Backdrops" && !backdrops) backdrops = &go.transform();
            if (go.Name() == "Ground" && !ground) ground = &go.transform();
        });
        ASSERT_NE(backdrops, nullptr);
        ASSERT_NE(ground, nullptr);
        ASSERT_EQ(backdrops->ChildCount(), 2);
        // A child shows only when its name equals the level's backdrop. For "Pyramids" one child
        // is active and the other is not; for "None" no name is expected to match, so both must be
        // inactive.
        for (Transform* kind : backdrops->Children()) {
            bool shown = kind->gameObject().Name() == backdrop;
            EXPECT_EQ(kind->gameObject().ActiveSelf(), shown) << kind->gameObject().Name();
            if (!shown) continue;
            auto renderers = kind->gameObject().GetComponentsInChildren<Renderer>();
            EXPECT_GE(renderers.size(), 2u) << "the model and its ground";
            for (Renderer* r : renderers)
                EXPECT_EQ(r->GetMaterial().GetColor(), GameManager::currentLevelInfo.envMatColor);
        }
        // The scene's own ground, green, under any backdrop's.
        Color green = ground->gameObject().GetComponent<Renderer>()->GetMaterial().GetColor();
        // Green is checked as the strongest channel and not as an exact colour, so the shade can
        // change without breaking the test.
        EXPECT_GT(green.g, green.r);
        EXPECT_GT(green.g, green.b);
    }
}

TEST(SkyMaterials, UnknownNamesFallBackToTheClearDayAndSaySo) {
    // The capture must exist before the load, or the message about the missing material would go
    // unrecorded.
    LogCapture log;
    auto sky = content::SkyMaterials::Load("Skies/Nowhere");
    EXPECT_EQ(sky->Name(), "Skies/ClearDay");
    EXPECT_EQ(sky->GetShader(), Material::Shader::Sky);
    EXPECT_TRUE(log.Contains("sky material \"Skies/Nowhere\" is missing"));
}

} // namespace

namespace {

class SceneBudgetTest : public testing_support::GameFixture {};

// The busiest first frame, with the level's objects, the two mutants (a torso and nine piece meshes
// each) and the arena's ten cubes with their labels, within 150 draws: copies of one mesh that look
// alike (the gates' frames, the syringes of one serum) share one draw.
TEST_F(SceneBudgetTest, EveryLevelDrawsWithinOneHundredAndFiftyDrawCalls) {
    // The client and the module are set up once, before the loop, and serve all twenty scene
    // loads.
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine->AddModule<TweenModule>();
    std::size_t most = 0;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Store::SetInt("next_levelSc", level);
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        Step();
        const RenderFrame& frame = engine->GetModule<RenderModule>()->LastFrame();
        // Only the opaque and transparent lists count towards the budget; shadow casters are left
        // out of it.
        std::size_t draws = frame.opaque.size() + frame.transparent.size();
        most = std::max(most, draws);
        // A level over the budget does not end the loop, so one run reports every level that
        // breaks it and the recorded maximum covers all twenty. The lower bound catches a nearly
        // empty scene, which would otherwise pass easily.
        EXPECT_LE(draws, 150u);
        EXPECT_GT(draws, 10u) << "the scene was built whole";
    }
    RecordProperty("most_draws", static_cast<int>(most));
    std::printf("most draws in a level's first frame: %zu\n", most);
}

} // namespace
