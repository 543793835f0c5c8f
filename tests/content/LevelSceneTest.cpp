// The stand-in level scene: the same layout for the same level, longer for later ones, objects in
// their lanes on the road, and a camera behind the start looking down it, with fog and sky set.
#include <gtest/gtest.h>

#include "content/LevelScene.h"
#include "engine/render/Render.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using content::LevelScene;
using content::PlaceholderLayout;
using content::PlacedObject;

namespace {

// These tests check the level scene as plain data and as a built scene. The first compares whole
// layouts and walks their objects for several levels without building anything. The second builds
// level 1 inside the fixture's scene and reads the camera, light and render settings directly. It
// then steps once, because the draw lists it counts belong to a rendered frame.
class LevelSceneTest : public testing_support::EngineFixture {};

TEST_F(LevelSceneTest, LayoutsAreRepeatableAndGrowWithTheLevel) {
    PlaceholderLayout a = PlaceholderLayout::ForLevel(3), b = PlaceholderLayout::ForLevel(3);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (size_t i = 0; i < a.objects.size(); ++i) {
        EXPECT_EQ(a.objects[i].lane, b.objects[i].lane);
        EXPECT_EQ(a.objects[i].color, b.objects[i].color);
    }
    EXPECT_GT(PlaceholderLayout::ForLevel(10).roadLength, PlaceholderLayout::ForLevel(1).roadLength);
    EXPECT_GE(PlaceholderLayout::ForLevel(10).objects.size(), PlaceholderLayout::ForLevel(1).objects.size());
    // The flags below start false for each level, so a gate found in level 1 cannot stand in for
    // one lacking in level 20.
    for (int level : {1, 2, 7, 20}) {
        PlaceholderLayout l = PlaceholderLayout::ForLevel(level);
        bool gate = false, hazard = false;
        for (const PlacedObject& o : l.objects) {
            EXPECT_GE(o.lane, -1);
            EXPECT_LE(o.lane, 1);
            EXPECT_GT(o.distance, 0.0f);
            EXPECT_LT(o.distance, l.roadLength);
            gate |= o.kind == PlacedObject::Kind::Gate;
            hazard |= o.kind == PlacedObject::Kind::Obstacle;
        }
        EXPECT_TRUE(gate && hazard) << "level " << level;
    }
}

TEST_F(LevelSceneTest, CameraBehindTheStartLooksDownTheFoggedRoad) {
    LoadScene([] { LevelScene::Build(1); });
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->transform().Position().z, 0.0f);
    // For a unit forward vector, z above 0.8 keeps the view within about 37 degrees of straight
    // down the road, since the cosine of 37 degrees is about 0.8.
    EXPECT_GT(camera->transform().Forward().z, 0.8f);
    EXPECT_LT(camera->transform().Forward().y, 0.0f);
    EXPECT_NE(Light::Main(), nullptr);
    EXPECT_TRUE(RenderSettings::Fog());
    // A second layout made for the same level gives the expected colour, which works because
    // layouts are repeatable.
    EXPECT_EQ(RenderSettings::FogColor(), PlaceholderLayout::ForLevel(1).fogColor);
    ASSERT_NE(RenderSettings::Skybox(), nullptr);
    EXPECT_EQ(RenderSettings::Skybox()->GetShader(), Material::Shader::Sky);
    Step();
    const RenderFrame& frame = engine->GetModule<RenderModule>()->LastFrame();
    EXPECT_GT(frame.opaque.size(), 20u);
    EXPECT_FALSE(frame.transparent.empty()); // the gates' panels and labels
    EXPECT_FALSE(frame.shadowCasters.empty());
}

} // namespace
