#pragma once
// Creates the level's gates, heal pickups and obstacles along the road from the current level data,
// in that order, each group in the order of its array, and dresses them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "game/levels/LevelInfo.h"

class LevelObjectsSpawner : public engine::Component {
public:
    /// One row per kind of obstacle.
    struct ObstacleInfo {
        ObstacleChoice obstacleChoice = ObstacleChoice::Saw;
        engine::ObjectTemplate myPf;
        /// Height added to the road's point.
        float myYOffset = 1.25f;
    };

    engine::ObjectTemplate gatePf;
    engine::ObjectTemplate doubleGatePf;
    engine::Transform* gateParent = nullptr;
    engine::Transform* healPickupsParent = nullptr;
    engine::ObjectTemplate healthPickupPf;
    /// Height added to a pickup in the left or right lane.
    float healPickupNormalYOffset = 0.0f;
    /// Height added to a pickup in the middle lane.
    float healPickupMiddleYOffset = 0.0f;
    engine::Transform* obstaclesParent = nullptr;
    std::vector<ObstacleInfo> obstacleInfos;

    /// Places every gate, then every heal pickup, then every obstacle of GameManager::currentLevelInfo.
    void SpawnLevelObjects();

    /// The lane's world x: -pathXOffset, +pathXOffset or 0.
    static float LaneX(WhereOnPath lane);

private:
    /// (lane x, P.y, P.z) of the road's point P at the item's time (wrapping), and the road's rotation there.
    engine::Vector3 GetPathPoint(const LevelObject& item, engine::Quaternion& rot) const;
    static engine::Vector3 GetPathPoint(const GateObject& item, engine::Quaternion& rot);
    void SpawnGates();
    void SpawnHealPickups();
    void SpawnObstacles();
};
