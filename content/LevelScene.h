#pragma once
// The game scene as it stands: the main camera behind the start looking down the road, the sun,
// fog and sky, the road strip and the level's objects as coloured placeholder meshes. The level's
// own layout and templates replace BuildObject as they land; the rest stays.
#include "content/PlaceholderLayout.h"

namespace engine {
class GameObject;
}

namespace content {

class LevelScene {
public:
    /// Lane centres are this far apart across the road, world units.
    static constexpr float kLaneWidth = 2.2f;

    /// Builds the whole scene of `level` in the current engine.
    static void Build(int level);
    /// The road strip from the start (z = 0) to `length` along +Z, with its side kerbs.
    static engine::GameObject* BuildRoad(float length);
    /// One object of the layout, standing on the road.
    static engine::GameObject* BuildObject(const PlacedObject& object);
};

} // namespace content
