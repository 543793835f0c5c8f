// The renderer helpers: visibility from the camera, blend shapes by name, copying a skinned mesh,
// and the handle that switches a renderer off outside the view.
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "game/runtime/extensions/RendererExtensions.h"
#include "game/runtime/extensions/RendererHandle.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using VornTemplate::Extensions::RendererExtensions;
using VornTemplate::Extensions::RendererHandle;

namespace {

// Checks the renderer helpers on a small scene rebuilt for each test: a camera at z = -10 and a
// skinned renderer drawing a quad with three blend shapes. SetUp keeps pointers to both; the tests
// move the renderer or write weights, then compare the helpers' answers with the renderer's own
// accessors. The handle test also steps the engine, because the switching happens during frames.
// The order of the shape names matters, as the tests address them by index: "Down" is 0, "Side" 1,
// "Key 1" 2.
std::shared_ptr<Mesh> ShapedQuad() {
    auto mesh = MeshPrimitives::Quad();
    for (const char* name : {"Down", "Side", "Key 1"})
        mesh->AddBlendShape({name, std::vector<Vector3>(4, Vector3(0, 1, 0)), {}});
    return mesh;
}

class RendererExtensionsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        LoadScene([this] {
            GameObject* cam = GameObject::Create("Main Camera");
            // Looks along +z, so the far plane at world z 990 is 1000 units away from here.
            cam->transform().SetPosition({0, 0, -10});
            camera = cam->AddComponent<Camera>();
            skin = GameObject::Create("Bed")->AddComponent<SkinnedMeshRenderer>();
            skin->SetSharedMesh(ShapedQuad());
        });
    }
    Camera* camera = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(RendererExtensionsTest, BlendShapesByName) {
    EXPECT_EQ(RendererExtensions::GetBlendShapeIndexByName(*skin, "Key 1"), 2);
    // Matching is case-sensitive, and a name that isn't found gives -1.
    EXPECT_EQ(RendererExtensions::GetBlendShapeIndexByName(*skin, "key 1"), -1);
    RendererExtensions::SetBlendShapeWeight(*skin, "Side", 40.0f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(*skin, "Side"), 40.0f);
    EXPECT_EQ(skin->GetBlendShapeWeight(1), 40.0f);

    // Gives the shapes three different weights, so a write for an unknown name that landed on one
    // of them would show.
    skin->SetBlendShapeWeight(0, 10.0f);
    skin->SetBlendShapeWeight(2, 90.0f);
    RendererExtensions::SetBlendShapeWeight(*skin, "Missing", 55.0f);
    EXPECT_EQ(skin->GetBlendShapeWeight(0), 10.0f);
    EXPECT_EQ(skin->GetBlendShapeWeight(1), 40.0f);
    EXPECT_EQ(skin->GetBlendShapeWeight(2), 90.0f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(*skin, "Missing"), 0.0f);

    // Has no mesh, so there are no shapes to search; the last call passes simply by returning.
    SkinnedMeshRenderer* empty = GameObject::Create("Empty")->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(RendererExtensions::GetBlendShapeIndexByName(*empty, "Down"), -1);
    RendererExtensions::SetBlendShapeWeight(*empty, "Down", 1.0f);
}

TEST_F(RendererExtensionsTest, VisibleFromTheViewVolumeInAndOut) {
    struct Case {
        Vector3 at;
        bool visible;
    } cases[] = {
        {{0, 0, 0}, true},     // straight ahead
        {{0, 0, -20}, false},  // behind the camera
        {{40, 0, 0}, false},   // far to the right
        {{3.6f, 0, 0}, true},  // the quad's edge crosses the right plane (half width 3.25 at 10 units, 9:16)
        {{0, 0, 985}, true},   // just inside the far plane (990)
        {{0, 0, 1200}, false}, // beyond it
    };
    // No frame runs between move and query, so the helper must see the new position at once. At x
    // = 3.6 the centre is already past the plane at 3.25: a test of the centre alone would fail
    // that case.
    for (const Case& c : cases) {
        skin->transform().SetPosition(c.at);
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(*skin, *camera), c.visible) << c.at.x << " " << c.at.z;
    }
}

TEST_F(RendererExtensionsTest, CopySkinnedMeshDrawsWhatTheOtherDraws) {
    GameObject* hips = GameObject::Create("mixamorig:Hips");
    hips->transform().SetPosition({3, 1, 0});
    GameObject* spine = GameObject::Create("mixamorig:Spine", &hips->transform());
    skin->SetBones({&hips->transform(), &spine->transform()});
    skin->SetRootBone(&hips->transform());
    // Centred on the root bone at (3, 1, 0), which puts the world centre there too.
    skin->SetLocalBounds(Bounds({0, 0, 0}, {2, 2, 2}));
    skin->SetBlendShapeWeight(0, 70.0f);
    skin->SetBlendShapeWeight(2, 20.0f);

    SkinnedMeshRenderer* copy = GameObject::Create("Copy")->AddComponent<SkinnedMeshRenderer>();
    RendererExtensions::CopySkinnedMesh(*copy, *skin, true, true);
    EXPECT_EQ(copy->SharedMesh(), skin->SharedMesh());
    EXPECT_EQ(copy->RootBone(), &hips->transform());
    EXPECT_EQ(copy->Bones(), skin->Bones());
    EXPECT_EQ(copy->LocalBounds().center, Vector3(3, 1, 0)); // the other's world bounds
    EXPECT_EQ(copy->LocalBounds().Size(), Vector3(2, 2, 2));
    EXPECT_EQ(copy->GetBlendShapeWeight(0), 70.0f);
    EXPECT_EQ(copy->GetBlendShapeWeight(2), 20.0f);

    // With both flags off, neither the root bone nor the weights come across.
    SkinnedMeshRenderer* plain = GameObject::Create("Plain")->AddComponent<SkinnedMeshRenderer>();
    RendererExtensions::CopySkinnedMesh(*plain, *skin, false, false);
    EXPECT_EQ(plain->RootBone(), nullptr);
    EXPECT_EQ(plain->GetBlendShapeWeight(0), 0.0f);
}

TEST_F(RendererExtensionsTest, HandleSwitchesItsRendererWithTheView) {
    RendererHandle* handle = skin->gameObject().AddComponent<RendererHandle>();
    // The renderer is found when the handle is added, before a frame has run.
    EXPECT_EQ(handle->myRenderer, skin);
    Step();
    EXPECT_TRUE(skin->Enabled());
    skin->transform().SetPosition({0, 0, -30});
    Step();
    EXPECT_FALSE(skin->Enabled());
    // A second frame out of view must not toggle it back. The handle keeps checking while its
    // renderer is off, or it could not return below.
    Step();
    EXPECT_FALSE(skin->Enabled());
    skin->transform().SetPosition({0, 0, 5});
    Step();
    EXPECT_TRUE(skin->Enabled()); // back as soon as it enters the view
}

} // namespace
