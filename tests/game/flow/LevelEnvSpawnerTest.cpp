// The level's backdrop, fog and sky at the start step: the first row of the level's kind shown and
// tinted on its own material instances, every other backdrop hidden, the fog on only with a backdrop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelEnvSpawner.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

// The three colours differ from each other, so a renderer left as authored, one tinted and one
// given the fog colour by mistake can be told apart.
const Color kAuthored(0.2f, 0.3f, 0.4f, 1.0f);
const Color kTint(0.9f, 0.7f, 0.5f, 1.0f);
const Color kFog(0.6f, 0.5f, 0.4f, 1.0f);

class LevelEnvSpawnerTest : public testing_support::GameFixture {
protected:
    struct Backdrop {
        GameObject* root;
        MeshRenderer* renderer; // on a child of the root
    };

    // A backdrop as the scene holds it: a root with a drawn child, sharing one authored material.
    Backdrop MakeBackdrop(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        // The renderer sits on a child, not on the root, so a tint that stopped at the root's own
        // components would fail the tests.
        GameObject* piece = GameObject::Create(name + " Piece", &root->transform());
        // All the backdrops draw with the one `shared` material: a tint written into it, instead
        // of into a renderer's own instance, would show on the hidden backdrops too.
        auto* r = piece->AddComponent<MeshRenderer>(MeshPrimitives::Box(Vector3(1.0f)), shared);
        return {root, r};
    }

    // Builds a scene of one spawner with a backdrop for each of `rows` and runs its start step for a
    // level of backdrop `kind` (tint kTint, fog kFog, sky "Skies/B", file "Levels/7.json").
    void Play(BackgroundEnv kind, const std::vector<std::pair<BackgroundEnv, std::string>>& rows) {
        LevelInfo level;
        level.backgroundEnv = kind;
        level.skyboxMat = "Skies/B";
        level.fogColor = kFog;
        level.envMatColor = kTint;
        level.file = "Levels/7.json";
        // Set before the scene loads, since the spawner takes the level from this static at its
        // start step.
        GameManager::currentLevelInfo = level;
        RenderSettings::SetFog(kind == BackgroundEnv::None); // the opposite of what the level asks
        // Fog colour and sky also begin at values no test here expects, so ExpectLevelLook cannot
        // pass on what an earlier run left behind.
        RenderSettings::SetFogColor(Color(0.0f));
        RenderSettings::SetSkybox(nullptr);
        LoadScene([&] {
            auto* spawner = GameObject::Create("Env")->AddComponent<LevelEnvSpawner>();
            // The sky the level asks for is second in the list, so taking the first one regardless
            // of its name would fail.
            for (const char* name : {"Skies/A", "Skies/B"})
                spawner->skyboxMaterials.push_back(std::make_shared<Material>(name, Material::Shader::Sky));
            for (const auto& [rowKind, name] : rows) {
                backdrops.push_back(MakeBackdrop(name));
                spawner->environmentInfos.push_back({rowKind, backdrops.back().root});
            }
        });
        // The load only builds the scene; the spawner's work is done in this frame.
        Step();
    }

    // Checks the fog colour and the sky whether or not the fog is on: both are expected to follow
    // the level even when it has no backdrop.
    void ExpectLevelLook(bool fog) {
        EXPECT_EQ(RenderSettings::Fog(), fog);
        EXPECT_EQ(RenderSettings::FogColor(), kFog);
        ASSERT_NE(RenderSettings::Skybox(), nullptr);
        EXPECT_EQ(RenderSettings::Skybox()->Name(), "Skies/B");
    }

    // Made anew with each fixture, so a test that did tint the shared material could not spoil the
    // next one.
    std::shared_ptr<Material> shared = [] {
        auto m = std::make_shared<Material>("Backdrop");
        m->SetColor(kAuthored);
        return m;
    }();
    std::vector<Backdrop> backdrops;
};

TEST_F(LevelEnvSpawnerTest, EachKindShowsItsRowTintedAndHidesTheOther) {
    for (BackgroundEnv kind : {BackgroundEnv::Pyramids, BackgroundEnv::City}) {
        SCOPED_TRACE(std::string(EnumName(kind)));
        // The second round loads a new scene: the first round's pointers must not be used again,
        // and indices 0 and 1 have to mean this round's rows.
        backdrops.clear();
        Play(kind, {{BackgroundEnv::Pyramids, "Pyramids"}, {BackgroundEnv::City, "City"}});
        // The index follows the order of the rows passed to Play: Pyramids 0, City 1.
        int shown = kind == BackgroundEnv::Pyramids ? 0 : 1;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(backdrops[i].root->ActiveSelf(), i == shown) << i;
            EXPECT_EQ(backdrops[i].renderer->GetMaterial().GetColor(), i == shown ? kTint : kAuthored) << i;
        }
        EXPECT_EQ(shared->GetColor(), kAuthored) << "the shared material is left as authored";
        ExpectLevelLook(true);
    }
}

TEST_F(LevelEnvSpawnerTest, NoneHidesEveryBackdropTurnsTheFogOffAndStillSetsFogColourAndSky) {
    Play(BackgroundEnv::None, {{BackgroundEnv::Pyramids, "Pyramids"}, {BackgroundEnv::City, "City"}});
    for (const Backdrop& b : backdrops) {
        EXPECT_FALSE(b.root->ActiveSelf());
        EXPECT_EQ(b.renderer->GetMaterial().GetColor(), kAuthored);
    }
    ExpectLevelLook(false);
    // A level of kind None is not reported as lacking a row, unlike the City level without one
    // further down.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelEnvSpawnerTest, OfTwoRowsOfOneKindOnlyTheFirstIsShownAndTinted) {
    Play(BackgroundEnv::City,
         {{BackgroundEnv::Pyramids, "Pyramids"}, {BackgroundEnv::City, "City"}, {BackgroundEnv::City, "City 2"}});
    EXPECT_TRUE(backdrops[1].root->ActiveSelf());
    EXPECT_EQ(backdrops[1].renderer->GetMaterial().GetColor(), kTint);
    // The second City row matches the level's kind and is hidden all the same: the match ends at
    // the first one, row 1.
    EXPECT_FALSE(backdrops[2].root->ActiveSelf());
    EXPECT_EQ(backdrops[2].renderer->GetMaterial().GetColor(), kAuthored);
}

TEST_F(LevelEnvSpawnerTest, AnInactiveRendererBelowTheBackdropKeepsItsColour) {
    // Built by hand instead of through Play, because the test needs renderers at three places: on
    // the root, on an active child and below an inactive child.
    LevelInfo level;
    level.backgroundEnv = BackgroundEnv::Pyramids;
    level.skyboxMat = "Skies/A";
    level.envMatColor = kTint;
    GameManager::currentLevelInfo = level;
    MeshRenderer *lit = nullptr, *hidden = nullptr, *onRoot = nullptr;
    LoadScene([&] {
        GameObject* root = GameObject::Create("Pyramids");
        root->SetActive(false); // the scene may hold a backdrop inactive: it is shown all the same
        onRoot = root->AddComponent<MeshRenderer>(MeshPrimitives::Box(Vector3(1.0f)), shared);
        GameObject* a = GameObject::Create("Lit", &root->transform());
        lit = a->AddComponent<MeshRenderer>(MeshPrimitives::Box(Vector3(1.0f)), shared);
        GameObject* off = GameObject::Create("Off", &root->transform());
        off->SetActive(false);
        // Deep is active itself and only its parent is off, so its renderer is passed over for its
        // state in the hierarchy, not for its own flag.
        GameObject* deep = GameObject::Create("Deep", &off->transform());
        hidden = deep->AddComponent<MeshRenderer>(MeshPrimitives::Box(Vector3(1.0f)), shared);
        GameObject::Create("Env")->AddComponent<LevelEnvSpawner>()->environmentInfos = {
            {BackgroundEnv::Pyramids, root}};
    });
    Step();
    EXPECT_EQ(onRoot->GetMaterial().GetColor(), kTint);
    EXPECT_EQ(lit->GetMaterial().GetColor(), kTint);
    EXPECT_EQ(hidden->GetMaterial().GetColor(), kAuthored);
}

TEST_F(LevelEnvSpawnerTest, AKindWithoutARowShowsNoneAndSaysWhichLevelAskedForIt) {
    Play(BackgroundEnv::City, {{BackgroundEnv::Pyramids, "Pyramids"}});
    EXPECT_FALSE(backdrops[0].root->ActiveSelf());
    // The fog goes by the kind the level asks for, not by the backdrop found: it is on here though
    // none is shown.
    ExpectLevelLook(true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Levels/7.json: backgroundEnv: the scene has no backdrop City; showing none");
}

TEST_F(LevelEnvSpawnerTest, ARowWithoutItsObjectIsASetUpErrorNamingTheObjectAndTheSetting) {
    GameManager::currentLevelInfo = LevelInfo{};
    LoadScene([&] {
        GameObject::Create("Env")->AddComponent<LevelEnvSpawner>()->environmentInfos = {{BackgroundEnv::City, nullptr}};
    });
    // The set-up error does not leave Step as an exception; it arrives as a log line that begins
    // with the object's name, Env, and gives the row's index.
    Step();
    EXPECT_TRUE(log.Contains("Env: LevelEnvSpawner.environmentInfos[0]: has no myObj")) << log.Lines().size();
}

TEST_F(LevelEnvSpawnerTest, AnUnknownSkyLeavesTheSkyAndSaysSo) {
    LevelInfo level;
    level.skyboxMat = "Skies/Moon";
    level.file = "Levels/2.json";
    GameManager::currentLevelInfo = level;
    // Kept in a variable so that the check below compares the pointer: the very same material must
    // still be the sky.
    auto before = std::make_shared<Material>("Before", Material::Shader::Sky);
    RenderSettings::SetSkybox(before);
    LoadScene([&] {
        GameObject::Create("Env")->AddComponent<LevelEnvSpawner>()->skyboxMaterials = {
            std::make_shared<Material>("Skies/A", Material::Shader::Sky)};
    });
    Step();
    EXPECT_EQ(RenderSettings::Skybox(), before);
    EXPECT_TRUE(log.Contains("Levels/2.json: skyboxMat: the scene has no sky \"Skies/Moon\""));
}

} // namespace
