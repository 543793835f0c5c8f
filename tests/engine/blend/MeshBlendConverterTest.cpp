/*
 * Blends one skinned limb into another and checks the shape weights, posed widths and material at
 * chosen moments. Begin pairs the two parts and returns a converter; the handlers added to it act
 * on both renderers as scene updates advance its elapsed time. The press handler flattens the old
 * limb while the new one grows, and the cross-fade handler moves the old material's colour and
 * picture to the new part's. The widths are measured on baked meshes, so they show what the
 * weights really do to the vertices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/blend/Blend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A limb: a tube along X (length 2, radius `radius`), 8 rings of 12 vertices.
std::shared_ptr<Mesh> Limb(float radius) {
    auto mesh = std::make_shared<Mesh>("limb");
    std::vector<Vector3> v;
    std::vector<std::uint32_t> t;
    const int rings = 8, around = 12;
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            float angle = 6.2831853f * a / around;
            // The rings run from x = -1 to x = 1 inclusive, hence the division by rings - 1. The
            // float factor comes first, which keeps the division from being an integer one.
            v.emplace_back(-1.0f + 2.0f * r / (rings - 1), radius * std::cos(angle), radius * std::sin(angle));
        }
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < around; ++a) {
            // j wraps round at the seam: for a = 11 it returns to vertex 0 of the ring, closing
            // the tube. Adding `around` gives the same place on the next ring, so the outer loop
            // stops one ring short.
            std::uint32_t i = r * around + a, j = r * around + (a + 1) % around;
            t.insert(t.end(), {i, j, i + around, j, j + around, i + around});
        }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Each call makes a separate image, so a test can tell by pointer alone which part's picture a
// material holds.
std::shared_ptr<const Image> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int size = 4) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < size * size; ++i) px.insert(px.end(), {r, g, b, 255});
    return std::make_shared<const Image>(size, size, std::move(px));
}

// The widest distance of the posed vertices from the X axis.
float Width(const SkinnedMeshRenderer& r, Vector3 axisPoint = Vector3(0.0f)) {
    Mesh baked;
    // Baking applies the current shape weights and any bones. A limb of radius 0.2 pressed at
    // weight 50 measures 0.1.
    r.BakeMesh(baked);
    float widest = 0.0f;
    for (Vector3 p : baked.Vertices())
        widest = std::max(widest, glm::length(Vector2(p.y, p.z) - Vector2(axisPoint.y, axisPoint.z)));
    return widest;
}

// Looked up by name each time, because the index depends on how many shapes the mesh had of its
// own. It is of use only once a press handler has been added.
int PressIndex(const SkinnedMeshRenderer& r) {
    return r.SharedMesh()->GetBlendShapeIndex(std::string(ShapePressHandler::PressShapeName));
}

// Gives each test two fresh limbs that differ in radius, colour and picture, so a value read back
// shows which part it came from.
class MeshBlendTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        LoadScene([this] {
            oldPart = MakePart("Human Arm", 0.2f, Color(1, 0.5f, 0.5f, 1), Solid(255, 0, 0));
            newPart = MakePart("Rhino Arm", 0.4f, Color(0.5f, 0.5f, 1, 1), Solid(0, 0, 255));
        });
    }

    GameObject* MakePart(const std::string& name, float radius, Color color, std::shared_ptr<const Image> skin) {
        GameObject* go = GameObject::Create(name);
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMesh(Limb(radius));
        auto m = std::make_shared<Material>(name);
        m->SetColor(color);
        m->SetTexture("_BaseMap", std::move(skin));
        r->SetSharedMaterial(m);
        return go;
    }

    SkinnedMeshRenderer& Old() { return *oldPart->GetComponent<SkinnedMeshRenderer>(); }
    SkinnedMeshRenderer& New() { return *newPart->GetComponent<SkinnedMeshRenderer>(); }

    // What the mutant's transformation starts: a shape press, then a cross-fade to the new skin.
    MeshBlendConverter& Convert(float blendTime) {
        auto& c = MeshBlendConverter::Begin(*oldPart, *newPart);
        c.SetBlendTime(blendTime);
        c.AddHandler<ShapePressHandler>();
        // Only the picture is handed over. The colour the old material ends on is the new part's,
        // as the first test shows.
        c.AddHandler<MaterialCrossFadeHandler>(New().GetMaterial().GetTexture("_BaseMap"));
        return c;
    }

    GameObject* oldPart = nullptr;
    GameObject* newPart = nullptr;
};

TEST_F(MeshBlendTest, BothHandlersAtTheStartHalfAndEndOfTheBlend) {
    struct Case {
        int frames; // of 0.125 s, with a blend time of 1 s
        float oldPress, newPress, oldWidth, newWidth;
        Vector3 oldColor;
        const char *picture, *fadingInto; // the old material's: its own skin, the new one's, or none
        float fade;
    };
    // At four frames of 0.125 s the blend is half done. The old width is 0.2 * 0.5 = 0.1 and the
    // new 0.4 * 0.5 = 0.2; red has gone from 1 halfway to 0.5, so 0.75, and blue has climbed to
    // the same. At the end the new picture becomes the base map and the fade map is gone.
    const Case cases[] = {
        {0, 0.0f, 100.0f, 0.2f, 0.0f, {1, 0.5f, 0.5f}, "old", "none", 0.0f},
        {4, 50.0f, 50.0f, 0.1f, 0.2f, {0.75f, 0.5f, 0.75f}, "old", "new", 0.5f},
        {8, 100.0f, 0.0f, 0.0f, 0.4f, {0.5f, 0.5f, 1}, "new", "none", 0.0f},
        {12, 100.0f, 0.0f, 0.0f, 0.4f, {0.5f, 0.5f, 1}, "new", "none", 0.0f}, // past the end it holds
    };
    const auto oldSkin = Old().GetMaterial().GetTexture("_BaseMap"),
               newSkin = New().GetMaterial().GetTexture("_BaseMap");
    // Compares pointers, so a copy of either picture would read as "another" and fail.
    auto which = [&](const std::shared_ptr<const Image>& p) {
        return std::string(p == oldSkin ? "old" : p == newSkin ? "new" : p ? "another" : "none");
    };
    auto& converter = Convert(1.0f);
    int stepped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // The table counts frames from the start, so just the difference is stepped. The first row
        // steps none and sees the state the handlers set up when they were added.
        Step(c.frames - stepped, 0.125f);
        stepped = c.frames;
        EXPECT_FLOAT_EQ(Old().GetBlendShapeWeight(PressIndex(Old())), c.oldPress);
        EXPECT_FLOAT_EQ(New().GetBlendShapeWeight(PressIndex(New())), c.newPress);
        EXPECT_NEAR(Width(Old()), c.oldWidth, 1e-5f);
        EXPECT_NEAR(Width(New()), c.newWidth, 1e-5f);
        Color color = Old().GetMaterial().GetColor();
        EXPECT_NEAR(color.r, c.oldColor.r, 1e-5f);
        EXPECT_NEAR(color.g, c.oldColor.g, 1e-5f);
        EXPECT_NEAR(color.b, c.oldColor.b, 1e-5f);
        EXPECT_FLOAT_EQ(color.a, 1.0f); // the caller's
        // The renderer blends the two pictures: the fade remakes none.
        EXPECT_EQ(which(Old().GetMaterial().GetTexture("_BaseMap")), c.picture);
        EXPECT_EQ(which(Old().GetMaterial().GetTexture("_FadeMap")), c.fadingInto);
        EXPECT_FLOAT_EQ(Old().GetMaterial().GetFloat("_FadeMapWeight"), c.fade);
        EXPECT_EQ(Old().GetMaterial().HasProperty("_FadeMap"), c.fade > 0.0f); // none left at the ends
    }
    EXPECT_TRUE(converter.Finished());
    // At the end the old skin is the new part's own picture, not a copy.
    EXPECT_EQ(Old().GetMaterial().GetTexture("_BaseMap"), New().GetMaterial().GetTexture("_BaseMap"));
    // The new part keeps its own look throughout.
    EXPECT_EQ(New().GetMaterial().GetColor(), Color(0.5f, 0.5f, 1, 1));
}

TEST_F(MeshBlendTest, TheOldMeshesEndPressedFlatOnTheirLongAxisAlsoWhenSkinned) {
    // Bound to a bone that has moved and turned since: the press follows the limb.
    GameObject* bone = GameObject::Create("mixamorig:LeftArm");
    std::shared_ptr<Mesh> mesh = Old().SharedMesh();
    // Each vertex follows bone 0 with full weight. With an identity bind pose the mesh's space is
    // the bone's own, so raising the bone by 1 raises the limb by 1.
    mesh->SetBoneWeights(std::vector<BoneWeight>(mesh->Vertices().size(), BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    mesh->SetBindposes({Matrix4(1.0f)});
    Old().SetBones({&bone->transform()});
    bone->transform().SetPosition({0, 1, 0});
    Convert(0.5f);
    Step(30, 1.0f / 60.0f);
    Mesh baked;
    Old().BakeMesh(baked);
    float lowX = 1e9f, highX = -1e9f;
    for (Vector3 p : baked.Vertices()) {
        // The vertices must fall onto the limb's own axis, now at y = 1. A press toward the
        // world's origin would pull them to y = 0 instead.
        EXPECT_NEAR(p.y, 1.0f, 1e-5f);
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
    }
    // Pressed in width only: the limb keeps its length.
    EXPECT_NEAR(lowX, -1.0f, 1e-5f);
    EXPECT_NEAR(highX, 1.0f, 1e-5f);
}

TEST_F(MeshBlendTest, PressingCopiesTheMeshSoOthersSharingItStayWhole) {
    std::shared_ptr<Mesh> shared = Old().SharedMesh();
    GameObject* twin = GameObject::Create("Twin");
    auto* twinRenderer = twin->AddComponent<SkinnedMeshRenderer>();
    twinRenderer->SetSharedMesh(shared);
    // With no blend time a single step takes the press to its end.
    Convert(0.0f);
    Step();
    // The press shape goes onto a copy that the old renderer then uses. Adding it to the shared
    // mesh would change the twin's mesh as well.
    EXPECT_NE(Old().SharedMesh(), shared);
    EXPECT_EQ(shared->BlendShapeCount(), 0);
    EXPECT_NEAR(Width(*twinRenderer), 0.2f, 1e-5f);
    EXPECT_NEAR(Width(Old()), 0.0f, 1e-5f);
}

TEST_F(MeshBlendTest, TheMeshesOwnBlendShapesKeepTheirIndicesAndWeights) {
    std::shared_ptr<Mesh> mesh = Old().SharedMesh();
    mesh->AddBlendShape({"Down", std::vector<Vector3>(mesh->Vertices().size(), Vector3(0, 0, 0.5f)), {}});
    Old().SetSharedMesh(mesh);
    Old().SetBlendShapeWeight(0, 100.0f);
    Convert(1.0f);
    EXPECT_EQ(Old().SharedMesh()->GetBlendShapeIndex("Down"), 0);
    // The copy keeps "Down" at 0 and the press shape is appended after it. Inserting it first
    // would make the stored weight of 100 drive the wrong shape.
    EXPECT_EQ(PressIndex(Old()), 1);
    EXPECT_FLOAT_EQ(Old().GetBlendShapeWeight(0), 100.0f);
}

TEST_F(MeshBlendTest, BlendingBackGivesTheOldPartItsOwnLookAndGrowsItAgain) {
    // Taken before the blend, since the cross-fade replaces the old material's picture with the
    // new part's.
    auto own = Old().GetMaterial().GetTexture("_BaseMap");
    Convert(0.25f);
    StepSeconds(0.5f);
    ASSERT_NEAR(Width(Old()), 0.0f, 1e-5f);
    // The old part is blended into again: it grows from zero width in its own skin and colour.
    auto& back = MeshBlendConverter::Begin(*newPart, *oldPart);
    back.SetBlendTime(0.25f);
    back.AddHandler<ShapePressHandler>();
    // No step has run yet and this blend has no cross-fade handler, so the look must already be
    // back once the blend is set up. The width is still zero here, because the part blended into
    // starts fully pressed.
    EXPECT_EQ(Old().GetMaterial().GetTexture("_BaseMap"), own);
    EXPECT_EQ(Old().GetMaterial().GetColor(), Color(1, 0.5f, 0.5f, 1));
    EXPECT_NEAR(Width(Old()), 0.0f, 1e-5f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Width(Old()), 0.2f, 1e-5f);
    EXPECT_NEAR(Width(New()), 0.0f, 1e-5f);
    // One converter per object: the earlier one is reused, not stacked.
    EXPECT_EQ(oldPart->GetComponents<MeshBlendConverter>().size(), 1u);
}

TEST_F(MeshBlendTest, AZeroBlendTimeFinishesAtTheNextUpdate) {
    auto& converter = Convert(0.0f);
    // A zero blend time leaves no fraction of elapsed time to work with. The rule is that the
    // start state holds until an update comes, and that update goes straight to the end.
    EXPECT_FALSE(converter.Finished());
    EXPECT_FLOAT_EQ(Old().GetBlendShapeWeight(PressIndex(Old())), 0.0f);
    Step();
    EXPECT_TRUE(converter.Finished());
    EXPECT_FLOAT_EQ(Old().GetBlendShapeWeight(PressIndex(Old())), 100.0f);
    EXPECT_FLOAT_EQ(New().GetBlendShapeWeight(PressIndex(New())), 0.0f);
}

TEST_F(MeshBlendTest, AStillOfADisabledConverterHoldsWhereItWasSet) {
    auto& converter = Convert(0.9f);
    converter.SetEnabled(false);
    // Setting the time applies the weights at once: 0.3 of 0.9 s is a third, so 33.3 on the old
    // part and 66.7 on the new. Were the converter enabled, the four frames below would add 0.5 s.
    converter.SetElapsed(0.3f);
    Step(4, 0.125f);
    EXPECT_NEAR(Old().GetBlendShapeWeight(PressIndex(Old())), 100.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(New().GetBlendShapeWeight(PressIndex(New())), 200.0f / 3.0f, 1e-3f);
    EXPECT_FALSE(converter.Finished());
    // Reaching the full time finishes the blend with no update in between.
    converter.SetElapsed(0.9f);
    EXPECT_TRUE(converter.Finished());
    EXPECT_FLOAT_EQ(Old().GetBlendShapeWeight(PressIndex(Old())), 100.0f);
}

TEST_F(MeshBlendTest, DestroyingTheNewPartMidwayStopsTheBlendWhereItStands) {
    Convert(1.0f);
    Step(4, 0.125f);
    Scene& scene = *engine->scene;
    scene.Destroy(newPart); // gone at the end of the next frame, after one more update
    Step(8, 0.125f);
    // Four frames and the one in which the new part still exists make 5 * 0.125 = 0.625 of the
    // blend; the other seven add nothing. Only the old part may be read here, since New() would go
    // through a pointer to a destroyed object.
    EXPECT_FLOAT_EQ(Old().GetBlendShapeWeight(PressIndex(Old())), 62.5f);
    EXPECT_FALSE(oldPart->GetComponent<MeshBlendConverter>()->Finished());
}

} // namespace
