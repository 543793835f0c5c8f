#pragma once
// Stretches the road's Bezier path to the current level's length, has its surface rebuilt, and
// shows the surface twice, once under each side lane.
#include "engine/core/Component.h"
#include "engine/core/MeshHolder.h"
#include "engine/core/Transform.h"
#include "engine/path/BezierPath.h"

class RoadCreator : public engine::Component {
public:
    /// The object that shows the road's surface (the right lane's; a copy shows the left one).
    engine::MeshHolder* roadMeshHolder = nullptr;
    /// The road's path, with its road mesh generator beside it.
    engine::BezierPath* actualPath = nullptr;

    /// Moves point 3 of the path to x = the level's lengthOfThePath (notifying), rebuilds the surface,
    /// puts the path at world x = 0 and the two surfaces at the lanes' x; returns the path.
    engine::BezierPath* CreatePath();
    /// The shortest lengthOfThePath for which `path`'s first segment, its end moved there as CreatePath
    /// moves it, runs forward along the path's local x all the way; below it the road folds back on
    /// itself. Infinite when no length does (a control at or behind its anchor).
    static float ShortestLength(const engine::BezierPath& path);
    /// The copy of the surface under the left lane, once CreatePath has run.
    engine::MeshHolder* LeftRoadMeshHolder() const { return _leftRoad; }

private:
    engine::Transform* _actualPathTransform = nullptr;
    engine::MeshHolder* _leftRoad = nullptr;
};
