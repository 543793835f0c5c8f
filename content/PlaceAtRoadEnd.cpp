#include "content/PlaceAtRoadEnd.h"

#include "engine/core/GameObject.h"
#include "engine/path/BezierPath.h"
#include "game/flow/GameManager.h"

namespace content {

void PlaceAtRoadEnd::Start() {
    engine::BezierPath* path = GameManager::actualPath.Get();
    if (!path || path->NumPoints() == 0) return; // no road: it stays where the scene put it
    transform().SetPosition(path->transform().TransformPoint(path->GetPoint(path->NumPoints() - 1)) + offset);
}

} // namespace content
