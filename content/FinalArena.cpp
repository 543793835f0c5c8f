#include "content/FinalArena.h"

#include "content/ArenaRig.h"
#include "content/EffectLooks.h"
#include "content/MutantTemplates.h"
#include "content/PropLooks.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/final/Final.h"
#include "game/final/FinalCollider.h"
#include "game/final/FinalMutantFollower.h"
#include "game/final/HealthBar.h"
#include "game/final/MutantFightHelper.h"
#include "game/mutant/Mutant.h"

using namespace engine;

namespace content {

namespace {

constexpr float kWidth = 4.0f;
constexpr float kLength = 5.0f;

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

} // namespace

Transform* BuildFinalArena(Transform* mainCamera, Transform* fightPos, Transform* fightScreen) {
    Transform* arena = PropLooks::Arena(nullptr, kWidth, kLength);
    arena->gameObject().SetName("Final");

    // The ring's floor, flush with the platform's top: the fighters fall on it as ragdolls.
    GameObject* floor = GameObject::Create("Platform Floor", arena);
    floor->AddComponent<BoxCollider>(Vector3(kWidth, 0.5f, kLength), Vector3(0.0f, -0.25f, 0.0f));

    // Beyond the cubes the ground goes on, so that the hardest launch still comes to rest.
    GameObject* ground = GameObject::Create("Landing Ground", arena);
    ground->AddComponent<BoxCollider>(Vector3(40.0f, 0.5f, 80.0f), Vector3(0.0f, -0.25f, kLength * 0.5f + 40.0f));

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

    // Above and behind the player's place, looking down the ring towards the enemy and the cubes.
    fightPos->SetParent(arena, false);
    fightPos->SetLocalPosition({0.0f, 3.4f, -kLength * 0.5f - 3.2f});
    fightPos->LookAt(arena->TransformPoint({0.0f, 0.6f, kLength * 0.25f}));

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
    final->stunnedVFX->transform().SetLocalPosition({0.0f, 1.9f, 0.0f});
    final->finalPunchVFX->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    // Even the first level's punch sends the enemy high over the first cubes; the last ones reach the end.
    final->basePunchPowerRange = {6.5f, 13.0f};
    final->forceYRange = {0.8f, 1.0f};
    // Long enough to see the enemy reel before the blow.
    final->delayBeforeUppercut = 0.3f;
    // Tapping five times a second lifts the player to the top within two seconds of the bell, six
    // times as fast as an idle one; a tap a second does not keep up with the fall.
    final->tapTapReduceSpeed = 0.5f;
    final->tapTapIncrease = 0.3f;
    final->playerAttackSpeedRange = {0.5f, 3.0f};
    final->tapTapParent = Need(fightScreen, "TapHint", "Final.tapTapParent");

    enemy->GetComponent<MutantFightHelper>()->healthBar =
        Need(fightScreen, "EnemyHealth", "MutantFightHelper.healthBar")->gameObject().GetComponent<HealthBar>();
    return arena;
}

} // namespace content
