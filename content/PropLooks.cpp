#include "content/PropLooks.h"

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Model.h"

namespace content {

using namespace engine;

namespace {

GameObject* Place(const std::string& path, Transform* parent) { return Model::Load(path)->Instantiate(parent); }

Transform* Need(Transform* root, const std::string& name, const std::string& model) {
    Transform* t = root->FindDeep(name);
    if (!t) throw DataError(model, name, "the model has no node of this name");
    return t;
}

template <class C, class... Args> C* Trigger(Transform* on, Args... args) {
    auto* c = on->gameObject().AddComponent<C>(args...);
    c->SetTrigger(true);
    return c;
}

// The syringes stand at the arch's posts and point in at the opening.
void Syringes(Transform* gate, const std::string& suffix, const std::string& model) {
    for (const char* side : {"Left", "Right"}) {
        Transform* at = Need(gate, std::string("Syringes ") + side + suffix, model);
        GameObject* syringe = Place("Models/Syringe", at);
        syringe->transform().SetLocalEulerAngles({-15.0f, side[0] == 'L' ? 90.0f : -90.0f, 0.0f});
    }
}

void Inside(Transform* gate, const std::string& suffix, float x) {
    GameObject* inside = GameObject::Create("Inside" + suffix, gate);
    inside->transform().SetLocalPosition({x, 0.95f, 0.0f});
    Trigger<BoxCollider>(&inside->transform(), Vector3(0.75f, 1.9f, 0.3f));
}

} // namespace

void PropLooks::Gate(Transform* root) {
    GameObject* gate = Place("Models/Gate", root);
    Syringes(&gate->transform(), "", "Models/Gate");
    Inside(&gate->transform(), "", 0.0f);
}

void PropLooks::DoubleGate(Transform* root) {
    GameObject* gate = Place("Models/Double Gate", root);
    for (const char* side : {" Left", " Right"}) Syringes(&gate->transform(), side, "Models/Double Gate");
    Inside(&gate->transform(), " Left", -0.8f);
    Inside(&gate->transform(), " Right", 0.8f);
}

void PropLooks::Obstacle(Transform* root, ObstacleChoice kind) {
    switch (kind) {
    case ObstacleChoice::Saw: {
        GameObject* saw = Place("Models/Saw", root);
        Trigger<SphereCollider>(Need(&saw->transform(), "Blade", "Models/Saw"), 0.42f);
        break;
    }
    case ObstacleChoice::Fan: {
        GameObject* fan = Place("Models/Fan", root);
        Trigger<BoxCollider>(Need(&fan->transform(), "Blades", "Models/Fan"), Vector3(1.4f, 1.4f, 0.15f));
        break;
    }
    case ObstacleChoice::Axe: {
        GameObject* axe = Place("Models/Axe", root);
        Trigger<BoxCollider>(Need(&axe->transform(), "Axe Swing", "Models/Axe"), Vector3(0.95f, 0.75f, 0.12f),
                             Vector3(0.0f, -1.8f, 0.0f));
        break;
    }
    case ObstacleChoice::Flail: {
        GameObject* flail = Place("Models/Flail", root);
        Trigger<SphereCollider>(Need(&flail->transform(), "Flail Swing", "Models/Flail"), 0.34f,
                                Vector3(0.0f, -2.1f, 0.0f));
        break;
    }
    case ObstacleChoice::Blade:
    default:
        break;
    }
}

void PropLooks::Blades(Transform* oneSided, Transform* twoSided) {
    GameObject* blades = Place("Models/Blade", oneSided);
    Transform* one = Need(&blades->transform(), "One Sided", "Models/Blade");
    Transform* two = Need(&blades->transform(), "Two Sided", "Models/Blade");
    two->SetParent(twoSided, false);
    Trigger<BoxCollider>(Need(one, "Blade One", "Models/Blade"), Vector3(0.08f, 1.0f, 0.45f),
                         Vector3(0.0f, 0.5f, 0.0f));
    Trigger<BoxCollider>(Need(two, "Blade Two", "Models/Blade"), Vector3(2.0f, 0.08f, 0.45f));
}

void PropLooks::HealPickup(Transform* root) {
    GameObject* pickup = Place("Models/Heal Pickup", root);
    Trigger<SphereCollider>(&pickup->transform(), 0.25f);
}

} // namespace content
