#include "content/GameScene.h"

#include "content/CameraPlaces.h"
#include "content/EffectLooks.h"
#include "content/Environment.h"
#include "content/FinalArena.h"
#include "content/HazardTemplates.h"
#include "content/MutantTemplates.h"
#include "content/Pools.h"
#include "content/PropLooks.h"
#include "content/Rig.h"
#include "content/Screens.h"
#include "content/Stage.h"
#include "engine/core/Core.h"
#include "engine/core/DataError.h"
#include "engine/core/MeshHolder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/path/Path.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/final/MutantFightHelper.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayConstants.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/flow/RoadCreator.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/run/DoubleGate.h"
#include "game/run/Gate.h"
#include "game/run/GateInside.h"
#include "game/run/PartCaption.h"
#include "game/run/Shuffler.h"
#include "game/run/Syringe.h"

using namespace engine;

namespace content {

namespace {

// The layer slot of the player's mutant's colliders.
constexpr int playerLayer = 8;

// One side of a gate: the picture above the opening and the caption under it.
Gate::GateOptions MakeSide(Transform* root, const char* suffix, float x) {
    Gate::GateOptions side;
    GameObject* icon = GameObject::Create(std::string("Icon") + suffix, root);
    icon->transform().SetLocalPosition({x, 1.55f, 0.0f});
    icon->transform().SetLocalScale(Vector3(0.05f));
    side.animalSprite = icon->AddComponent<SpriteRenderer>();
    GameObject* caption = GameObject::Create(std::string("PartText") + suffix, root);
    caption->transform().SetLocalPosition({x, 1.05f, 0.0f});
    side.partText = caption->AddComponent<WorldText>();
    side.partText->SetFontSize(2.2f);
    side.partText->SetColor(Color(0.16f, 0.13f, 0.32f, 1.0f)); // dark ink on the gate's light plate
    return side;
}

// A syringe placed at a post, made a Syringe on a pivot whose down axis is the needle (the model's +z),
// so that the injection pushes it in at the opening.
Syringe* MakeSyringe(Transform* post) {
    Transform* model = post->Find("Syringe");
    if (!model) throw DataError(post->gameObject().Name(), "Syringe", "the post holds no syringe model");
    GameObject* pivot = GameObject::Create("Syringe Pivot", post);
    Quaternion needleDown = glm::angleAxis(glm::radians(-90.0f), Vector3(1.0f, 0.0f, 0.0f));
    pivot->transform().SetLocalPosition(model->LocalPosition());
    pivot->transform().SetLocalRotation(model->LocalRotation() * needleDown);
    model->SetParent(&pivot->transform(), true);
    auto* syringe = pivot->AddComponent<Syringe>();
    // "Key 1" empties the serum and pushes the body's plunger in.
    syringe->liqMesh = model->FindDeep("Syringe Serum")->gameObject().GetComponent<SkinnedMeshRenderer>();
    syringe->injectorMesh = model->FindDeep("Syringe Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    syringe->liqMatIndex = 0;
    syringe->injectDuration = 0.8f;
    syringe->injectForwardMove = 0.14f;
    syringe->injectEase = EaseSelection(Ease::InOutSine);
    syringe->injectMoveEase = EaseSelection(Ease::OutBack);
    GameObject* splash = Instantiate(EffectLooks::Template("SplashVFX"), &pivot->transform());
    splash->transform().SetLocalPosition({0.0f, -0.45f, 0.0f});
    splash->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vector3(1.0f, 0.0f, 0.0f)));
    auto* splashVFX = splash->GetComponent<ParticleSystem>();
    splashVFX->stopAction = ParticleStopAction::None;
    syringe->splashVFX = splashVFX;
    return syringe;
}

// The syringes of one arch: under the posts "Syringes Left<suffix>" and "Syringes Right<suffix>".
std::vector<Syringe*> ArchSyringes(Transform* root, const std::string& suffix) {
    std::vector<Syringe*> out;
    for (const char* post : {"Syringes Left", "Syringes Right"})
        out.push_back(MakeSyringe(root->FindDeep(std::string(post) + suffix)));
    return out;
}

// The inside trigger of one side, moved under the gate's node so that it finds its gate above it.
void MakeInside(Transform* root, Transform* gateNode, const std::string& name, bool second) {
    Transform* inside = root->FindDeep(name);
    inside->SetParent(gateNode, true);
    inside->gameObject().AddComponent<GateInside>()->imSecond = second;
}

// The fade and the refusal shake every gate shares.
void GateTimings(Gate& gate) { gate.transparentDuration = 0.35f; }

ObjectTemplate GateTemplate() {
    return ObjectTemplate("gatePf", [](Transform* parent) {
        GameObject* root = GameObject::Create("Gate", parent);
        GameObject* logic = GameObject::Create("GateLogic", &root->transform());
        auto* gate = logic->AddComponent<Gate>();
        gate->usePartText = false;
        // The picture shows the part; the caption under it names it too, written by a caption of
        // its own since a gate of pictures has none.
        Gate::GateOptions side = MakeSide(&root->transform(), "", 0.0f);
        side.partText->gameObject().AddComponent<PartCaption>()->gate = gate;
        side.partText = nullptr;
        gate->SetFirstGateOptions(side);
        PropLooks::Gate(&root->transform());
        GateTimings(*gate);
        ArchSyringes(&root->transform(), "");
        MakeInside(&root->transform(), &logic->transform(), "Inside", false);
        PropLooks::FadeNearCamera(&root->transform());
        return root;
    });
}

ObjectTemplate DoubleGateTemplate() {
    return ObjectTemplate("doubleGatePf", [](Transform* parent) {
        GameObject* root = GameObject::Create("DoubleGate", parent);
        GameObject* logic = GameObject::Create("GateLogic", &root->transform());
        auto* gate = logic->AddComponent<DoubleGate>();
        // A double gate spans the road, one side over each lane: the animal icon with the part named below.
        gate->usePartText = true;
        gate->SetFirstGateOptions(MakeSide(&root->transform(), "Left", -GameplayConstants::pathXOffset));
        gate->SetSecondGateOptions(MakeSide(&root->transform(), "Right", GameplayConstants::pathXOffset));
        PropLooks::DoubleGate(&root->transform());
        GateTimings(*gate);
        gate->leftSyringes = ArchSyringes(&root->transform(), " Left");
        gate->rightSyringes = ArchSyringes(&root->transform(), " Right");
        MakeInside(&root->transform(), &logic->transform(), "Inside Left", false);
        MakeInside(&root->transform(), &logic->transform(), "Inside Right", true);
        PropLooks::FadeNearCamera(&root->transform());
        return root;
    });
}

} // namespace

void BuildGameScene() {
    Transform* camera = Stage::Build();
    const EffectPools pools = BuildEffectPools();

    // The road: four points along the path's local x; the path object is turned so that local x runs
    // along world z, so point 3 moved to x = length ends the road at world z = length.
    GameObject* roadSurface = GameObject::Create("RoadMesh");
    auto* surface = roadSurface->AddComponent<MeshHolder>();
    surface->color = {0.32f, 0.34f, 0.40f, 1.0f};

    GameObject* pathObject = GameObject::Create("RoadPath");
    pathObject->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
    auto* path = pathObject->AddComponent<BezierPath>();
    path->vertexSpacing = 0.25f;
    path->SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    auto* generator = pathObject->AddComponent<RoadMeshGenerator>();
    generator->meshHolder = surface;
    generator->roadWidth = 1.6f;
    generator->thickness = 0.25f;
    generator->textureTiling = 0.5f;

    GameObject* roadObject = GameObject::Create("RoadCreator");
    auto* roadCreator = roadObject->AddComponent<RoadCreator>();
    roadCreator->roadMeshHolder = surface;
    roadCreator->actualPath = path;

    GameObject* levelObjects = GameObject::Create("LevelObjects");
    auto* spawner = levelObjects->AddComponent<LevelObjectsSpawner>();
    spawner->gateParent = &GameObject::Create("Gates", &levelObjects->transform())->transform();
    spawner->healPickupsParent = &GameObject::Create("HealPickups", &levelObjects->transform())->transform();
    spawner->obstaclesParent = &GameObject::Create("Obstacles", &levelObjects->transform())->transform();
    spawner->gatePf = GateTemplate();
    spawner->doubleGatePf = DoubleGateTemplate();
    spawner->healthPickupPf = HazardTemplates::HealPickup(healPickedUpVFXPoolerName);
    spawner->healPickupNormalYOffset = 1.0f;
    spawner->healPickupMiddleYOffset = 2.2f;
    spawner->obstacleInfos = {
        {ObstacleChoice::Saw, HazardTemplates::Obstacle(ObstacleChoice::Saw), 0.9f},
        {ObstacleChoice::Blade, HazardTemplates::Obstacle(ObstacleChoice::Blade), 1.25f},
        {ObstacleChoice::Fan, HazardTemplates::Obstacle(ObstacleChoice::Fan), 1.4f},
        {ObstacleChoice::Axe, HazardTemplates::Obstacle(ObstacleChoice::Axe), 2.6f},
        {ObstacleChoice::Flail, HazardTemplates::Obstacle(ObstacleChoice::Flail), 2.8f},
    };

    // The flow controller builds the road and places the level's objects when it wakes, before the
    // objects created after it: those are the ones that need the level's models.
    GameObject* managerObject = GameObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->targetFps = 60;
    manager->roadCreator = roadCreator;
    manager->levelObjectsSpawner = spawner;

    const Screens screens = BuildScreens(camera);
    BuildRequestTexts(screens.root);

    // The rig and the mutants after the screens: a scene whose mutant model is broken still has its
    // road, its objects and its screens.
    const Rig rig = BuildRig(camera, path);
    Transform* fightPos = AddCameraManager(camera);
    // The backdrops on the rig that carries the camera, so they travel with it.
    BuildEnvironment(&rig.shuffler->transform());
    // The rig waits at the start of the road while the menu shows.
    engine::Weak<PathFollower> follower(rig.shuffler->GetComponent<PathFollower>());
    manager->onGameStarted.AddListener([follower] {
        if (PathFollower* f = follower.Get()) f->SetEnabled(true);
    });

    // The arena at the road's end, with the enemy on its point; the camera's Fight place joins it.
    const Arena arena = BuildFinalArena(camera, fightPos, screens);
    // The arena's entry knows the player's mutant by its layer.
    Layers::Define(playerLayer, "Player");
    for (Collider* c : rig.player->gameObject().GetComponentsInChildren<Collider>(true))
        c->gameObject().SetLayer(playerLayer);
    auto* playerFighter = rig.player->MutantFightHelper();
    playerFighter->healthBar = screens.playerHealth;
    playerFighter->hitVFXPooler = pools.hit;
    arena.enemy->MutantFightHelper()->hitVFXPooler = pools.hit;
    HazardTemplates::WireCutHelper(*rig.player->MutantCutHelper(), pools, screens.cutHealFlash);
    HazardTemplates::WireCutHelper(*arena.enemy->MutantCutHelper(), pools, nullptr);
}

int RegisterGameScene() {
    return SceneManager::Register(gameSceneName, [] { BuildGameScene(); });
}

} // namespace content
