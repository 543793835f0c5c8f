#include "content/HazardTemplates.h"

#include <string>

#include "content/Pools.h"
#include "content/PropLooks.h"
#include "engine/core/Core.h"
#include "game/hazards/Blade.h"
#include "game/hazards/CollisionSender.h"
#include "game/hazards/HealPickup.h"
#include "game/hazards/RotatingObstacle.h"
#include "game/hazards/SwingingObstacle.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/runtime/CollisionMsgReceiver.h"

using namespace engine;

namespace content {

namespace {

// The node of that name in template `user`'s model; without it the kind cannot move or cut.
Transform* Need(Transform* root, const char* name, const char* user, const char* component) {
    Transform* t = root->FindDeep(name);
    if (!t)
        throw DataError(user, std::string(component) + "." + name,
                        std::string("the model has no node \"") + name + "\" for the obstacle to move or cut with");
    return t;
}

// The trigger's contacts go up to the obstacle on its pivot.
void Sender(Transform* root, const char* node, const char* user, const char* component) {
    Need(root, node, user, component)->gameObject().AddComponent<CollisionSender>();
}

struct Kind {
    const char* templateName;
    const char* objectName;
};

Kind KindOf(ObstacleChoice kind) {
    switch (kind) {
    case ObstacleChoice::Saw:
        return {"sawPf", "Saw"};
    case ObstacleChoice::Blade:
        return {"bladePf", "Blade"};
    case ObstacleChoice::Fan:
        return {"fanPf", "Fan"};
    case ObstacleChoice::Axe:
        return {"axePf", "Axe"};
    case ObstacleChoice::Flail:
        return {"flailPf", "Flail"};
    }
    throw DataError("HazardTemplates", "kind", "not an obstacle kind");
}

void BuildSaw(Transform* root) {
    PropLooks::Obstacle(root, ObstacleChoice::Saw);
    // The disc stands across the road's direction (the level turns it by 90 degrees) and spins on
    // its axle: a blur in its own lane and nothing beyond it.
    auto* saw = Need(root, "Pivot", "sawPf", "RotatingObstacle")->gameObject().AddComponent<RotatingObstacle>();
    saw->kind = ObstacleChoice::Saw;
    saw->rotateAxis = {-720.0f, 0.0f, 0.0f};
    Sender(root, "Blade", "sawPf", "CollisionSender");
}

void BuildFan(Transform* root) {
    PropLooks::Obstacle(root, ObstacleChoice::Fan);
    // Slow enough that the four blades read as blades, fast enough that there is no way through.
    auto* fan = Need(root, "Pivot", "fanPf", "RotatingObstacle")->gameObject().AddComponent<RotatingObstacle>();
    fan->kind = ObstacleChoice::Fan;
    fan->rotateAxis = {0.0f, 0.0f, 300.0f};
    Sender(root, "Blades", "fanPf", "CollisionSender");
}

void BuildAxe(Transform* root) {
    PropLooks::Obstacle(root, ObstacleChoice::Axe);
    // The axe swings on the node that carries its trigger (it hangs at the pivot), and relays its
    // contacts through a receiver: a heavy blade takes every piece it meets on its way.
    Transform* swing = Need(root, "Axe Swing", "axePf", "SwingingObstacle");
    Need(root, "Pivot", "axePf", "SwingingObstacle");
    swing->gameObject().AddComponent<CollisionMsgReceiver>();
    auto* axe = swing->gameObject().AddComponent<SwingingObstacle>();
    axe->kind = ObstacleChoice::Axe;
    axe->toZRot = 60.0f;
    axe->toZRotDuration = 1.0f;
    axe->swingEase = EaseSelection(Ease::InOutSine);
    axe->delayBetweenLoops = 0.3f;
    axe->delayBeforeSwingRange = {0.0f, 0.8f};
}

void BuildFlail(Transform* root) {
    PropLooks::Obstacle(root, ObstacleChoice::Flail);
    // A lighter, quicker swing than the axe's, with a shorter hold: it cuts once.
    auto* flail = Need(root, "Pivot", "flailPf", "SwingingObstacle")->gameObject().AddComponent<SwingingObstacle>();
    flail->kind = ObstacleChoice::Flail;
    flail->toZRot = 50.0f;
    flail->toZRotDuration = 0.8f;
    flail->swingEase = EaseSelection(Ease::InOutQuad);
    flail->delayBetweenLoops = 0.2f;
    flail->delayBeforeSwingRange = {0.0f, 0.6f};
    Sender(root, "Flail Swing", "flailPf", "CollisionSender");
}

constexpr float kDoubleBladeRaise = 0.35f;

void BuildBlade(Transform* root) {
    // The blade turns on a node of its own, so the placed root keeps the level's rotation.
    GameObject* turn = GameObject::Create("Turn", root);
    auto* blade = turn->AddComponent<Blade>();
    blade->oneSidedBlade = &GameObject::Create("OneSidedBlade", &turn->transform())->transform();
    blade->twoSidedBlade = &GameObject::Create("TwoSidedBlade", &turn->transform())->transform();
    PropLooks::Blades(blade->oneSidedBlade, blade->twoSidedBlade);
    // The turn's axis sits at the double blade's centre, raised above a mutant resting on either
    // thrower: the middle blade only ever threatens a throw, lying across over both throwers or
    // standing up in the middle. The single blade keeps its pivot's height beside its lane, and
    // its turn swings it down and out past the road's edge.
    turn->transform().SetLocalPosition({0.0f, kDoubleBladeRaise, 0.0f});
    blade->oneSidedBlade->SetLocalPosition({0.0f, -kDoubleBladeRaise, 0.0f});
    // Out across the lane for the pause, then swung down out of the way and held there: the lane
    // is shut for about a second and open for longer.
    blade->waitTimeRange = {0.8f, 1.4f};
    blade->rotateDuration = 0.35f;
    blade->waitBeforeZeroRot = 0.8f;
    blade->rotateEase = EaseSelection(Ease::InOutCubic);
    Sender(blade->oneSidedBlade, "Blade One", "bladePf", "CollisionSender");
    Sender(blade->twoSidedBlade, "Blade Two", "bladePf", "CollisionSender");
}

} // namespace

void HazardTemplates::AddCutHelper(GameObject& mutant) {
    auto* helper = mutant.AddComponent<MutantCutHelper>();
    // A piece flies a couple of metres clear of the body, tumbling, and is gone before the next gate.
    helper->partForcePower = 2.2f;
    helper->destroyCutPartAfter = 4.0f;
    helper->camShakeStrength = 0.12f;
    helper->camShakeVibrato = 40;
    helper->camShakeDuration = 0.2f;
    // Strong at the screen's rim: the flash is an edge flash, clear over the middle.
    helper->imageToA = 0.8f;
    helper->vfxPlayScaleMultiplier = 1.0f;
}

void HazardTemplates::WireCutHelper(MutantCutHelper& helper, const EffectPools& pools, UIImage* flash) {
    helper.partComeOffVFXPooler = pools.partComeOff;
    helper.partHealVFXPooler = pools.partHeal;
    helper.cutHealImage = flash;
}

ObjectTemplate HazardTemplates::Obstacle(ObstacleChoice kind) {
    Kind k = KindOf(kind);
    return ObjectTemplate(k.templateName, [k, kind](Transform* parent) {
        GameObject* root = GameObject::Create(k.objectName, parent);
        Transform* r = &root->transform();
        switch (kind) {
        case ObstacleChoice::Saw:
            BuildSaw(r);
            break;
        case ObstacleChoice::Blade:
            BuildBlade(r);
            break;
        case ObstacleChoice::Fan:
            BuildFan(r);
            break;
        case ObstacleChoice::Axe:
            BuildAxe(r);
            break;
        case ObstacleChoice::Flail:
            BuildFlail(r);
            break;
        }
        PropLooks::FadeNearCamera(r);
        return root;
    });
}

ObjectTemplate HazardTemplates::HealPickup(const char* poolName) {
    std::string pool = poolName;
    return ObjectTemplate("healthPickupPf", [pool](Transform* parent) {
        GameObject* root = GameObject::Create("HealPickup", parent);
        PropLooks::HealPickup(&root->transform());
        // The component sits with the trigger and the cross it shows, so using it up hides both.
        Transform* cross = root->transform().GetChild(0);
        auto* pickup = cross->gameObject().AddComponent<::HealPickup>();
        pickup->pickedUpVFXPoolerName = pool;
        pickup->pickedUpVFXPlayScaleMultiplier = 0.5f;
        PropLooks::FadeNearCamera(&root->transform());
        return root;
    });
}

} // namespace content
