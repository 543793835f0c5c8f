#pragma once
// One pool: copies of one object template, created on demand, handed out again and taken back when
// done. It only grows; a returned copy is deactivated and kept under the pool for the next request.
// The pool's name is the name of its scene object (PoolerHandler finds it by that name).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Weak.h"

class Poolable;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class Pooler : public engine::Component {
public:
    /// Parent of newly created copies; nullptr: the pool's own node.
    engine::Transform* makeChildOf = nullptr;
    /// What the pool copies.
    engine::ObjectTemplate objectToPool;
    /// Copies made in the creation step (free and inactive afterwards).
    std::int32_t spawnAtAwake = 0;
    /// Every copy the pool made, free or taken, in order of creation.
    std::vector<engine::Weak<Poolable>> pooledObjects;

    /// Hands out `amount` copies, active and taken: free ones first (in pool order, or shuffled
    /// when `selectRandom`), then new ones for the shortfall, placed at the pool under makeChildOf
    /// (keeping the world placement when `worldPositionStays`, else the template's values as local).
    std::vector<engine::GameObject*> GetObjects(int amount, bool worldPositionStays, bool selectRandom);
    /// GetObjects(1, ...)'s only copy.
    engine::GameObject* GetObject(bool worldPositionStays, bool selectRandom);
    /// Takes one copy back: under the pool's node at its origin, with the template's scale and
    /// world rotation, inactive and free.
    void ClearObject(Poolable& poolable);
    /// Marks every copy free and inactive, moving none.
    void ClearObjects();

    void Awake() override;

private:
    engine::GameObject* CreateCopy(bool worldPositionStays);
};
