// The props in the scene: each wears its model with the names the game's logic looks up, and the
// trigger volumes on the parts that cut, heal or let the mutant in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/PropLooks.h"
#include "engine/core/DataError.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/WorldText.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using content::PropLooks;

namespace {

// Builds props onto bare objects and checks the names, triggers and blend shapes found below them.
// Most tests make the prop in a LoadScene callback, keep its root or the transform it returns, and
// search from there once the scene is loaded. Trigger names are gathered by one shared helper, so
// a missing, extra or renamed trigger shows up as a different list. The last test points the
// resource root at a folder of wrong models and expects a DataError for each.
class PropLooksTest : public testing_support::GameFixture {
protected:
    // The triggers under `root`, by the name of the object that carries each.
    static std::vector<std::string> TriggersUnder(Transform* root) {
        // An object that carries two triggers is listed twice, so comparing the whole list also
        // catches a doubled trigger. Solid colliders are left out.
        std::vector<std::string> names;
        for (Collider* c : root->gameObject().GetComponentsInChildren<Collider>())
            if (c->IsTrigger()) names.push_back(c->gameObject().Name());
        return names;
    }
};

TEST_F(PropLooksTest, EveryObstacleCutsWithATriggerThatMovesWithItsPivot) {
    struct Case {
        ObstacleChoice kind;
        const char* cutter;
    };
    // The blade is not in this table because it is built by another call, which takes two roots at
    // once; it follows after the loop.
    const Case cases[] = {{ObstacleChoice::Saw, "Blade"},
                          {ObstacleChoice::Fan, "Blades"},
                          {ObstacleChoice::Axe, "Axe Swing"},
                          {ObstacleChoice::Flail, "Flail Swing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutter);
        GameObject* root = nullptr;
        // Each case loads a scene of its own, so root must be set anew in the callback and not be
        // used past its turn of the loop.
        LoadScene([&] {
            root = GameObject::Create("Obstacle");
            PropLooks::Obstacle(&root->transform(), c.kind);
        });
        std::vector<std::string> triggers = TriggersUnder(&root->transform());
        // Fatal on purpose: the next check reads triggers[0], which does not exist in an empty
        // list.
        ASSERT_EQ(triggers.size(), 1u);
        EXPECT_EQ(triggers[0], c.cutter);
        Transform* cutter = root->transform().FindDeep(c.cutter);
        ASSERT_NE(cutter, nullptr);
        // Only the direct parent is looked at. A node put between the two would fail here even
        // though the trigger would still follow the pivot.
        EXPECT_EQ(cutter->Parent()->gameObject().Name(), "Pivot");
    }
    Transform* one = nullptr;
    Transform* two = nullptr;
    LoadScene([&] {
        one = &GameObject::Create("OneSidedBlade")->transform();
        two = &GameObject::Create("TwoSidedBlade")->transform();
        PropLooks::Blades(one, two);
    });
    // Each root is searched by itself, so a trigger hung under the wrong blade fails both lists.
    EXPECT_EQ(TriggersUnder(one), std::vector<std::string>{"Blade One"});
    EXPECT_EQ(TriggersUnder(two), std::vector<std::string>{"Blade Two"});
}

TEST_F(PropLooksTest, GatesHaveAnInsideTriggerPerSideAndSyringesThatEmptyAndPushIn) {
    GameObject* single = nullptr;
    GameObject* twin = nullptr;
    LoadScene([&] {
        single = GameObject::Create("Gate");
        PropLooks::Gate(&single->transform());
        twin = GameObject::Create("DoubleGate");
        PropLooks::DoubleGate(&twin->transform());
    });
    EXPECT_EQ(TriggersUnder(&single->transform()), std::vector<std::string>{"Inside"});
    // The lists are compared in order, so the left side must come before the right one in the
    // hierarchy.
    EXPECT_EQ(TriggersUnder(&twin->transform()), (std::vector<std::string>{"Inside Left", "Inside Right"}));
    for (GameObject* gate : {single, twin}) {
        int syringes = 0, serums = 0;
        for (auto* r : gate->GetComponentsInChildren<SkinnedMeshRenderer>()) {
            const std::string& name = r->gameObject().Name();
            // Other skinned parts of the gate are passed over, so they can be added without
            // upsetting the counts.
            if (name != "Syringe Body" && name != "Syringe Serum") continue;
            (name == "Syringe Body" ? syringes : serums) += 1;
            // A shape that is not there gives a negative index. Body and serum are separate
            // meshes, so each needs the shape for itself.
            EXPECT_GE(r->SharedMesh()->GetBlendShapeIndex("Key 1"), 0) << name;
        }
        // A single gate has one arch and a double gate two: 1 * 2 = 2 syringes and 2 * 2 = 4.
        EXPECT_EQ(syringes, gate == single ? 2 : 4) << "a syringe each side of every arch";
        EXPECT_EQ(serums, syringes) << "the serum a mesh of its own in every syringe";
    }
}

TEST_F(PropLooksTest, TheThrowerBakesItsColliderFromTheUndrawnSecondMesh) {
    Transform* bed = nullptr;
    // Thrower hands back the bed's transform, not the root it was given; the lookups below start
    // from the bed and its parent.
    LoadScene([&] { bed = PropLooks::Thrower(&GameObject::Create("Thrower")->transform()); });
    auto* visible = bed->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(visible, nullptr);
    for (const char* shape : {"Down", "Bend Left", "Bend Right"})
        EXPECT_GE(visible->SharedMesh()->GetBlendShapeIndex(shape), 0) << shape;
    auto* collider = bed->gameObject().GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // A collider component with an empty mesh would exist and yet catch nothing, so its triangles
    // are checked too.
    EXPECT_GT(collider->SharedMesh()->TriangleCount(), 0u);
    // Looked up from the bed's parent, as the collider's node is a sibling of the bed and not its
    // child.
    Transform* colliderNode = bed->Parent()->Find("Bed Collider");
    ASSERT_NE(colliderNode, nullptr);
    auto* colliderMesh = colliderNode->gameObject().GetComponent<SkinnedMeshRenderer>();
    // The renderer is switched off so that the second mesh is not drawn over the bed, while its
    // mesh and shapes stay readable.
    EXPECT_FALSE(colliderMesh->Enabled());
    // The undrawn mesh needs the same three shapes by the same names, or the baked surface could
    // not follow the bed as it goes down or bends.
    for (const char* shape : {"Down", "Bend Left", "Bend Right"})
        EXPECT_GE(colliderMesh->SharedMesh()->GetBlendShapeIndex(shape), 0) << shape;
    EXPECT_NE(bed->Find("Target"), nullptr);
    // Pressing the bed down moves its cushion, never its foot.
    const Mesh& mesh = *visible->SharedMesh();
    const BlendShape& down = mesh.BlendShapes()[static_cast<std::size_t>(mesh.GetBlendShapeIndex("Down"))];
    int standing = 0;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        // A vertex lower than 0.101 counts as standing on the foot. Its delta must be exactly
        // zero, as even a small one would lift or sink the foot while the bed is pressed.
        if (mesh.Vertices()[static_cast<std::size_t>(v)].y < 0.101f) {
            ++standing;
            EXPECT_EQ(down.deltaVertices[static_cast<std::size_t>(v)], Vector3(0.0f)) << v;
        }
    }
    // Without this count the loop would pass on a mesh that has no vertex so low.
    EXPECT_GT(standing, 0) << "the spring's bottom ring stands on the foot";
}

TEST_F(PropLooksTest, TheArenaStretchesItsStageAndPlacesItsEntryAcrossTheNearEdge) {
    Transform* arena = nullptr;
    GameObject* cube = nullptr;
    LoadScene([&] {
        arena = PropLooks::Arena(&GameObject::Create("Final")->transform(), 5.0f, 8.0f);
        cube = Instantiate(PropLooks::MultiplierCubeTemplate(), Vector3(0.0f), IdentityRotation());
    });
    // The first number given to Arena stretches x and the second z, while the height stays 1: 5
    // and 8 become (5, 1, 8).
    EXPECT_EQ(arena->FindDeep("Cylinder")->LocalScale(), Vector3(5.0f, 1.0f, 8.0f));
    EXPECT_EQ(TriggersUnder(arena), std::vector<std::string>{"Entry Trigger"});
    // Reaching a little back over the road, where the rig stops.
    EXPECT_FLOAT_EQ(arena->FindDeep("Entry Trigger")->LocalPosition().z, -4.4f);
    for (const char* place : {"Standing Point", "Enemy Point", "Punch Camera"})
        EXPECT_NE(arena->FindDeep(place), nullptr) << place;
    // The label on the top and on the side the launch is filmed from.
    EXPECT_EQ(cube->GetComponentsInChildren<WorldText>().size(), 2u);
}

TEST_F(PropLooksTest, EachBackdropKindHasItsModelAndNoneHasNone) {
    LoadScene([&] {
        EXPECT_NE(PropLooks::Backdrop(nullptr, BackgroundEnv::Pyramids), nullptr);
        EXPECT_NE(PropLooks::Backdrop(nullptr, BackgroundEnv::City), nullptr);
        // None must give a null pointer and not an empty object, so callers have to check the
        // result before using it.
        EXPECT_EQ(PropLooks::Backdrop(nullptr, BackgroundEnv::None), nullptr);
    });
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

} // namespace

namespace {

TEST_F(PropLooksTest, AReplacementModelWithoutARequiredNameIsRefusedNamingFileTemplateAndName) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("chimera-replaced-" + std::to_string(::getpid()));
    fs::create_directories(root / "Models");
    fs::path shipped = fs::path(CHIMERA_ASSETS_DIR) / "Resources" / "Models";
    // An artist's saw that forgot its blade, and a bed file that holds a syringe.
    fs::copy_file(shipped / "Heal Pickup.glb", root / "Models" / "Saw.glb");
    fs::copy_file(shipped / "Syringe.glb", root / "Models" / "Bed.glb");
    // One text and one try block for each model, so the refusal of the saw does not keep the bed
    // from being tried.
    std::string sawError, bedError;
    LoadScene([&] {
        Resources::SetRoot(root);
        try {
            PropLooks::Obstacle(&GameObject::Create("Saw")->transform(), ObstacleChoice::Saw);
        } catch (const DataError& e) {
            sawError = e.what();
        }
        try {
            PropLooks::Thrower(&GameObject::Create("Thrower")->transform());
        } catch (const DataError& e) {
            bedError = e.what();
        }
    });
    EXPECT_NE(sawError.find("Saw.glb"), std::string::npos) << sawError;
    // The template's name must be in the text as well as the file's, so whoever replaces a model
    // learns which use of it failed.
    EXPECT_NE(sawError.find("sawPf"), std::string::npos) << sawError;
    EXPECT_NE(sawError.find("Blade"), std::string::npos) << sawError;
    EXPECT_NE(bedError.find("Bed.glb"), std::string::npos) << bedError;
    EXPECT_NE(bedError.find("Bed"), std::string::npos) << bedError;
    fs::remove_all(root);
}

} // namespace
