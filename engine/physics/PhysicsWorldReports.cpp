// Contact reports: after each step, the pairs of colliders that began to touch (solid pairs:
// OnCollisionEnter with contacts, relative velocity and impulse) or to overlap (a trigger:
// OnTriggerEnter), each reported once per entry to both objects.
//
// What it assumes: after a step, Bullet's manifolds hold a point for every pair of shapes that are
// near (within the contact breaking threshold, which may still leave them apart), and each point
// names its compound part; every collider has a serial number fixed when it first enters, so a pair
// is known across steps (and world resets) by its two serials, the smaller first.
//
// How it works: every manifold point becomes a record of its pair and whether it touches (a solid
// pair within kTouchDistance, a trigger pair at any overlap). Sorted by pair, the records of one pair
// lie together. A pair is listed while it touches, and stays listed, once in, until Bullet drops its
// last point: so a contact flickering about the offset is one entry, not many. A pair listed now but
// not after the last step is an entry. A fast body's sweep (SweepTriggers) adds the triggers it
// crossed inside the step, as touching, even with no point left behind. The lists are kept sorted
// for binary search. Every entry's contacts are gathered before any report runs, since a report may
// move or destroy what it is told of; then the trigger entries are delivered, then the collisions,
// to each object's active components, checking between calls that both colliders still exist.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// A solid pair begins within this separation (a contact offset); it ends when Bullet drops its last point.
constexpr btScalar kTouchDistance = 0.01f;

// `listeners` is scratch room, kept by the caller so that a report allocates nothing.
template <class Call>
void Deliver(Engine& engine, GameObject& target, std::vector<Weak<Component>>& listeners, const Call& call) {
    listeners.clear();
    for (const auto& c : target.Components()) listeners.emplace_back(c.get());
    for (auto& w : listeners) {
        Component* c = w.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        engine.Guard(target, [&] { call(*c); });
    }
}

// The velocity as the step began, before the contact changed it.
Vector3 VelocityOf(const ColliderEntry& c) { return c.owner ? c.owner->velocityBefore : Vector3(0.0f); }

// A collision's head as its receiver sees it, the other side being `other`; its contacts follow.
void Fill(Collision& c, Collider* other, const ColliderEntry* otherEntry, Vector3 relative) {
    c.collider = other;
    c.rigidBody = otherEntry->owner ? otherEntry->owner->body : nullptr;
    c.gameObject = &other->gameObject();
    c.relativeVelocity = relative;
    c.impulse = Vector3(0.0f);
}
} // namespace

void PhysicsWorld::Report(std::vector<PairKey>& swept) {
    _records.clear();
    int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderEntry* c0 = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderEntry* c1 = ColliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->collider->IsTrigger() || c1->collider->IsTrigger();
            bool touching = pt.getDistance() < (trigger ? 0.0f : kTouchDistance);
            bool swapped = c1->serial < c0->serial;
            ColliderEntry* a = swapped ? c1 : c0;
            ColliderEntry* b = swapped ? c0 : c1;
            _records.push_back(
                {a->serial, b->serial, a, b, m, k, swapped, touching, static_cast<std::uint32_t>(_records.size())});
        }
    }
    // Bullet's order breaks ties: the order of a stable sort, without its buffer.
    std::sort(_records.begin(), _records.end(), [](const PairRecord& x, const PairRecord& y) {
        return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.order < y.order;
    });

    std::vector<PairKey>& triggers = _nextTriggerPairs;
    std::vector<PairKey>& collisions = _nextCollisionPairs;
    std::vector<Entry>& entries = _entries;
    triggers.clear();
    collisions.clear();
    entries.clear();
    std::sort(swept.begin(), swept.end());
    for (std::size_t i = 0; i < _records.size();) {
        std::size_t j = i;
        bool touching = false;
        while (j < _records.size() && _records[j].a == _records[i].a && _records[j].b == _records[i].b)
            touching |= _records[j++].touching;
        const PairRecord& r = _records[i];
        PairKey key{r.a, r.b};
        bool trigger = r.ca->collider->IsTrigger() || r.cb->collider->IsTrigger();
        auto& previous = trigger ? _triggerPairs : _collisionPairs;
        bool was = std::binary_search(previous.begin(), previous.end(), key);
        if (trigger && std::binary_search(swept.begin(), swept.end(), key)) touching = true;
        if (touching || was) {
            (trigger ? triggers : collisions).push_back(key);
            if (!was) entries.push_back({r.ca->collider, r.cb->collider, trigger, i, j});
        }
        i = j;
    }
    // Swept crossings that left no contact behind still count as an entry.
    for (const PairKey& key : swept) {
        if (std::binary_search(triggers.begin(), triggers.end(), key)) continue;
        if (std::binary_search(_triggerPairs.begin(), _triggerPairs.end(), key)) {
            triggers.insert(std::upper_bound(triggers.begin(), triggers.end(), key), key);
            continue;
        }
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        for (auto& c : _colliders) {
            if (c->serial == key.first) a = c.get();
            if (c->serial == key.second) b = c.get();
        }
        if (!a || !b) continue;
        triggers.insert(std::upper_bound(triggers.begin(), triggers.end(), key), key);
        entries.push_back({a->collider, b->collider, true, 0, 0});
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    _triggerPairs.swap(triggers);
    _collisionPairs.swap(collisions);
    if (entries.empty()) return;

    // Contacts are gathered before any report runs: a report may change the world. The pending
    // reports are refilled in place, so that their contact lists keep their room.
    if (_pending.size() < entries.size()) _pending.resize(entries.size());
    _pendingCount = entries.size();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry& en = entries[e];
        Pending& p = _pending[e];
        p.a = en.a;
        p.b = en.b;
        p.trigger = en.trigger;
        p.forA.contacts.clear();
        p.forB.contacts.clear();
        if (!en.trigger) {
            Collider* ca = en.a.Get();
            Collider* cb = en.b.Get();
            ColliderEntry* ea = ca->_entry;
            ColliderEntry* eb = cb->_entry;
            Vector3 relative = VelocityOf(*ea) - VelocityOf(*eb);
            Fill(p.forA, cb, eb, relative);
            Fill(p.forB, ca, ea, -relative);
            for (std::size_t k = en.first; k < en.last; ++k) {
                const PairRecord& r = _records[k];
                const btManifoldPoint& pt = r.manifold->getContactPoint(r.point);
                // Bullet's normal points from body 1 to body 0; turn it towards a.
                Vector3 n = FromBt(pt.m_normalWorldOnB) * (r.swapped ? -1.0f : 1.0f);
                Vector3 at = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
                float d = pt.getDistance();
                p.forA.contacts.push_back({at, n, d, ca, cb});
                p.forB.contacts.push_back({at, -n, d, cb, ca});
                p.forA.impulse += n * pt.getAppliedImpulse();
                p.forB.impulse -= n * pt.getAppliedImpulse();
            }
        }
    }
    std::span<Pending> pending(_pending.data(), _pendingCount);
    Engine& engine = Engine::Current();
    for (auto& p : pending) {
        if (!p.trigger) continue;
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) continue;
        // The trigger's object hears of the other collider, and the other's object of the trigger.
        Deliver(engine, a->gameObject(), _listeners, [&](Component& c) { c.OnTriggerEnter(*b); });
        if (!p.b.Get() || !p.a.Get()) continue;
        Deliver(engine, b->gameObject(), _listeners, [&](Component& c) { c.OnTriggerEnter(*a); });
    }
    for (auto& p : pending) {
        if (p.trigger) continue;
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) continue;
        Deliver(engine, a->gameObject(), _listeners, [&](Component& c) { c.OnCollisionEnter(p.forA); });
        if (!p.b.Get() || !p.a.Get()) continue;
        Deliver(engine, b->gameObject(), _listeners, [&](Component& c) { c.OnCollisionEnter(p.forB); });
    }
}

} // namespace engine
