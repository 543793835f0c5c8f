#include "content/PropLooks.h"

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/run/Syringe.h"

namespace content {

using namespace engine;

namespace {

GameObject* Place(const std::string& path, Transform* parent) { return Model::Load(path)->Instantiate(parent); }

// The node of that name in a model placed for template `user`; an artist's file without it is
// refused with the file, the template and the name.
Transform* Need(Transform* root, const std::string& name, const std::string& model, const char* user) {
    // The result is never null, so callers use it without a check.
    Transform* t = root->FindDeep(name);
    if (!t)
        throw DataError(Resources::FileOf(model, ".glb").string(), name,
                        std::string("the template \"") + user + "\" needs a node of this name");
    return t;
}

// The blend shapes of these names on the node's skinned mesh, refused like a missing node.
void NeedShapes(Transform* node, std::initializer_list<const char*> shapes, const std::string& model,
                const char* user) {
    // A node without a skinned mesh leaves r null, and the test below then reports the first shape
    // as missing. Returning normally with at least one name therefore also proves that the
    // renderer exists.
    auto* r = node->gameObject().GetComponent<SkinnedMeshRenderer>();
    for (const char* shape : shapes)
        if (!r || r->SharedMesh()->GetBlendShapeIndex(shape) < 0)
            throw DataError(Resources::FileOf(model, ".glb").string(), node->gameObject().Name() + "." + shape,
                            std::string("the template \"") + user + "\" needs this blend shape");
}

// Passes its arguments on to the collider's constructor, the radius or box size first and then, if
// given, the centre in the node's own space.
template <class C, class... Args> C* Trigger(Transform* on, Args... args) {
    auto* c = on->gameObject().AddComponent<C>(args...);
    c->SetTrigger(true);
    return c;
}

// The syringes stand at the arch's posts and point in at the opening.
void Syringes(Transform* gate, const std::string& suffix, const std::string& model, const char* user) {
    for (const char* side : {"Left", "Right"}) {
        Transform* at = Need(gate, std::string("Syringes ") + side + suffix, model, user);
        GameObject* syringe = Place("Models/Syringe", at);
        for (const char* mesh : {"Syringe Body", "Syringe Serum"})
            NeedShapes(Need(&syringe->transform(), mesh, "Models/Syringe", user), {"Key 1"}, "Models/Syringe", user);
        syringe->transform().SetLocalEulerAngles({-15.0f, side[0] == 'L' ? 90.0f : -90.0f, 0.0f});
    }
}

// The box is 1.9 high and centred at 0.95, so it stands from 0 to 1.9 in the gate's space; x is
// the middle of the opening.
void Inside(Transform* gate, const std::string& suffix, float x) {
    GameObject* inside = GameObject::Create("Inside" + suffix, gate);
    inside->transform().SetLocalPosition({x, 0.95f, 0.0f});
    Trigger<BoxCollider>(&inside->transform(), Vector3(0.75f, 1.9f, 0.3f));
}

} // namespace

void PropLooks::Gate(Transform* root) {
    GameObject* gate = Place("Models/Gate", root);
    Syringes(&gate->transform(), "", "Models/Gate", "gatePf");
    Inside(&gate->transform(), "", 0.0f);
}

void PropLooks::DoubleGate(Transform* root) {
    GameObject* gate = Place("Models/Double Gate", root);
    for (const char* side : {" Left", " Right"})
        Syringes(&gate->transform(), side, "Models/Double Gate", "doubleGatePf");
    // At 0.8 to either side and 0.75 wide, the boxes reach from 0.425 to 1.175 on their own side,
    // which leaves a gap of 0.85 between them.
    Inside(&gate->transform(), " Left", -0.8f);
    Inside(&gate->transform(), " Right", 0.8f);
}

// The collider goes on a named node inside the model, not on its root, so that it follows that
// node when it turns or swings.
void PropLooks::Obstacle(Transform* root, ObstacleChoice kind) {
    switch (kind) {
    case ObstacleChoice::Saw: {
        GameObject* saw = Place("Models/Saw", root);
        Trigger<SphereCollider>(Need(&saw->transform(), "Blade", "Models/Saw", "sawPf"), 0.42f);
        break;
    }
    case ObstacleChoice::Fan: {
        GameObject* fan = Place("Models/Fan", root);
        Trigger<BoxCollider>(Need(&fan->transform(), "Blades", "Models/Fan", "fanPf"), Vector3(1.4f, 1.4f, 0.15f));
        break;
    }
    case ObstacleChoice::Axe: {
        GameObject* axe = Place("Models/Axe", root);
        // The box hangs below the swing node, from 1.425 to 2.175 under it, so turning the node
        // sweeps the box along an arc.
        Trigger<BoxCollider>(Need(&axe->transform(), "Axe Swing", "Models/Axe", "axePf"), Vector3(0.95f, 0.75f, 0.12f),
                             Vector3(0.0f, -1.8f, 0.0f));
        break;
    }
    case ObstacleChoice::Flail: {
        GameObject* flail = Place("Models/Flail", root);
        Trigger<SphereCollider>(Need(&flail->transform(), "Flail Swing", "Models/Flail", "flailPf"), 0.34f,
                                Vector3(0.0f, -2.1f, 0.0f));
        break;
    }
    // Blades come in two halves under two parents, which this signature cannot take, so nothing is
    // placed for them here.
    case ObstacleChoice::Blade:
    default:
        break;
    }
}

void PropLooks::Blades(Transform* oneSided, Transform* twoSided) {
    GameObject* blades = Place("Models/Blade", oneSided);
    Transform* one = Need(&blades->transform(), "One Sided", "Models/Blade", "bladePf");
    // Looked up before it is moved: once it hangs under twoSided, a search from the model's root
    // no longer reaches it.
    Transform* two = Need(&blades->transform(), "Two Sided", "Models/Blade", "bladePf");
    two->SetParent(twoSided, false);
    Trigger<BoxCollider>(Need(one, "Blade One", "Models/Blade", "bladePf"), Vector3(0.08f, 1.0f, 0.45f),
                         Vector3(0.0f, 0.5f, 0.0f));
    Trigger<BoxCollider>(Need(two, "Blade Two", "Models/Blade", "bladePf"), Vector3(2.0f, 0.08f, 0.45f));
}

void PropLooks::HealPickup(Transform* root) {
    GameObject* pickup = Place("Models/Heal Pickup", root);
    Trigger<SphereCollider>(&pickup->transform(), 0.25f);
}

void PropLooks::FadeNearCamera(Transform* root) {
    // Gone within a stride of the camera, whole at the mutant's distance on its bed and beyond. The
    // syringes stay: they are the injection the player watches.
    for (Renderer* r : root->gameObject().GetComponentsInChildren<Renderer>(true))
        if (!r->GetComponentInParent<Syringe>(true)) r->fadeNearCamera = {2.4f, 3.6f};
}

Transform* PropLooks::Thrower(Transform* root) {
    GameObject* thrower = Place("Models/Bed", root);
    Transform* bed = Need(&thrower->transform(), "Bed", "Models/Bed", "the thrower");
    // Only checked, not used: the rig searches for this node under the returned bed and uses the
    // result without a check.
    Need(bed, "Target", "Models/Bed", "the thrower");
    Transform* colliderNode = Need(&thrower->transform(), "Bed Collider", "Models/Bed", "the thrower");
    auto* colliderMesh = colliderNode->gameObject().GetComponent<SkinnedMeshRenderer>();
    // Names are checked but not their order. The rig picks the bends by index, 1 for left and 2
    // for right, so the model must keep the order given here.
    NeedShapes(bed, {"Down", "Bend Left", "Bend Right"}, "Models/Bed", "the thrower");
    // This also proves that colliderMesh is not null before it is used below.
    NeedShapes(colliderNode, {"Down", "Bend Left", "Bend Right"}, "Models/Bed", "the thrower");
    // Only its shape counts: it is baked into the bed's collider and never drawn.
    colliderMesh->SetEnabled(false);
    auto shape = std::make_shared<ColliderMesh>();
    Mesh baked;
    // The baked vertices go to the bed's collider as they are, with no conversion between the two
    // nodes here.
    colliderMesh->BakeMesh(baked);
    shape->vertices = baked.Vertices();
    shape->triangles = baked.Triangles();
    bed->gameObject().AddComponent<MeshCollider>(shape);
    return bed;
}

Transform* PropLooks::Arena(Transform* root, float width, float length) {
    GameObject* arena = Place("Models/Arena", root);
    Transform* stage = Need(&arena->transform(), "Cylinder", "Models/Arena", "the arena");
    stage->SetLocalScale({width, 1.0f, length});
    // The model gives these places for a stage of unit size, so they are spread by the same
    // factors as the stage: with a length of 10, a z of 0.25 becomes 2.5. Height is kept, and the
    // places themselves are not scaled.
    for (const char* place : {"Standing Point", "Enemy Point", "Punch Camera"}) {
        Transform* t = Need(&arena->transform(), place, "Models/Arena", "the arena");
        Vector3 p = t->LocalPosition();
        t->SetLocalPosition({p.x * width, p.y, p.z * length});
    }
    Transform* entry = Need(&arena->transform(), "Entry Trigger", "Models/Arena", "the arena");
    // Tall and a little deep: the mutant rides high on the beds and the rig stops at the road's end.
    entry->SetLocalPosition({0.0f, 2.0f, -0.5f * length - 0.4f});
    // With a length of 10 the centre lies at z -5.4 and the box reaches from -6.0 to -4.8, across
    // the near edge at -5. In height it goes from 0 to 4.
    Trigger<BoxCollider>(entry, Vector3(width * 1.5f, 4.0f, 1.2f));
    return &arena->transform();
}

ObjectTemplate PropLooks::MultiplierCubeTemplate() {
    return ObjectTemplate("finalCubePf", [](Transform* parent) {
        GameObject* cube = Place("Models/Multiplier Cube", parent);
        Transform* text = Need(&cube->transform(), "Text", "Models/Multiplier Cube", "finalCubePf");
        // Laid on the top, reading from the road: seen from behind and above, every cube's label
        // shows, and so does the one the enemy comes down on.
        text->SetLocalPosition({0.0f, 1.01f, 0.0f});
        text->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto* label = text->gameObject().AddComponent<WorldText>();
        label->SetFontSize(5.5f);
        label->SetColor(Color(1.0f));
        label->SetText("x1");
        // And on the side the camera films the launch from: the enemy at rest on the top hides none of it.
        GameObject* side = GameObject::Create("Side Text", &cube->transform());
        side->transform().SetLocalPosition({-0.51f, 0.5f, 0.0f});
        side->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        auto* sideLabel = side->AddComponent<WorldText>();
        sideLabel->SetFontSize(5.5f);
        sideLabel->SetColor(Color(1.0f));
        sideLabel->SetText("x1");
        cube->AddComponent<BoxCollider>(Vector3(1.0f), Vector3(0.0f, 0.5f, 0.0f));
        return cube;
    });
}

// Returns null when there is no backdrop, so the caller must check before using it.
GameObject* PropLooks::Backdrop(Transform* root, BackgroundEnv kind) {
    switch (kind) {
    case BackgroundEnv::Pyramids:
        return Place("Models/Pyramids", root);
    case BackgroundEnv::City:
        return Place("Models/City", root);
    case BackgroundEnv::None:
    default:
        return nullptr;
    }
}

} // namespace content
