// The frame the render module prepares (null renderer): culling against the view volume, shadow
// casters, the transparent pass, material instances, skinned poses and baking.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MeshHolder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Render.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RenderModuleTest : public testing_support::EngineFixture {
protected:
    RenderModule& Render() { return *engine->GetModule<RenderModule>(); }
    NullRenderer& Null() { return static_cast<NullRenderer&>(Render().Backend()); }

    static Camera* MakeCamera(Vector3 at = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().SetPosition(at);
        return go->AddComponent<Camera>();
    }
    static MeshRenderer* MakeBox(const std::string& name, Vector3 at, Color color = Color(1.0f)) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto material = std::make_shared<Material>(name);
        material->SetColor(color);
        return go->AddComponent<MeshRenderer>(MeshPrimitives::Box(), material);
    }
};

TEST_F(RenderModuleTest, CullsWhatLiesOutsideTheViewVolume) {
    Camera* camera = nullptr;
    LoadScene([&] {
        camera = MakeCamera();
        MakeBox("ahead", {0, 0, 0});
        MakeBox("behind", {0, 0, -20});
        MakeBox("far left", {-100, 0, 0});
        MakeBox("beyond far plane", {0, 0, 2000});
        MakeBox("edge", {5.9f, 0, 0}); // crosses the right plane (half width 5.77 at 10 units)
    });
    Screen::SetSize(100, 100);
    Step();
    EXPECT_EQ(Null().lastOpaque, 2);
    EXPECT_EQ(Render().LastCulled(), 3);
    EXPECT_EQ(Null().framesSubmitted, 1);
    // The planes' normals point inwards: the camera's own position is on the inner side of all but near.
    auto planes = camera->ViewVolumePlanes();
    EXPECT_GT(planes[4].GetDistanceToPoint({0, 0, 0}), 0.0f);
    EXPECT_LT(planes[4].GetDistanceToPoint({0, 0, -10.5f}), 0.0f);
}

TEST_F(RenderModuleTest, ACameraKeepingItsWidthWidensOnlyOnANarrowerPicture) {
    Camera* camera = nullptr;
    LoadScene([&] { camera = MakeCamera(); });
    camera->fieldOfView = 60.0f;
    camera->keepWidthBelowAspect = 9.0f / 16.0f;
    const float halfWidth = std::tan(glm::radians(30.0f)) * 9.0f / 16.0f; // at 9:16
    struct Case {
        int width, height;
        float vertical;
    } cases[] = {
        {450, 800, 60.0f},                                                         // the shape it keeps
        {360, 800, glm::degrees(2.0f * std::atan(halfWidth / (360.0f / 800.0f)))}, // 9:20, taller
        {600, 800, 60.0f},                                                         // 3:4 sees more at the sides
        {800, 450, 60.0f},                                                         // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(camera->DrawnFieldOfView(), c.vertical, 1e-3f);
        const float drawnHalfWidth = std::tan(glm::radians(camera->DrawnFieldOfView() * 0.5f)) * camera->Aspect();
        EXPECT_GE(drawnHalfWidth, halfWidth - 1e-5f) << "the width of view never narrows";
    }
    camera->keepWidthBelowAspect = 0.0f;
    Screen::SetSize(360, 800);
    EXPECT_EQ(camera->DrawnFieldOfView(), 60.0f);
}

TEST_F(RenderModuleTest, ARendererWithShadowCastingOffCastsNone) {
    MeshRenderer *caster = nullptr, *quiet = nullptr;
    LoadScene([&] {
        MakeCamera();
        GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({90, 0, 0});
        caster = MakeBox("caster", {-1, 0, 0});
        quiet = MakeBox("quiet", {1, 0, 0});
        quiet->SetShadowCasting(false);
    });
    Step();
    EXPECT_EQ(Null().lastOpaque, 2);
    ASSERT_EQ(Null().lastShadowCasters, 1);
    EXPECT_EQ(Render().LastFrame().shadowCasters.front().mesh, caster->SharedMesh().get());
    caster->SetShadowCasting(false);
    Step();
    EXPECT_EQ(Null().lastShadowCasters, 0);
}

TEST_F(RenderModuleTest, TransparencyFollowsAlphaAndZWriteAndSortsFarToNear) {
    MeshRenderer *nearGlass = nullptr, *farGlass = nullptr, *noDepth = nullptr;
    LoadScene([&] {
        MakeCamera();
        MakeBox("solid", {0, 0, 5});
        nearGlass = MakeBox("near glass", {0, 0, 0}, Color(1, 0, 0, 0.5f));
        farGlass = MakeBox("far glass", {0, 0, 3}, Color(0, 0, 1, 0.5f));
        noDepth = MakeBox("no depth", {0, 0, 1});
        noDepth->GetMaterial().SetFloat("_ZWrite", 0.0f);
    });
    Step();
    const RenderFrame& f = Render().LastFrame();
    ASSERT_EQ(f.opaque.size(), 1u);
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.transparent[0].material, farGlass->SharedMaterial().get());
    EXPECT_EQ(f.transparent[1].material, noDepth->SharedMaterial().get());
    EXPECT_EQ(f.transparent[2].material, nearGlass->SharedMaterial().get());
    EXPECT_FALSE(f.transparent[1].material->WritesDepth());
}

// The main camera, the light and the drawn renderers are kept in lists between frames: every change
// to which of them are live must show in the next answer, and equal depths keep hierarchy order.
TEST_F(RenderModuleTest, TheKeptListsFollowEnablingActivityAndDestruction) {
    Camera *first = nullptr, *second = nullptr;
    Light* sun = nullptr;
    MeshRenderer *a = nullptr, *b = nullptr, *c = nullptr;
    LoadScene([&] {
        first = MakeCamera();
        second = MakeCamera();
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        a = MakeBox("a", {-1, 0, 0});
        b = MakeBox("b", {1, 0, 0}); // the same depth as a
        c = MakeBox("c", {0, 0, 0});
    });
    Step();
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Light::Main(), sun);
    auto drawn = [&] {
        std::vector<const Material*> out;
        for (const DrawItem& d : Render().LastFrame().opaque) out.push_back(d.material);
        return out;
    };
    const Material *ma = a->SharedMaterial().get(), *mb = b->SharedMaterial().get(), *mc = c->SharedMaterial().get();
    EXPECT_EQ(drawn(), (std::vector<const Material*>{ma, mb, mc}));
    first->SetEnabled(false);
    sun->gameObject().SetActive(false);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    EXPECT_EQ(Light::Main(), nullptr);
    Step();
    EXPECT_EQ(drawn(), (std::vector<const Material*>{mb, mc}));
    EXPECT_FALSE(Render().LastFrame().hasLight);
    second->isMain = false;
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
    a->SetEnabled(true);
    b->gameObject().transform().SetSiblingIndex(0);
    Destroy(&c->gameObject());
    Step(); // drawn before the destruction at the end of the frame
    EXPECT_EQ(drawn(), (std::vector<const Material*>{mb, ma, mc}));
    Step();
    EXPECT_EQ(drawn(), (std::vector<const Material*>{mb, ma}));
    Destroy(&first->gameObject());
    Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

// A property set by name reads back by its id and the other way round; kinds keep apart; defaults hold.
TEST(MaterialTest, PropertiesByIdAndByNameAreOne) {
    Material m("M");
    const Material::PropertyId outline = Material::PropertyToID("_OutlineColor");
    EXPECT_EQ(outline, Material::PropertyToID(std::string("_Outline") + "Color"));
    EXPECT_FALSE(outline == Material::PropertyToID("_UnderlayColor"));
    m.SetColor(outline, Color(0.5f));
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color(0.5f));
    m.SetFloat("_Cutoff", 0.25f);
    EXPECT_EQ(m.GetFloat(Material::PropertyToID("_Cutoff")), 0.25f);
    m.SetFloat("_Cutoff", 0.5f); // replaced, not added
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(m.GetColor("_Cutoff"), Color(1.0f)); // a float is not a colour
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetFloat("_ZWrite"), 1.0f);
    EXPECT_EQ(m.GetColor(), Color(1.0f));
    m.SetFloat("_ZWrite", 0.0f);
    EXPECT_TRUE(m.IsTransparent());
    auto copy = m.Clone();
    EXPECT_EQ(copy->GetColor(outline), Color(0.5f));
    EXPECT_EQ(copy->GetFloat("_Cutoff"), 0.5f);
    // A property set and taken away again leaves the look as it was, so copies still draw as one.
    copy->SetFloat("_FadeMapWeight", 0.5f);
    EXPECT_FALSE(copy->SameLook(m));
    copy->Unset("_FadeMapWeight");
    EXPECT_FALSE(copy->HasProperty("_FadeMapWeight"));
    EXPECT_TRUE(copy->SameLook(m));
}

TEST_F(RenderModuleTest, MaterialInstancesAreTheRenderersOwn) {
    auto shared = std::make_shared<Material>("Shared");
    shared->SetColor(Color(0, 1, 0, 1));
    shared->SetFloat("_ZWrite", 1.0f);
    MeshRenderer *a = nullptr, *b = nullptr;
    LoadScene([&] {
        a = GameObject::Create("a")->AddComponent<MeshRenderer>(MeshPrimitives::Box(), shared);
        b = GameObject::Create("b")->AddComponent<MeshRenderer>(MeshPrimitives::Box(), shared);
    });
    a->GetMaterial().SetColor(Color(1, 0, 0, 0.25f));
    a->GetMaterial().SetColor("_OutlineColor", Color(0.5f));
    a->GetMaterial().SetTexture("_BaseMap", std::make_shared<Image>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(shared->GetColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(b->GetMaterial().GetColor(), Color(0, 1, 0, 1));
    EXPECT_FALSE(shared->HasProperty("_OutlineColor"));
    EXPECT_EQ(b->GetMaterial().GetTexture("_BaseMap"), nullptr);
    EXPECT_NE(&a->GetMaterial(), &b->GetMaterial());
    EXPECT_EQ(a->SharedMaterial().get(), &a->GetMaterial()); // once instanced, the renderer draws its copy
    EXPECT_EQ(a->GetMaterial().GetFloat("_ZWrite"), 1.0f);
}

// A strip of two quads: the lower one follows bone 0, the upper one bone 1; one blend shape
// lifts every vertex by 1 at weight 100, another pushes x.
std::shared_ptr<Mesh> TwoBoneStrip() {
    auto mesh = std::make_shared<Mesh>("Strip");
    std::vector<Vector3> v;
    for (float y : {0.0f, 1.0f, 2.0f})
        for (float x : {0.0f, 1.0f}) v.emplace_back(x, y, 0.0f);
    mesh->SetVertices(v);
    mesh->SetTriangles({0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    std::vector<BoneWeight> w(6);
    for (size_t i = 0; i < 6; ++i) w[i].weight[0] = 1.0f, w[i].boneIndex[0] = i < 4 ? 0 : 1;
    mesh->SetBoneWeights(w);
    // Bone 0 at the origin, bone 1 at y = 1 (bind pose: world to bone).
    mesh->SetBindposes({Matrix4(1.0f), glm::translate(Matrix4(1.0f), Vector3(0, -1, 0))});
    mesh->AddBlendShape({"Lift", std::vector<Vector3>(6, Vector3(0, 1, 0)), {}});
    mesh->AddBlendShape({"Push", std::vector<Vector3>(6, Vector3(1, 0, 0)), {}});
    return mesh;
}

TEST_F(RenderModuleTest, BakedPoseFollowsWeightsAndBones) {
    SkinnedMeshRenderer* skin = nullptr;
    GameObject* upper = nullptr;
    LoadScene([&] {
        GameObject* body = GameObject::Create("Body");
        body->transform().SetPosition({10, 0, 0});
        GameObject* lower = GameObject::Create("Lower", &body->transform());
        upper = GameObject::Create("Upper", &lower->transform());
        upper->transform().SetLocalPosition({0, 1, 0});
        skin = body->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(TwoBoneStrip());
        skin->SetBones({&lower->transform(), &upper->transform()});
        skin->SetRootBone(&lower->transform());
    });
    auto bind = skin->BakeMesh();
    ASSERT_EQ(bind->VertexCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(glm::length(bind->Vertices()[size_t(i)] - skin->SharedMesh()->Vertices()[size_t(i)]), 0.0f, 1e-5f);

    skin->SetBlendShapeWeight(0, 50.0f);
    auto lifted = skin->BakeMesh();
    EXPECT_NEAR(lifted->Vertices()[0].y, 0.5f, 1e-5f);
    EXPECT_NEAR(lifted->Vertices()[5].y, 2.5f, 1e-5f);
    EXPECT_EQ(skin->GetBlendShapeWeight(0), 50.0f);
    EXPECT_EQ(skin->GetBlendShapeWeight(7), 0.0f);

    // Turning the upper bone a quarter about Z swings only the top row.
    upper->transform().SetLocalRotation(EulerToQuaternion({0, 0, 90}));
    auto bent = skin->BakeMesh();
    EXPECT_NEAR(glm::length(bent->Vertices()[0] - lifted->Vertices()[0]), 0.0f, 1e-5f);
    EXPECT_GT(glm::length(bent->Vertices()[5] - lifted->Vertices()[5]), 0.5f);
    // The bake is in the renderer's local space, whatever the body's world placement.
    EXPECT_NEAR(bent->Vertices()[2].x, 0.0f, 1e-5f);
    EXPECT_EQ(bent->SubMeshes().size(), 1u);
    EXPECT_EQ(bent->Triangles(), skin->SharedMesh()->Triangles());

    // A drawn pose is the shared mesh with the frame's skin matrices and weights, in world space: the
    // bake's vertices, moved by the body's placement.
    GameObject::Create("Main Camera")->AddComponent<Camera>()->transform().SetPosition({10, 1, -10});
    auto drawnVertex = [&](size_t i) {
        const RenderFrame& f = Render().LastFrame();
        const DrawItem& item = f.opaque.front();
        const SkinPose& pose = f.poses.at(static_cast<size_t>(item.pose));
        const Mesh& mesh = *item.mesh;
        Vector3 v = mesh.Vertices()[i];
        for (size_t s = 0; s < pose.weightCount; ++s)
            v += mesh.BlendShapes()[s].deltaVertices[i] * f.shapeWeights[pose.firstWeight + s];
        const Matrix4& skinMatrix = f.skinMatrices[pose.firstMatrix + mesh.BoneWeights()[i].boneIndex[0]];
        return Vector3(item.model * skinMatrix * Vector4(v, 1.0f));
    };
    Step();
    ASSERT_EQ(Render().LastFrame().opaque.size(), 1u);
    const DrawItem& drawn = Render().LastFrame().opaque.front();
    EXPECT_EQ(drawn.mesh, skin->SharedMesh().get());
    ASSERT_GE(drawn.pose, 0);
    EXPECT_EQ(Render().LastFrame().poses[static_cast<size_t>(drawn.pose)].boneCount, 2u);
    EXPECT_EQ(drawn.model, Matrix4(1.0f));
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(glm::length(drawnVertex(i) - (bent->Vertices()[i] + Vector3(10, 0, 0))), 0.0f, 1e-5f)
            << "vertex " << i;

    // Each later frame poses afresh.
    const Vector3 before = drawnVertex(5);
    upper->transform().SetLocalRotation(IdentityRotation());
    Step();
    auto straight = skin->BakeMesh();
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(glm::length(drawnVertex(i) - (straight->Vertices()[i] + Vector3(10, 0, 0))), 0.0f, 1e-5f)
            << "vertex " << i;
    EXPECT_GT(glm::length(drawnVertex(5) - before), 0.5f) << "the straightened bone";
}

// The parts of one body pose from one set of bone matrices, each with its own placement; a part of
// another skeleton has its own.
TEST_F(RenderModuleTest, PartsOfOneSkeletonShareTheirBoneMatrices) {
    auto strip = TwoBoneStrip();
    std::vector<SkinnedMeshRenderer*> parts;
    GameObject* upper = nullptr;
    LoadScene([&] {
        MakeCamera();
        GameObject* body = GameObject::Create("Body");
        GameObject* lower = GameObject::Create("Lower", &body->transform());
        upper = GameObject::Create("Upper", &lower->transform());
        upper->transform().SetLocalPosition({0, 1, 0});
        GameObject* other = GameObject::Create("Other");
        for (int i = 0; i < 3; ++i) {
            auto* part = GameObject::Create("Part", &body->transform())->AddComponent<SkinnedMeshRenderer>();
            part->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            part->SetSharedMesh(strip);
            part->SetBones({i < 2 ? &lower->transform() : &other->transform(), &upper->transform()});
            parts.push_back(part);
        }
    });
    upper->transform().SetLocalRotation(EulerToQuaternion({0, 0, 30}));
    Step();
    const RenderFrame& f = Render().LastFrame();
    ASSERT_EQ(f.poses.size(), 3u);
    EXPECT_EQ(f.poses[0].firstMatrix, f.poses[1].firstMatrix);
    EXPECT_NE(f.poses[0].firstMatrix, f.poses[2].firstMatrix);
    EXPECT_EQ(f.skinMatrices.size(), 2u + 2u + 3u) << "two skeletons' bones and three placements";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(f.skinMatrices[f.poses[i].selfMatrix], parts[i]->transform().LocalToWorldMatrix()) << "part " << i;
}

TEST_F(RenderModuleTest, SharedMeshChangeKeepsWeightsByIndexAndFogSettingsReachTheFrame) {
    SkinnedMeshRenderer* skin = nullptr;
    LoadScene([&] {
        MakeCamera();
        skin = GameObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(TwoBoneStrip());
    });
    skin->SetBlendShapeWeight(1, 30.0f);
    skin->SetSharedMesh(TwoBoneStrip());
    EXPECT_EQ(skin->GetBlendShapeWeight(1), 30.0f);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    auto sky = std::make_shared<Material>("Sky", Material::Shader::Sky);
    RenderSettings::SetSkybox(sky);
    Step();
    EXPECT_TRUE(Null().lastHadFog);
    EXPECT_TRUE(Null().lastHadSky);
    EXPECT_EQ(Render().LastFrame().fog.color, Color(0.1f, 0.2f, 0.3f, 1.0f));
    RenderSettings::SetFog(false);
    Render().SetPaused(true);
    Step();
    EXPECT_EQ(Null().framesSubmitted, 1);
}

TEST_F(RenderModuleTest, MeshHoldersSpritesAndTextsAreDrawn) {
    MeshHolder* road = nullptr;
    SpriteRenderer* icon = nullptr;
    WorldText* caption = nullptr;
    LoadScene([&] {
        MakeCamera();
        road = GameObject::Create("Road")->AddComponent<MeshHolder>();
        road->color = Color(0.3f, 0.3f, 0.4f, 1.0f);
        icon = GameObject::Create("Icon")->AddComponent<SpriteRenderer>();
        caption = GameObject::Create("Caption")->AddComponent<WorldText>();
        GameObject* away = GameObject::Create("Behind");
        away->transform().SetPosition({0, 0, -50});
        away->AddComponent<WorldText>()->SetText("unseen");
    });
    Step();
    EXPECT_EQ(Null().lastOpaque, 0); // nothing to show yet
    EXPECT_EQ(Null().lastTransparent, 0);

    MeshData quad;
    quad.positions = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    road->SetMesh(quad);
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::make_shared<Image>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    sprite->rect = {0, 0, 1, 1};
    icon->SetSprite(sprite);
    icon->SetColor(Color(1, 0, 0, 0.5f));
    caption->SetText("X2");
    Step();
    const RenderFrame& f = Render().LastFrame();
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].mesh->VertexCount(), 4);
    EXPECT_EQ(f.opaque[0].material->GetColor(), Color(0.3f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(f.opaque[0].mesh->Normals()[0], Vector3(0, 1, 0)); // worked out when the holder has none
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_EQ(Render().LastCulled(), 1);
    EXPECT_EQ(f.shadowCasters.size(), 0u); // no light

    // A rebuilt holder is drawn anew.
    quad.positions.push_back({0, 0, 2});
    quad.indices.insert(quad.indices.end(), {1, 4, 2});
    road->SetMesh(quad);
    Step();
    EXPECT_EQ(Render().LastFrame().opaque[0].mesh->VertexCount(), 5);
}

// Copies of one mesh that look alike cost one instanced draw, however their materials came about;
// a different colour, another mesh, or blending keeps its own draws (but not in the shadow map).
TEST_F(RenderModuleTest, OpaqueCopiesOfOneMeshAndLookShareOneInstancedDraw) {
    auto box = MeshPrimitives::Box();
    std::vector<MeshRenderer*> copies;
    MeshRenderer *red = nullptr, *other = nullptr;
    LoadScene([&] {
        MakeCamera();
        GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({90, 0, 0});
        auto place = [&](const std::string& name, Vector3 at, Color color, std::shared_ptr<Mesh> mesh) {
            MeshRenderer* r = MakeBox(name, at, color);
            r->SetSharedMesh(std::move(mesh));
            return r;
        };
        for (float z : {6.0f, 2.0f, 4.0f}) copies.push_back(place("copy", {0, 0, z}, Color(1.0f), box));
        red = place("red", {2, 0, 3}, Color(1, 0, 0, 1), box);
        other = place("other mesh", {-2, 0, 3}, Color(1.0f), MeshPrimitives::Box());
        for (float z : {1.0f, 5.0f}) place("glass", {0, 1, z}, Color(1, 1, 1, 0.5f), box);
    });
    // A renderer's own instance, tinted back to its colour, still looks like the others.
    copies[2]->GetMaterial().SetColor(Color(0.5f));
    copies[2]->GetMaterial().SetColor(Color(1.0f));
    Step();
    const RenderFrame& f = Render().LastFrame();
    ASSERT_EQ(f.opaque.size(), 3u);
    const DrawItem& merged = f.opaque[0]; // where its nearest copy stood
    EXPECT_EQ(merged.mesh, box.get());
    ASSERT_EQ(merged.instanceCount, 3u);
    ASSERT_LE(merged.firstInstance + merged.instanceCount, f.instances.size());
    std::vector<float> zs;
    for (std::uint32_t i = 0; i < merged.instanceCount; ++i) zs.push_back(f.instances[merged.firstInstance + i][3].z);
    EXPECT_EQ(zs, (std::vector<float>{2.0f, 4.0f, 6.0f})) << "near to far";
    EXPECT_EQ(merged.model, f.instances[merged.firstInstance]);
    for (size_t i = 1; i < f.opaque.size(); ++i) EXPECT_EQ(f.opaque[i].instanceCount, 1u);
    EXPECT_EQ(f.transparent.size(), 2u) << "blended copies keep their own draws and order";
    // Depth has no look: into the shadow map every copy of the box casts as one, red and glass too.
    std::vector<DrawItem> casters = f.shadowCasters;
    std::vector<Matrix4> placements;
    DrawBatcher().Merge(casters, placements, DrawBatcher::Alike::Shape);
    ASSERT_EQ(casters.size(), 2u);
    EXPECT_EQ(casters[0].mesh, box.get());
    EXPECT_EQ(casters[0].instanceCount, 6u);
    EXPECT_EQ(placements.size(), 6u);

    red->GetMaterial().SetColor(Color(1.0f));
    other->gameObject().SetActive(false);
    Step();
    ASSERT_EQ(Render().LastFrame().opaque.size(), 1u);
    EXPECT_EQ(Render().LastFrame().opaque[0].instanceCount, 4u);
}

// An undeformed skinned mesh draws its shared mesh as it is (its copies merge); a weighted blend shape
// or a bone makes it draw the shared mesh with its pose, alone.
TEST_F(RenderModuleTest, ASkinnedMeshAtRestDrawsItsSharedMeshAndADeformedOneItsPose) {
    auto strip = TwoBoneStrip();
    SkinnedMeshRenderer *a = nullptr, *b = nullptr;
    LoadScene([&] {
        MakeCamera();
        for (SkinnedMeshRenderer** r : {&a, &b}) {
            *r = GameObject::Create("Syringe")->AddComponent<SkinnedMeshRenderer>();
            (*r)->SetSharedMesh(strip);
            (*r)->SetSharedMaterial(std::make_shared<Material>("Serum"));
        }
        b->transform().SetPosition({2, 0, 0});
    });
    Step();
    ASSERT_EQ(Render().LastFrame().opaque.size(), 1u);
    EXPECT_EQ(Render().LastFrame().opaque[0].mesh, strip.get());
    EXPECT_EQ(Render().LastFrame().opaque[0].instanceCount, 2u);

    b->SetBlendShapeWeight(1, 40.0f);
    Step();
    const RenderFrame& f = Render().LastFrame();
    ASSERT_EQ(f.opaque.size(), 2u);
    // Both draw the shared mesh; the deformed one with its pose (the shape's weight, no bones), apart.
    const DrawItem& posed = f.opaque[0].pose >= 0 ? f.opaque[0] : f.opaque[1];
    EXPECT_EQ(posed.mesh, strip.get());
    ASSERT_GE(posed.pose, 0);
    const SkinPose& pose = f.poses[static_cast<size_t>(posed.pose)];
    EXPECT_FALSE(pose.boned);
    ASSERT_EQ(pose.weightCount, 2u);
    EXPECT_FLOAT_EQ(f.shapeWeights[pose.firstWeight + 1], 0.4f);
    EXPECT_EQ(posed.instanceCount, 1u);
    EXPECT_EQ(posed.model, b->transform().LocalToWorldMatrix());
}

// A burst or a renderer marked to be drawn beneath the foreground puts the foreground's opaque
// draws after it, and only while one is: the body then covers it wherever it shows.
TEST_F(RenderModuleTest, TheForegroundIsDrawnAfterWhatIsBeneathItWhileAnythingIs) {
    GameObject* subject = nullptr;
    ParticleSystem *beneath = nullptr, *over = nullptr;
    engine->AddModule<ParticlesModule>();
    LoadScene([&] {
        MakeCamera();
        MakeBox("scenery", {2, 0, 5});
        subject = &MakeBox("subject", {0, 0, 0})->gameObject();
        MakeBox("limb", {0, 1, 0})->transform().SetParent(&subject->transform(), true);
        auto burst = [](const char* name, Vector3 at, bool underneath) {
            GameObject* go = GameObject::Create(name);
            go->transform().SetPosition(at);
            auto* p = go->AddComponent<ParticleSystem>();
            p->looping = false;
            p->playOnAwake = false;
            p->rateOverTime = 0.0f;
            p->bursts = {{0.0f, 3}};
            p->startLifetime = MinMaxValue(0.2f);
            p->startSpeed = MinMaxValue(0.0f);
            p->beneathForeground = underneath;
            return p;
        };
        // The one beneath is the nearer: drawn first all the same.
        beneath = burst("wound", {0, 0, -1}, true);
        over = burst("dust", {0, 0, 3}, false);
    });
    Render().SetForeground(subject);
    over->Play();
    Step();
    const RenderFrame& f = Render().LastFrame();
    EXPECT_EQ(f.opaque.size(), 3u) << "no burst beneath: the subject is drawn with the rest";
    EXPECT_TRUE(f.foreground.empty());
    EXPECT_EQ(f.beneathForeground, 0u);

    beneath->Play();
    Step();
    ASSERT_EQ(f.billboards.size(), 6u);
    EXPECT_EQ(f.beneathForeground, 3u);
    for (std::size_t i = 0; i < f.billboards.size(); ++i)
        EXPECT_EQ(f.billboards[i].beneathForeground, i < 3) << "billboard " << i;
    EXPECT_EQ(f.opaque.size(), 1u) << "the scenery";
    EXPECT_EQ(f.foreground.size(), 2u) << "the subject and what lies under it";
    EXPECT_EQ(Null().lastOpaque, 3);

    // A renderer drawn beneath the foreground splits it off too, with no burst playing.
    beneath->Stop(true, true);
    over->Stop(true, true);
    MeshRenderer* piece = MakeBox("piece", {0, 0, -1});
    piece->SetBeneathForeground(true);
    Step();
    EXPECT_EQ(f.beneathForeground, 0u);
    ASSERT_EQ(f.beneath.size(), 1u);
    EXPECT_EQ(f.beneath[0].material, piece->SharedMaterial().get());
    EXPECT_EQ(f.foreground.size(), 2u);
    EXPECT_EQ(f.opaque.size(), 1u);
    piece->SetBeneathForeground(false);
    Step();
    EXPECT_TRUE(f.beneath.empty());
    EXPECT_TRUE(f.foreground.empty()) << "nothing beneath it any more";
    piece->SetBeneathForeground(true);
    Destroy(&piece->gameObject());
    Step();
    EXPECT_EQ(Renderer::BeneathCount(), 0) << "a renderer destroyed beneath the foreground leaves the count";
    Step();
    EXPECT_TRUE(f.foreground.empty());

    beneath->Play();
    over->Play();
    Render().SetForeground(nullptr);
    Step();
    EXPECT_EQ(f.opaque.size(), 3u) << "no foreground: the bursts keep their places among the others";
    EXPECT_EQ(f.beneathForeground, 0u);
    EXPECT_FALSE(f.billboards.front().beneathForeground) << "back to front: the far dust first";
}

} // namespace
