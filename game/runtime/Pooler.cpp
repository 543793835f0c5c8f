/*
 * Hands out copies from a list of weak references, where the taken flag on a copy's marker decides
 * whether it is free. GetObjects gathers the free copies, makes up a shortfall through CreateCopy,
 * then activates and marks each one, recording this pool so that Poolable::ClearMe can lead back
 * to ClearObject.
 */
#include "game/runtime/Pooler.h"

#include <algorithm>
#include <utility>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/runtime/Poolable.h"

namespace {

// Adds the marker when the template carries none, so whatever enters the pool has a taken flag.
Poolable& PoolableOf(engine::GameObject& copy) {
    Poolable* p = copy.GetComponent<Poolable>();
    return p ? *p : *copy.AddComponent<Poolable>();
}

} // namespace

void Pooler::Awake() {
    // Fills the pool ahead of use: the copies are handed out here and freed again by the next
    // step.
    if (spawnAtAwake > 0) GetObjects(spawnAtAwake, true, false);
    ClearObjects();
}

engine::GameObject* Pooler::CreateCopy(bool worldPositionStays) {
    if (!objectToPool.IsSet()) throw engine::DataError(gameObject().Name(), "Pooler.objectToPool", "is not set");
    engine::GameObject* copy =
        engine::Instantiate(objectToPool, transform().Position(), objectToPool.Rotation(), nullptr);
    copy->transform().SetParent(makeChildOf ? makeChildOf : &transform(), worldPositionStays);
    pooledObjects.emplace_back(&PoolableOf(*copy));
    return copy;
}

std::vector<engine::GameObject*> Pooler::GetObjects(int amount, bool worldPositionStays, bool selectRandom) {
    std::vector<Poolable*> free;
    // A copy destroyed elsewhere gives null here and is skipped; its entry stays in the list.
    for (const engine::Weak<Poolable>& p : pooledObjects)
        if (Poolable* copy = p.Get(); copy && !copy->imTaken()) free.push_back(copy);
    if (selectRandom) {
        // One key per copy from 0 to count - 1; equal keys keep the pool's order.
        std::vector<std::pair<int, Poolable*>> keyed;
        int count = static_cast<int>(free.size());
        // Three free copies A, B, C drawing 2, 0, 2 come out as B, A, C.
        for (Poolable* copy : free) keyed.emplace_back(engine::Random::Range(0, count), copy);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) free[i] = keyed[i].second;
    }
    std::vector<engine::GameObject*> result;
    for (Poolable* copy : free) {
        // An amount of 5 with 3 free copies takes all 3 and creates 2; an amount of 0 or less
        // gives an empty list.
        if (static_cast<int>(result.size()) >= amount) break;
        result.push_back(&copy->gameObject());
    }
    while (static_cast<int>(result.size()) < amount) result.push_back(CreateCopy(worldPositionStays));
    for (engine::GameObject* copy : result) {
        copy->SetActive(true);
        Poolable& marker = PoolableOf(*copy);
        marker.myPooler = this;
        marker.Taken(true);
    }
    return result;
}

engine::GameObject* Pooler::GetObject(bool worldPositionStays, bool selectRandom) {
    return GetObjects(1, worldPositionStays, selectRandom).front();
}

void Pooler::ClearObject(Poolable& poolable) {
    engine::Transform& t = poolable.transform();
    // The parent changes first, because the local scale and position set below are relative to it.
    t.SetParent(&transform(), true);
    t.SetLocalScale(objectToPool.Scale());
    t.SetRotation(objectToPool.Rotation());
    t.SetLocalPosition(engine::Vector3(0.0f));
    poolable.gameObject().SetActive(false);
    poolable.Taken(false);
}

void Pooler::ClearObjects() {
    for (const engine::Weak<Poolable>& p : pooledObjects)
        if (Poolable* copy = p.Get()) {
            copy->Taken(false);
            copy->gameObject().SetActive(false);
        }
}
