/*
 * Turns the item lists of the current level into scene objects. Items of all three groups go
 * through PathPoint, which converts a time on the road and a lane into a position and a rotation;
 * a template is then instantiated there and, for gates and blades, its component is configured.
 * The road must therefore be built before SpawnLevelObjects is called.
 */
#include "game/flow/LevelObjectsSpawner.h"

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayConstants.h"
#include "game/hazards/Blade.h"
#include "game/run/DoubleGate.h"
#include "game/run/Gate.h"

namespace {

// The road supplies height, z and rotation, while its own x is replaced by the lane's: a road
// point (0.1, 2, 40) in the left lane becomes (-0.8, 2, 40). The rotation comes back through rot,
// which is left unset when this throws.
engine::Vector3 PathPoint(float timeOnPath, WhereOnPath lane, engine::Quaternion& rot) {
    engine::BezierPath* path = GameManager::actualPath.Get();
    if (!path) throw engine::DataError("GameManager", "actualPath", "is not set before placement");
    engine::Vector3 p = path->GetPointAtTime(timeOnPath);
    rot = path->GetRotationAtTime(timeOnPath);
    return {LevelObjectsSpawner::LaneX(lane), p.y, p.z};
}

} // namespace

// Middle leaves the switch and takes the 0 at the end, which is the road's centre line.
float LevelObjectsSpawner::LaneX(WhereOnPath lane) {
    switch (lane) {
    case WhereOnPath::Left:
        return -GameplayConstants::pathXOffset;
    case WhereOnPath::Right:
        return GameplayConstants::pathXOffset;
    case WhereOnPath::Middle:
        break;
    }
    return 0.0f;
}

// This overload and the next only unpack time and lane from their item type, so the path work
// stays in one place.
engine::Vector3 LevelObjectsSpawner::GetPathPoint(const LevelObject& item, engine::Quaternion& rot) const {
    return PathPoint(item.timeOnPath, item.whereOnPath, rot);
}

engine::Vector3 LevelObjectsSpawner::GetPathPoint(const GateObject& item, engine::Quaternion& rot) {
    return PathPoint(item.timeOnPath, item.whereOnPath, rot);
}

void LevelObjectsSpawner::SpawnLevelObjects() {
    // Checked once up front, so a missing road gives one error instead of one for every item.
    if (!GameManager::actualPath) throw engine::DataError("GameManager", "actualPath", "is not set before placement");
    SpawnGates();
    SpawnHealPickups();
    SpawnObstacles();
}

// Each item is one operation: a set-up error is logged (naming the setting) and the others are still placed.
void LevelObjectsSpawner::SpawnGates() {
    for (const GateObject& item : GameManager::currentLevelInfo.gateObjects)
        engine::Engine::Current().Guard(gameObject(), [&] {
            engine::Quaternion rot;
            engine::Vector3 position = GetPathPoint(item, rot);
            bool isDouble = item.gateType == GateType::Double;
            engine::GameObject* copy = engine::Instantiate(isDouble ? doubleGatePf : gatePf, position, rot);
            auto* gate = copy->GetComponentInChildren<Gate>(true);
            auto* doubleGate = copy->GetComponentInChildren<DoubleGate>(true);
            copy->transform().SetParent(gateParent, true);
            if (isDouble) {
                if (!doubleGate)
                    throw engine::DataError(gameObject().Name(), "LevelObjectsSpawner.doubleGatePf",
                                            "holds no DoubleGate");
                // Only the double gate receives the second option; for a single gate the item's
                // secondInjectionOption is not read.
                doubleGate->SetInjectionOptions(item.injectionOption, item.secondInjectionOption);
            } else {
                if (!gate) throw engine::DataError(gameObject().Name(), "LevelObjectsSpawner.gatePf", "holds no Gate");
                gate->SetInjectionOptions(item.injectionOption);
            }
        });
}

void LevelObjectsSpawner::SpawnHealPickups() {
    for (const LevelObject& item : GameManager::currentLevelInfo.healPickupObjects)
        engine::Engine::Current().Guard(gameObject(), [&] {
            engine::Quaternion rot;
            engine::Vector3 position = GetPathPoint(item, rot);
            // The offset is added to the road's height at that point, so pickups follow its rises
            // and dips.
            position.y += item.whereOnPath == WhereOnPath::Middle ? healPickupMiddleYOffset : healPickupNormalYOffset;
            engine::Instantiate(healthPickupPf, position, rot, healPickupsParent);
        });
}

void LevelObjectsSpawner::SpawnObstacles() {
    for (const ObstacleObject& item : GameManager::currentLevelInfo.obstacleObjects)
        engine::Engine::Current().Guard(gameObject(), [&] {
            // The first row of the wanted kind wins, and later duplicates are ignored. The pointer
            // refers into obstacleInfos, which must not be resized while it is in use.
            const ObstacleInfo* row = nullptr;
            for (const ObstacleInfo& info : obstacleInfos)
                if (info.obstacleChoice == item.obstacleChoice) {
                    row = &info;
                    break;
                }
            // Thrown before anything is created, so an obstacle without a row leaves nothing
            // behind in the scene.
            if (!row)
                throw engine::DataError(gameObject().Name(), "LevelObjectsSpawner.obstacleInfos",
                                        "has no row for " + std::string(engine::EnumName(item.obstacleChoice)));
            // The road's rotation is dropped: an obstacle is turned by the item's own Euler angles
            // alone, unlike gates and pickups, which follow the road.
            engine::Quaternion unused;
            engine::Vector3 position = GetPathPoint(item, unused);
            bool isBlade = item.obstacleChoice == ObstacleChoice::Blade;
            // A side blade stands a second lane offset further out: the left one goes from -0.8 to
            // -1.6 and the right one from 0.8 to 1.6, while a middle blade stays at 0.
            if (isBlade && item.whereOnPath == WhereOnPath::Left) position.x -= GameplayConstants::pathXOffset;
            if (isBlade && item.whereOnPath == WhereOnPath::Right) position.x += GameplayConstants::pathXOffset;
            // With the default offset of 1.25, an obstacle on a road point at height 2 stands at
            // 3.25.
            position.y += row->myYOffset;
            engine::GameObject* copy =
                engine::Instantiate(row->myPf, position, engine::EulerToQuaternion(item.rotation), obstaclesParent);
            // Only blades need set-up after creation; the other kinds are complete once
            // instantiated.
            if (isBlade) {
                auto* blade = copy->GetComponentInChildren<Blade>(true);
                if (!blade)
                    throw engine::DataError(gameObject().Name(), "LevelObjectsSpawner.obstacleInfos",
                                            "the Blade row's template holds no Blade");
                // True for the left and right lanes and false for the middle, matching the cases
                // that were moved outward above.
                blade->SetBladeRotation(item.whereOnPath != WhereOnPath::Middle);
            }
        });
}
