#include "content/FinalArena.h"

#include <cmath>

#include "content/ArenaRig.h"
#include "content/EffectLooks.h"
#include "content/MutantTemplates.h"
#include "content/PropLooks.h"
#include "content/Screens.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraManager.h"
#include "game/final/Final.h"
#include "game/final/FinalCollider.h"
#include "game/final/FinalMutantFollower.h"
#include "game/final/MutantFightHelper.h"
#include "game/mutant/Mutant.h"

using namespace engine;

namespace content {

namespace {

constexpr float kWidth = 4.0f;
constexpr float kLength = 5.0f;
// The stage's base band and rim, and a concrete grey for the landing deck's floor: the stage's blue
// there would read as a lake on the horizon all through the run.
const Color kStageRed{0.878f, 0.125f, 0.118f, 1.0f};
const Color kStageWhite{0.969f, 0.969f, 0.949f, 1.0f};
const Color kConcrete{0.604f, 0.639f, 0.710f, 1.0f};

Transform* Need(Transform* root, const char* name, const char* setting) {
    Transform* t = root->FindDeep(name);
    if (!t) throw DataError(root->gameObject().Name(), setting, std::string("needs the object \"") + name + "\"");
    return t;
}

ParticleSystem* Effect(const char* name, Transform* parent) {
    GameObject* effect = Instantiate(EffectLooks::Template(name), parent);
    auto* particles = effect->GetComponent<ParticleSystem>();
    // Played again and again: it must outlive one play.
    particles->stopAction = ParticleStopAction::None;
    return particles;
}

// What the launched enemy lands on, drawn where the landing ground's collider stands: the stage's red
// plinth and white rim around a concrete floor, the floor flush with the collider's top.
void LandingDeck(Transform* ground, Vector3 size, Vector3 centre) {
    constexpr float kPlinth = 0.3f, kRim = 0.3f, kSkin = 0.01f;
    const float top = centre.y + size.y * 0.5f;
    struct Layer {
        const char* name;
        Vector3 size;
        float y;
        Color color;
    } layers[] = {
        {"Landing Plinth", {size.x, kPlinth - 2.0f * kSkin, size.z}, top - kPlinth * 0.5f - kSkin, kStageRed},
        {"Landing Rim", {size.x, kSkin, size.z}, top - kSkin * 1.5f, kStageWhite},
        {"Landing Floor", {size.x - 2.0f * kRim, kSkin, size.z - 2.0f * kRim}, top - kSkin * 0.5f, kConcrete},
    };
    for (const Layer& layer : layers) {
        GameObject* go = GameObject::Create(layer.name, ground);
        go->transform().SetLocalPosition({centre.x, layer.y, centre.z});
        auto material = std::make_shared<Material>(layer.name);
        material->SetColor(layer.color);
        go->AddComponent<MeshRenderer>(MeshPrimitives::Box(layer.size), material);
    }
}

} // namespace

Arena BuildFinalArena(Transform* mainCamera, Transform* fightPos, const Screens& screens) {
    Transform* arena = PropLooks::Arena(nullptr, kWidth, kLength);
    arena->gameObject().SetName("Final");

    // The ring's floor, flush with the platform's top: the fighters fall on it as ragdolls.
    GameObject* floor = GameObject::Create("Platform Floor", arena);
    floor->AddComponent<BoxCollider>(Vector3(kWidth, 0.5f, kLength), Vector3(0.0f, -0.25f, 0.0f));

    // Beyond the cubes the ground goes on, so that the hardest launch still comes to rest.
    GameObject* ground = GameObject::Create("Landing Ground", arena);
    const Vector3 groundSize(40.0f, 0.5f, 80.0f), groundCentre(0.0f, -0.25f, kLength * 0.5f + 40.0f);
    ground->AddComponent<BoxCollider>(groundSize, groundCentre);
    LandingDeck(&ground->transform(), groundSize, groundCentre);

    Transform* enemyPoint = Need(arena, "Enemy Point", "Final._enemyMutant");
    GameObject* enemy = Instantiate(EnemyMutantTemplate(), enemyPoint->Position(), enemyPoint->Rotation(), enemyPoint);
    // The first ragdoll body is the hips (the mutant gathers its parts only once the scene wakes).
    Transform* enemyHips = nullptr;
    for (RigidBody* body : enemy->GetComponentsInChildren<RigidBody>())
        if (body->gameObject().Name().find(Mutant::RigMarker) != std::string::npos) {
            enemyHips = &body->transform();
            break;
        }
    if (!enemyHips) throw DataError(enemy->Name(), "FinalMutantFollower.enemyMutantHips", "the enemy has no ragdoll");

    // High behind the player and to its side, through a long lens. From 7 m the nearer fighter is
    // hardly larger than the farther; the pair runs from the lower left of the screen to the upper
    // right, so neither hides the other, and it fills a 9:16 phone's width with the lunges: each
    // fighter stands about a quarter of a tall phone's height.
    constexpr float kFightDistance = 7.0f, kFightYaw = 32.0f, kFightPitch = 28.0f, kFightFieldOfView = 23.0f;
    const Vector3 aim(-0.05f, 0.75f, 0.07f);
    const float yaw = glm::radians(kFightYaw), pitch = glm::radians(kFightPitch);
    fightPos->SetParent(arena, false);
    fightPos->SetLocalPosition(aim + kFightDistance * Vector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                                              -std::cos(yaw) * std::cos(pitch)));
    fightPos->LookAt(arena->TransformPoint(aim));
    auto* places = mainCamera->gameObject().GetComponent<CameraManager>();
    if (!places)
        throw DataError(mainCamera->gameObject().Name(), "CameraManager", "the fight needs the camera's places");
    for (CameraManager::PosInfo& row : places->posInfos)
        if (row.positions == CameraManager::Positions::Fight) row.fieldOfView = kFightFieldOfView;

    GameObject* follower = GameObject::Create("Enemy Hips Follower", arena);
    auto* hipsFollower = follower->AddComponent<FinalMutantFollower>();
    hipsFollower->enemyMutantHips = enemyHips;
    ArenaRig::Build(arena, mainCamera, &follower->transform());

    Need(arena, "Entry Trigger", "FinalCollider")->gameObject().AddComponent<FinalCollider>();

    auto* final = arena->gameObject().AddComponent<Final>();
    final->playerMutantTo = Need(arena, "Standing Point", "Final.playerMutantTo");
    final->cylinder = Need(arena, "Cylinder", "Final.cylinder");
    final->finalCubePf = PropLooks::MultiplierCubeTemplate();
    final->howManyMultiplier = 10;
    // Warm to hot along the road: the further the enemy flies, the hotter the cube it lands on.
    final->colors = {Color(0.30f, 0.78f, 1.00f, 1.0f), Color(0.36f, 0.90f, 0.45f, 1.0f),
                     Color(1.00f, 0.84f, 0.22f, 1.0f), Color(1.00f, 0.45f, 0.25f, 1.0f)};
    final->finalPunchVFX = Effect("FinalPunchVFX", enemyPoint);
    final->stunnedVFX = Effect("StunnedVFX", enemyPoint);
    final->stunnedVFX->transform().SetLocalPosition({0.0f, 1.25f, 0.0f});
    final->finalPunchVFX->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    // A high arc that carries a little further each level: the first level's enemy comes down on
    // about X3, the last level's on X10, so the cube reached tells how far the player has come.
    final->basePunchPowerRange = {3.2f, 5.6f};
    final->forceYRange = {1.8f, 1.8f};
    // Long enough to see the enemy reel before the blow.
    final->delayBeforeUppercut = 0.3f;
    // Tapping five times a second lifts the player to the top within two seconds of the bell, six
    // times as fast as an idle one; a tap a second does not keep up with the fall.
    final->tapTapReduceSpeed = 0.5f;
    final->tapTapIncrease = 0.3f;
    final->playerAttackSpeedRange = {0.5f, 3.0f};
    final->tapTapParent = screens.tapHint;

    enemy->GetComponent<MutantFightHelper>()->healthBar = screens.enemyHealth;
    return {arena, enemy->GetComponent<Mutant>()};
}

} // namespace content
