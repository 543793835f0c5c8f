// Real frames through the OpenGL ES renderer on the offscreen backend, checked at sample pixels.
// Skips (with the reason) where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "tests/support/OffscreenFixture.h"

using namespace engine;

namespace {

// Most tests here describe a scene, let Render draw one frame of it and sample the picture. Tests
// that change something between frames, or need other platform options, work with `platform`
// directly. The Make helpers create objects in the current scene, so they are called from its
// build function.
class OffscreenRenderTest : public testing_support::OffscreenFixture {
protected:
    /// Builds the scene, runs one frame and returns its picture.
    std::shared_ptr<Image> Render(const std::function<void()>& build) {
        // The ambient light of 0.2 is part of the expected colours of lit surfaces throughout; it
        // is set before `build`, which could replace it.
        LoadScene([&] {
            RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1.0f));
            build();
        });
        // The draw count is read while the platform runs, when its renderer is the module's
        // backend. A backend of another type counts as 0.
        auto picture = Frames(1, [&] {
            auto* gl = dynamic_cast<GlRenderer*>(&engine->GetModule<RenderModule>()->Backend());
            shadowDraws = gl ? gl->LastShadowDraws() : 0;
        });
        // An ASSERT cannot be used in a function that returns a value, so callers check the
        // picture again before they dereference it.
        EXPECT_TRUE(picture);
        return picture;
    }

    /// The draws of the last shadow map that `Render` drew.
    std::size_t shadowDraws = 0;

    static Camera* MakeCamera(Vector3 at, Vector3 lookAt) {
        GameObject* go = GameObject::Create("Main Camera");
        // The position has to be set first, because LookAt works out the direction from it.
        go->transform().SetPosition(at);
        go->transform().LookAt(lookAt);
        auto* c = go->AddComponent<Camera>();
        // With a black background, any colour in a sample comes from something that was drawn.
        c->backgroundColor = Color(0, 0, 0, 1);
        return c;
    }
    // The x angle tips the light down: 90 shines straight down, 45 down and forward. At strength 1
    // a shadow takes away all of the light and leaves the ambient part.
    static Light* MakeSun(Vector3 euler, float strength = 1.0f) {
        GameObject* go = GameObject::Create("Sun");
        go->transform().SetEulerAngles(euler);
        auto* l = go->AddComponent<Light>();
        l->color = Color(1.0f);
        l->shadowStrength = strength;
        return l;
    }
    static MeshRenderer* Make(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 at, Color color,
                              Material::Shader shader = Material::Shader::Lit) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        // Each call makes a material of its own, even for equal colours. The instancing test
        // relies on such copies still being joined into one draw.
        auto m = std::make_shared<Material>(name, shader);
        m->SetColor(color);
        return go->AddComponent<MeshRenderer>(std::move(mesh), m);
    }
};

// Compares red, green and blue but not alpha, within three steps of an 8-bit channel by default.
// Rows count from the top of the picture.
void ExpectColor(const Image& image, int x, int y, Color expected, float tolerance = 3.0f / 255.0f) {
    Color got = image.PixelAt(x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], expected[c], tolerance) << "channel " << c << " at (" << x << ", " << y << ")";
}

TEST_F(OffscreenRenderTest, LitBoxOnAPlane) {
    // Light travels down and forward at 45 degrees: every face it reaches gets cos 45 of it.
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        // Without this the box would throw its shadow onto the plane.
        MakeSun({45, 0, 0})->shadows = false;
        Make("Box", MeshPrimitives::Box(Vector3(2.0f)), {0, 0, 0}, Color(0.5f, 0, 0, 1));
        Make("Plane", MeshPrimitives::Plane({40, 40}), {0, -1, 0}, Color(0, 0.5f, 0, 1));
    });
    ASSERT_TRUE(picture);
    // Ambient plus the cosine of the angle, times the surface colour: 0.5 * 0.907 is about 0.454.
    float lit = 0.5f * (0.2f + 0.70710678f);
    ExpectColor(*picture, kSize / 2, kSize / 2, Color(lit, 0, 0, 1)); // the box's front face
    ExpectColor(*picture, kSize / 2, kSize - 3, Color(0, lit, 0, 1)); // the plane in front of it
    ExpectColor(*picture, kSize / 2, 3, Color(0, 0, 0, 1));           // nothing above: background
}

TEST_F(OffscreenRenderTest, ShadowFallsOnlyFromRenderersThatCastShadows) {
    // Returns the build function instead of running it, since Render has to call it inside
    // LoadScene. `casts` is captured by value because the outer call has ended by then.
    auto scene = [](bool casts) {
        return [casts] {
            MakeCamera({0, 6, -6}, {0, 0, 0});
            // The light falls straight down, so the box at height 2 shades the origin, where the
            // camera looks. The line of sight passes height 2 at z = -2, in front of the box, so
            // the box does not hide its shadow.
            MakeSun({90, 0, 0}, 1.0f);
            Make("Floater", MeshPrimitives::Box(), {0, 2, 0}, Color(1))->SetShadowCasting(casts);
            Make("Floor", MeshPrimitives::Plane({40, 40}), {0, 0, 0}, Color(0, 0.5f, 0, 1));
        };
    };
    auto shadowed = Render(scene(true));
    ASSERT_TRUE(shadowed);
    ExpectColor(*shadowed, kSize / 2, kSize / 2, Color(0, 0.5f * 0.2f, 0, 1)); // ambient only under the box
    // Straight down on a level floor the cosine is 1, so ambient and light add up to 1.2, and 0.5
    // * 1.2 = 0.6.
    ExpectColor(*shadowed, 10, kSize - 10, Color(0, 0.5f * 1.2f, 0, 1));       // full light beside it
    // The same scene with casting switched off: the centre now has to be as bright as the open
    // floor.
    auto open = Render(scene(false));
    ASSERT_TRUE(open);
    ExpectColor(*open, kSize / 2, kSize / 2, Color(0, 0.5f * 1.2f, 0, 1));
}

// The shadow map is drawn again only when a caster or the light moves; a frame after a move shows the
// shadow where the caster now is.
TEST_F(OffscreenRenderTest, TheShadowMapIsRedrawnOnlyWhenACasterOrTheLightMoves) {
    // Filled in while the scene is built and used by the changes below, between frames of that
    // same scene.
    MeshRenderer* floater = nullptr;
    Light* sun = nullptr;
    LoadScene([&] {
        RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1.0f));
        MakeCamera({0, 6, -6}, {0, 0, 0});
        sun = MakeSun({90, 0, 0}, 1.0f);
        floater = Make("Floater", MeshPrimitives::Box(), {0, 2, 0}, Color(1));
        Make("Floor", MeshPrimitives::Plane({40, 40}), {0, 0, 0}, Color(0, 0.5f, 0, 1));
    });
    // Frame by frame: what changes before it, then the map's passes so far and the picture.
    std::vector<std::function<void()>> changes = {
        [] {},
        [] {},
        [] {},
        [] {},
        [&] {
            // Eight units to the side takes the shadow off the centre of the picture.
            floater->transform().SetPosition({8, 2, 0});
        },
        [&] {
            floater->transform().SetPosition({0, 2, 0});
        },
        [] {},
        [&] {
            sun->transform().SetEulerAngles({80, 0, 0});
        },
    };
    std::vector<std::uint64_t> passes;
    std::vector<std::shared_ptr<Image>> pictures;
    platform->Run(*engine, [&](float dt) {
        // One entry is added per frame, so the size of `passes` is the number of the current
        // frame. The loop ends when it reaches the number of changes, which keeps this index in
        // range.
        changes[passes.size()]();
        Frame::Run(*engine, dt);
        pictures.push_back(platform->CaptureFrame());
        // The platform hands its renderer to the render module when it starts running.
        auto* gl = dynamic_cast<GlRenderer*>(&engine->GetModule<RenderModule>()->Backend());
        passes.push_back(gl ? gl->ShadowPasses() : 0);
        return passes.size() < changes.size();
    });
    ASSERT_EQ(passes.size(), changes.size());
    // The count is a running total: one pass for the first frame, none for three still frames,
    // then one each for moving the box away (2) and back (3), none for a still frame, and one for
    // turning the light (4).
    EXPECT_EQ(passes, (std::vector<std::uint64_t>{1, 1, 1, 1, 2, 3, 3, 4}));
    ExpectColor(*pictures[3], kSize / 2, kSize / 2, Color(0, 0.5f * 0.2f, 0, 1));
    ExpectColor(*pictures[4], kSize / 2, kSize / 2, Color(0, 0.5f * 1.2f, 0, 1)); // the shadow went with the box
    // Frame 6 changed nothing and redrew no map, so the kept map must still hold the shadow that
    // came back in frame 5.
    ExpectColor(*pictures[6], kSize / 2, kSize / 2, Color(0, 0.5f * 0.2f, 0, 1));
}

// Multisampled frames have edges that blend into what lies behind; with it off, every pixel is one or
// the other.
TEST_F(OffscreenRenderTest, EdgesAreSmoothWithMultisamplingAndHardWithout) {
    auto edgeShades = [&](int multisamples) {
        // Multisampling is chosen when the platform is built, so each setting needs a new one.
        // Without the reset, the new platform would be constructed while the old one is still
        // alive.
        platform.reset();
        PlatformOptions o;
        o.width = kSize;
        o.height = kSize;
        o.multisamples = multisamples;
        platform = std::make_unique<SdlPlatform>(SdlPlatform::Mode::Offscreen, o);
        auto picture = Render([] {
            MakeCamera({0, 0, -5}, {0, 0, 0});
            // Unlit white on black makes red either 0 or 1 unless a pixel blends the two. The tilt
            // makes the edges cross the pixel rows and columns at a slant, so that there are
            // partly covered pixels to find.
            Make("Tilted", MeshPrimitives::Box(Vector3(2.0f)), {0, 0, 0}, Color(1), Material::Shader::Unlit)
                ->transform()
                .SetEulerAngles({0, 0, 20});
        });
        int between = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float r = picture->PixelAt(x, y).r;
                // Adds 1 for each pixel that is neither clearly box nor clearly background.
                between += r > 0.1f && r < 0.9f;
            }
        return between;
    };
    EXPECT_GT(edgeShades(4), 100);
    EXPECT_EQ(edgeShades(0), 0);
}

// Copies of one mesh and look, drawn as one instanced draw (into the shadow map too), give the picture
// their separate draws give: each turned, scaled and lit as its own, shadowed and shadowing.
TEST_F(OffscreenRenderTest, InstancedCopiesDrawAsTheirSeparateDrawsWould) {
    // The two scenes differ only in whether the crates share one mesh object or each have an equal
    // one of their own, which is what stops them from being joined.
    auto scene = [](bool oneMesh) {
        return [oneMesh] {
            MakeCamera({0, 5, -7}, {0, 0, 1});
            MakeSun({50, 30, 0});
            Make("Floor", MeshPrimitives::Plane({40, 40}), {0, 0, 0}, Color(0, 0.5f, 0, 1));
            auto shared = MeshPrimitives::Box();
            for (int i = 0; i < 5; ++i) {
                auto* box = Make("Crate", oneMesh ? shared : MeshPrimitives::Box(),
                                 {-3.0f + 1.5f * static_cast<float>(i), 0.6f, static_cast<float>(i % 2) * 2.0f},
                                 Color(0.8f, 0.4f, 0.1f, 1));
                // Each crate has its own turn and height, from 0.6 to 1.4, so an instance drawn
                // with the transform or normals of another would change the picture.
                box->transform().SetEulerAngles({0, 25.0f * static_cast<float>(i), 10.0f * static_cast<float>(i)});
                box->transform().SetLocalScale({1.0f, 0.6f + 0.2f * static_cast<float>(i), 1.0f});
            }
        };
    };
    auto instanced = Render(scene(true));
    ASSERT_TRUE(instanced);
    std::uint32_t most = 0;
    // Read before the second Render, which draws another frame; the same goes for `shadowDraws`,
    // which each Render overwrites.
    for (const DrawItem& d : engine->GetModule<RenderModule>()->LastFrame().opaque)
        most = std::max(most, d.instanceCount);
    EXPECT_EQ(most, 5u) << "the crates were drawn as one";
    EXPECT_EQ(shadowDraws, 2u) << "the floor, and the crates as one";
    auto separate = Render(scene(false));
    ASSERT_TRUE(separate);
    // The floor and five crates, each in a draw of its own.
    EXPECT_EQ(shadowDraws, 6u);
    float worst = 0.0f;
    int crate = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color a = instanced->PixelAt(x, y), b = separate->PixelAt(x, y);
            // Keeps the largest difference of any single channel, so a small wrong patch is not
            // averaged away.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            crate += a.r > a.g + 0.1f; // orange, not the green floor or the black sky
        }
    // Room for one 8-bit step of rounding, but not for two.
    EXPECT_LE(worst, 1.5f / 255.0f);
    // Two empty pictures would also be equal; this makes sure that crates were compared.
    EXPECT_GT(crate, kSize * kSize / 50) << "the crates are in the picture";
}

// A skinned mesh posed by bones and a blend shape, deformed as it is drawn, gives the picture of its
// pose baked on the CPU and drawn as a plain mesh: lit, shadowing the floor, in the same place.
TEST_F(OffscreenRenderTest, APosedSkinnedMeshDrawsAsItsBakedPose) {
    // A tall box: its bottom held by the lower bone, its top mostly by the upper one and pushed aside
    // by a blend shape.
    auto column = [] {
        auto mesh = MeshPrimitives::Box({1.0f, 2.0f, 1.0f});
        std::vector<BoneWeight> weights(static_cast<size_t>(mesh->VertexCount()));
        std::vector<Vector3> push(weights.size(), Vector3(0.0f));
        for (size_t i = 0; i < weights.size(); ++i) {
            bool top = mesh->Vertices()[i].y > 0.0f;
            weights[i].boneIndex = {0, 1, 0, 0};
            weights[i].weight = top ? std::array<float, 4>{0.3f, 0.7f, 0, 0} : std::array<float, 4>{1, 0, 0, 0};
            if (top) push[i] = Vector3(0.5f, 0.0f, 0.0f);
        }
        mesh->SetBoneWeights(weights);
        mesh->SetBindposes({glm::translate(Matrix4(1.0f), Vector3(0, 1, 0)), Matrix4(1.0f)});
        mesh->AddBlendShape({"Lean", push, {}});
        return mesh;
    };
    auto scene = [&](bool baked) {
        return [&, baked] {
            MakeCamera({0, 4, -6}, {0, 1, 0});
            MakeSun({60, 20, 0});
            Make("Floor", MeshPrimitives::Plane({40, 40}), {0, 0, 0}, Color(0, 0.5f, 0, 1));
            GameObject* body = GameObject::Create("Body");
            body->transform().SetPosition({0, 1.2f, 0});
            body->transform().SetEulerAngles({0, 20, 0});
            GameObject* lower = GameObject::Create("Lower", &body->transform());
            lower->transform().SetLocalPosition({0, -1, 0});
            lower->transform().SetLocalRotation(EulerToQuaternion({10, 0, 0}));
            GameObject* upper = GameObject::Create("Upper", &lower->transform());
            upper->transform().SetLocalPosition({0, 1, 0});
            upper->transform().SetLocalRotation(EulerToQuaternion({0, 0, 35}));
            auto* skin = body->AddComponent<SkinnedMeshRenderer>();
            skin->SetSharedMesh(column());
            skin->SetBones({&lower->transform(), &upper->transform()});
            skin->SetSharedMaterial(std::make_shared<Material>("Skin"));
            skin->GetMaterial().SetColor(Color(0.9f, 0.3f, 0.2f, 1));
            skin->SetBlendShapeWeight(0, 60.0f);
            if (!baked) return;
            GameObject* twin = GameObject::Create("Baked");
            twin->transform().SetPosition(body->transform().Position());
            twin->transform().SetRotation(body->transform().Rotation());
            auto m = std::make_shared<Material>("Baked");
            m->SetColor(Color(0.9f, 0.3f, 0.2f, 1));
            twin->AddComponent<MeshRenderer>(skin->BakeMesh(), m);
            skin->SetEnabled(false);
        };
    };
    auto posed = Render(scene(false));
    ASSERT_TRUE(posed);
    auto baked = Render(scene(true));
    ASSERT_TRUE(baked);
    // Rounding apart (the two sum the same products in other orders), only an edge pixel may flip.
    int apart = 0, body = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color a = posed->PixelAt(x, y), b = baked->PixelAt(x, y);
            float worst = 0.0f;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            apart += worst > 2.0f / 255.0f;
            body += a.r > a.g + 0.1f;
        }
    EXPECT_LE(apart, kSize * kSize / 1000) << "pixels apart";
    EXPECT_GT(body, kSize * kSize / 50) << "the column is in the picture";
}

TEST_F(OffscreenRenderTest, TransparentQuadBlendsOverWhatLiesBehind) {
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        // The glass is created before the wall behind it, so the blend comes out right only if
        // drawing does not simply follow the order of creation.
        Make("Glass", MeshPrimitives::Quad({1, 1}), {0, 0, 0}, Color(1, 0, 0, 0.5f), Material::Shader::Unlit);
        Make("Wall", MeshPrimitives::Quad({20, 20}), {0, 0, 2}, Color(0, 0, 1, 1), Material::Shader::Unlit);
    });
    ASSERT_TRUE(picture);
    // Half of the red glass over half of the blue wall; the corner sampled next lies outside the
    // glass and shows the wall alone.
    ExpectColor(*picture, kSize / 2, kSize / 2, Color(0.5f, 0, 0.5f, 1));
    ExpectColor(*picture, 5, 5, Color(0, 0, 1, 1));
}

TEST_F(OffscreenRenderTest, FarObjectsFadeIntoTheFogNearOnesDoNot) {
    auto picture = Render([] {
        MakeCamera({0, 0, 0}, {0, 0, 1});
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(FogMode::Linear);
        RenderSettings::SetFogStartDistance(10);
        RenderSettings::SetFogEndDistance(50);
        RenderSettings::SetFogColor(Color(0.2f, 0.4f, 0.8f, 1));
        // The box is 40 deep around z = 120, so its front is at 100, beyond the fog's end at 50:
        // pure fog colour. The near box starts at 4.5, short of the fog's start at 10, and stays
        // white.
        Make("Far", MeshPrimitives::Box(Vector3(40.0f)), {0, 0, 120}, Color(1), Material::Shader::Unlit);
        Make("Near", MeshPrimitives::Box(Vector3(1.0f)), {-1.5f, 0, 5}, Color(1), Material::Shader::Unlit);
    });
    ASSERT_TRUE(picture);
    ExpectColor(*picture, kSize / 2, kSize / 2, Color(0.2f, 0.4f, 0.8f, 1));
    ExpectColor(*picture, 38, kSize / 2, Color(1, 1, 1, 1));
}

TEST_F(OffscreenRenderTest, PicturesShowTheirTopRowAtTheTop) {
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        auto* quad = Make("Poster", MeshPrimitives::Quad({4, 4}), {0, 0, 0}, Color(1), Material::Shader::Unlit);
        // Top-left red, top-right green, bottom half blue; 2x2 texels a quadrant, so filtering keeps them pure.
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bool top = y < 2, left = x < 2;
                rgba.insert(rgba.end(), {std::uint8_t(top && left ? 255 : 0), std::uint8_t(top && !left ? 255 : 0),
                                         std::uint8_t(top ? 0 : 255), 255});
            }
        // The image's first row is its top one, so a flipped upload would show blue above.
        quad->GetMaterial().SetTexture("_BaseMap", std::make_shared<Image>(4, 4, rgba));
    });
    ASSERT_TRUE(picture);
    // The quad spans about 110 pixels; sample the middle of each quadrant.
    ExpectColor(*picture, kSize / 2 - 27, kSize / 2 - 27, Color(1, 0, 0, 1));
    ExpectColor(*picture, kSize / 2 + 27, kSize / 2 - 27, Color(0, 1, 0, 1));
    // The lower half is one colour, so the middle column serves here, although in the upper half
    // it is the border between red and green.
    ExpectColor(*picture, kSize / 2, kSize / 2 + 27, Color(0, 0, 1, 1));
}

TEST_F(OffscreenRenderTest, APictureFadesIntoAnotherOfItsOwnSizeOrNot) {
    // A 2x1 picture, left red and right green, a quarter of the way into a 4x2 one, blue on its left.
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        auto* quad = Make("Skin", MeshPrimitives::Quad({4, 4}), {0, 0, 0}, Color(1), Material::Shader::Unlit);
        std::vector<std::uint8_t> to;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) to.insert(to.end(), {0, 0, std::uint8_t(x < 2 ? 255 : 0), 255});
        Material& m = quad->GetMaterial();
        m.SetTexture("_BaseMap",
                     std::make_shared<Image>(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
        m.SetTexture("_FadeMap", std::make_shared<Image>(4, 2, std::move(to)));
        m.SetFloat("_FadeMapWeight", 0.25f);
        m.SetFloat("_Clamp", 1.0f);
    });
    ASSERT_TRUE(picture);
    ExpectColor(*picture, kSize / 2 - 40, kSize / 2, Color(0.75f, 0, 0.25f, 1), 6.0f / 255.0f);
    ExpectColor(*picture, kSize / 2 + 40, kSize / 2, Color(0, 0.75f, 0, 1), 6.0f / 255.0f);
}

// Drawn front to back: a fading picture first, then one that never fades and one whose fade has
// come back to 0 with its picture still set. Neither of the later two shows any of the first's fade.
TEST_F(OffscreenRenderTest, ADrawAfterAFadeShowsOnlyItsOwnPicture) {
    auto plain = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return std::make_shared<Image>(1, 1, std::vector<std::uint8_t>{r, g, b, 255});
    };
    const struct {
        const char* name;
        float y, weight; // weight < 0: no fade at all
        Color expected;
    } rows[] = {
        {"fading halfway", 1.8f, 0.5f, Color(0.5f, 0, 0.5f, 1)},
        {"never fading", 0.0f, -1.0f, Color(0, 1, 0, 1)},
        {"faded back to 0", -1.8f, 0.0f, Color(0, 1, 0, 1)},
    };
    auto picture = Render([&] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        float z = 0.0f;
        for (const auto& row : rows) {
            auto* quad = Make(row.name, MeshPrimitives::Quad({1.5f, 1.5f}), {0, row.y, z += 0.01f}, Color(1),
                              Material::Shader::Unlit);
            Material& m = quad->GetMaterial();
            m.SetTexture("_BaseMap", row.weight > 0.0f ? plain(255, 0, 0) : plain(0, 255, 0));
            if (row.weight < 0.0f) continue;
            m.SetTexture("_FadeMap", plain(0, 0, 255));
            m.SetFloat("_FadeMapWeight", row.weight);
        }
    });
    ASSERT_TRUE(picture);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A world unit is about 27 pixels here; y up is up the picture.
        ExpectColor(*picture, kSize / 2, kSize / 2 - static_cast<int>(row.y * 27.0f), row.expected, 6.0f / 255.0f);
    }
}

TEST_F(OffscreenRenderTest, SkySpritesAndTextsDrawWithTheirColours) {
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        auto sky = std::make_shared<Material>("Sky", Material::Shader::Sky);
        sky->SetColor("_SkyColor", Color(0, 0, 1, 1));
        sky->SetColor("_HorizonColor", Color(1, 1, 1, 1));
        RenderSettings::SetSkybox(sky);
        auto sprite = std::make_shared<Sprite>();
        // Sixteen bytes of 255 are four opaque white pixels, so the green in the picture can come
        // only from the tint.
        sprite->image = std::make_shared<Image>(2, 2, std::vector<std::uint8_t>(16, 255));
        sprite->rect = {0, 0, 2, 2};
        // 2 pixels at 2 per unit make the sprite one unit wide, enough to cover the centre and
        // leave the edge samples to the sky.
        sprite->pixelsPerUnit = 2;
        auto* s = GameObject::Create("Icon")->AddComponent<SpriteRenderer>();
        s->SetSprite(sprite);
        s->SetColor(Color(0, 1, 0, 1));
        GameObject* label = GameObject::Create("Label");
        // Placed below the sprite, so the count of red pixels can keep to the lowest quarter of
        // the picture.
        label->transform().SetPosition({0, -1.8f, 0});
        auto* t = label->AddComponent<WorldText>();
        t->SetText("HI");
        t->SetFontSize(8);
        t->SetColor(Color(1, 0, 0, 1));
    });
    ASSERT_TRUE(picture);
    ExpectColor(*picture, kSize / 2, kSize / 2, Color(0, 1, 0, 1)); // the tinted sprite
    // The camera looks level, so the middle row lies at the horizon; x = 5 keeps clear of the
    // sprite.
    Color top = picture->PixelAt(kSize / 2, 0), horizon = picture->PixelAt(5, kSize / 2);
    EXPECT_GT(top.b - top.r, 0.3f);     // the zenith turns blue
    EXPECT_NEAR(horizon.r, 1.0f, 0.1f); // the horizon stays white
    int red = 0;
    for (int y = kSize * 3 / 4; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color c = picture->PixelAt(x, y);
            // White sky also has full red, so green and blue must be near zero for a pixel to
            // count as text.
            red += c.r > 0.95f && c.g < 0.05f && c.b < 0.05f;
        }
    EXPECT_GT(red, 20) << "the text's strokes";
}

TEST_F(OffscreenRenderTest, WorldTextReadsTheRightWayRound) {
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        auto* t = GameObject::Create("Label")->AddComponent<WorldText>();
        t->SetText("L");
        t->SetFontSize(30);
        t->SetColor(Color(1, 0, 0, 1));
    });
    ASSERT_TRUE(picture);
    // The red box of the glyph; an L has its stem on the left and its foot at the bottom.
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
    auto red = [&](int x, int y) {
        Color c = picture->PixelAt(x, y);
        return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (red(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // The box starts inside out, so a picture without red leaves x1 - x0 negative and the test
    // stops here, before the loops below sample outside the picture.
    ASSERT_GT(x1 - x0, 4);
    ASSERT_GT(y1 - y0, 4);
    int left = 0, right = 0, top = 0, bottom = 0;
    // Counts red one pixel inside each side of the box, because the outermost pixels may be thin,
    // smoothed edges.
    for (int y = y0; y <= y1; ++y) left += red(x0 + 1, y), right += red(x1 - 1, y);
    for (int x = x0; x <= x1; ++x) top += red(x, y0 + 1), bottom += red(x, y1 - 1);
    // The column through the stem is red over the whole height, the one at the right only where
    // the foot is; a mirrored L would swap the two counts.
    EXPECT_GT(left, right * 2) << "the stem on the left: not mirrored";
    EXPECT_GT(bottom, top * 2) << "the foot at the bottom: not upside down";
}

TEST_F(OffscreenRenderTest, TheInterfaceDrawsOverTheScene) {
    auto picture = Render([] {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        Make("Wall", MeshPrimitives::Quad({20, 20}), {0, 0, 2}, Color(0, 0, 1, 1), Material::Shader::Unlit);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<UINode>();
        // With a reference resolution equal to the picture's size, the sizes and positions below
        // can be read as pixels.
        canvas->AddComponent<Canvas>()->referenceResolution = Vector2(kSize, kSize);
        // A red band over the lower half, half see-through on the right.
        auto band = [&](const char* name, float x, float alpha) {
            GameObject* go = GameObject::Create(name, &canvas->transform());
            auto* node = go->AddComponent<UINode>();
            // Anchors and pivot at the bottom left make `anchoredPosition` the band's lower left
            // corner, measured from that of the canvas. A height of half the picture then covers
            // its lower half.
            node->anchorMin = node->anchorMax = Vector2(0.0f);
            node->pivot = Vector2(0.0f);
            node->anchoredPosition = Vector2(x, 0);
            node->sizeDelta = Vector2(kSize / 2, kSize / 2);
            go->AddComponent<UIImage>()->color = Color(1, 0, 0, alpha);
        };
        band("Solid", 0, 1.0f);
        band("Glass", kSize / 2, 0.5f);
        GameObject* label = GameObject::Create("Label", &canvas->transform());
        auto* node = label->AddComponent<UINode>();
        node->anchoredPosition = Vector2(0, kSize / 4);
        node->sizeDelta = Vector2(kSize, kSize / 3);
        auto* text = label->AddComponent<UIText>();
        text->text = "WIN";
        text->fontSize = 40;
        text->color = Color(1, 1, 0, 1);
    });
    ASSERT_TRUE(picture);
    ExpectColor(*picture, kSize / 4, kSize * 3 / 4, Color(1, 0, 0, 1));
    // The half see-through band mixes evenly with the blue wall, which shows that the interface
    // blends with the scene instead of replacing it.
    ExpectColor(*picture, kSize * 3 / 4, kSize * 3 / 4, Color(0.5f, 0, 0.5f, 1));
    ExpectColor(*picture, 4, kSize / 2 - 6, Color(0, 0, 1, 1)); // the scene shows above the band
    int yellow = 0;
    for (int y = 0; y < kSize / 2; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color c = picture->PixelAt(x, y);
            // Neither the wall nor the bands have any green, so a yellow pixel has to be text.
            yellow += c.r > 0.95f && c.g > 0.95f && c.b < 0.05f;
        }
    EXPECT_GT(yellow, 100) << "the text's glyphs";
}

// A text's alpha fades the whole of it: faded out, it leaves neither its outline nor its shadow behind.
TEST_F(OffscreenRenderTest, AFadingTextTakesItsOutlineAndUnderlayWithIt) {
    const struct {
        float alpha;
        bool marked; // whether the outline and underlay darken the wall
    } rows[] = {{1.0f, true}, {0.02f, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE("alpha " + std::to_string(row.alpha));
        auto picture = Render([&] {
            MakeCamera({0, 0, -5}, {0, 0, 0});
            Make("Wall", MeshPrimitives::Quad({20, 20}), {0, 0, 2}, Color(0, 0, 1, 1), Material::Shader::Unlit);
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<UINode>();
            canvas->AddComponent<Canvas>()->referenceResolution = Vector2(kSize, kSize);
            GameObject* label = GameObject::Create("Label", &canvas->transform());
            auto* node = label->AddComponent<UINode>();
            node->sizeDelta = Vector2(kSize, kSize / 2);
            auto* text = label->AddComponent<UIText>();
            text->text = "WIN";
            text->fontSize = 60;
            text->color = Color(1, 1, 1, row.alpha);
            text->material.outlineColor = Color(0, 0, 0, 1);
            text->material.outlineWidth = 0.1f;
            text->material.underlayColor = Color(0, 0, 0, 1);
        });
        ASSERT_TRUE(picture);
        int dark = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) dark += picture->PixelAt(x, y).b < 0.9f;
        if (row.marked) EXPECT_GT(dark, 100);
        else EXPECT_EQ(dark, 0);
    }
}

} // namespace
