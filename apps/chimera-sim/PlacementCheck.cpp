/*
 * Loads a level into the registered game scene and measures the result against the level data. It
 * needs a current engine with that scene registered, and each call replaces the stored level
 * number. The road length is tested first, then each obstacle's drawn extent across the road is
 * compared with the x of its lane.
 */
#include "apps/chimera-sim/PlacementCheck.h"

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/flow/RoadCreator.h"

using engine::DataError;

namespace {

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
    return buffer;
}

} // namespace

std::vector<DataError> PlacementCheck::Check(int gameScene, int level, const LevelInfo& info, const std::string& file) {
    std::vector<DataError> out;
    engine::Store::SetInt("next_levelSc", level);
    engine::Engine::Current().LoadSceneNow(gameScene);
    GameManager* manager = GameManager::instance.Get();
    // Tested from left to right, so each pointer is known to be set before the next one is read
    // through it. Without a road and spawner there is nothing to measure.
    if (!manager || !manager->roadCreator || !manager->roadCreator->actualPath || !manager->levelObjectsSpawner) {
        out.emplace_back(file, "", "the game scene has no road and spawner to lay the level out");
        return out;
    }

    float shortest = RoadCreator::ShortestLength(*manager->roadCreator->actualPath);
    // A road that is too short is noted but does not end the check; the obstacles are still
    // measured.
    if (info.lengthOfThePath < shortest)
        out.emplace_back(file, "lengthOfThePath",
                         "must be at least " + Number(shortest) +
                             ", the shortest road the game scene's path holds "
                             "without folding back, is " +
                             Number(info.lengthOfThePath));

    const auto& placed = manager->levelObjectsSpawner->obstaclesParent->Children();
    // Obstacles and records are paired by index below, which would match the wrong ones if the
    // counts differed.
    if (placed.size() != info.obstacleObjects.size()) {
        out.emplace_back(file, "obstacleObjects",
                         "the game scene placed " + std::to_string(placed.size()) + " of " +
                             std::to_string(info.obstacleObjects.size()));
        return out;
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const ObstacleObject& record = info.obstacleObjects[i];
        auto renderers = placed[i]->gameObject().GetComponentsInChildren<engine::Renderer>();
        if (renderers.empty()) continue; // nothing shown, nothing to measure
        // Starts from a real box, so that the extent covers the drawn parts and nothing else.
        engine::Bounds reach = renderers.front()->GetBounds();
        for (const engine::Renderer* r : renderers) reach.Encapsulate(r->GetBounds());
        float lane = LevelObjectsSpawner::LaneX(record.whereOnPath);
        // Only x is compared, edges included: with the lane at 0, a span of -0.2..1.0 passes and
        // 0.4..1.6 is reported.
        if (reach.Min().x <= lane && lane <= reach.Max().x) continue;
        out.emplace_back(file, "obstacleObjects[" + std::to_string(i) + "].rotation",
                         "the " + std::string(engine::EnumName(record.obstacleChoice)) + " in the " +
                             std::string(engine::EnumName(record.whereOnPath)) + " lane spans x " +
                             Number(reach.Min().x) + ".." + Number(reach.Max().x) +
                             " and never reaches its lane at x " + Number(lane));
    }
    return out;
}
