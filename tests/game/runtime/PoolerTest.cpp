// Pools: handing copies out and taking them back, growing by the shortfall, where a returned copy
// rests, the registry's lookup by name, and pooled effects going back by themselves.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/Poolable.h"
#include "game/runtime/Pooler.h"
#include "game/runtime/PoolerHandler.h"
#include "game/runtime/utils/ParticleUtilities.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using VornTemplate::Utils::ParticleUtilities;

namespace {

// A template authored turned and scaled, so a copy that loses either shows it.
const Vector3 kAuthoredScale{2.0f, 2.0f, 2.0f};
const Vector3 kAuthoredEuler{0.0f, 90.0f, 0.0f};

// Makes a template for a one-shot effect. The lambda copies the times, so it can build further
// copies long after this function has returned. A negative `childLifetime` leaves the child effect
// out; zero still makes one.
ObjectTemplate Effect(float duration, float lifetime, float childLifetime = -1.0f) {
    return ObjectTemplate("effectPf", [=](Transform* parent) {
        GameObject* go = GameObject::Create("Effect", parent);
        go->transform().SetLocalScale(kAuthoredScale);
        go->transform().SetLocalEulerAngles(kAuthoredEuler);
        auto* fx = go->AddComponent<ParticleSystem>();
        // Nothing plays on creation, so a copy seen playing was started by PlayParticle.
        fx->playOnAwake = false;
        fx->looping = false;
        fx->duration = duration;
        // The lifetime is a range from half to the full value. The return time tested below counts
        // its upper end.
        fx->startLifetime = MinMaxValue(lifetime * 0.5f, lifetime);
        if (childLifetime >= 0.0f) {
            auto* child = GameObject::Create("Sparks", &go->transform())->AddComponent<ParticleSystem>();
            child->playOnAwake = false;
            child->startLifetime = MinMaxValue(childLifetime);
        }
        return go;
    });
}

class PoolerTest : public testing_support::EngineFixture {
protected:
    PoolerTest() { engine->AddModule<TweenModule>(); }

    // A registry with one pool named `name` at (5, 0, 0), `spawn` copies made at the load.
    void Build(const std::string& name, ObjectTemplate t, int spawn, bool ownParent = false) {
        // The arguments are captured by value, as the scene builder and the template it stores
        // must not depend on this call's locals.
        LoadScene([=, this] {
            GameObject* root = GameObject::Create("Pools");
            GameObject* go = GameObject::Create(name, &root->transform());
            go->transform().SetPosition({5.0f, 0.0f, 0.0f});
            pooler = go->AddComponent<Pooler>();
            // These fields are filled in after AddComponent, yet the load still makes `spawn`
            // copies from them, so the pool has to wake after the builder has set them.
            pooler->objectToPool = t;
            pooler->spawnAtAwake = spawn;
            if (ownParent) pooler->makeChildOf = &GameObject::Create("Elsewhere")->transform();
            root->AddComponent<PoolerHandler>();
        });
    }
    // Counts the copies the pool has made, taken or free.
    int Created() const { return static_cast<int>(pooler->pooledObjects.size()); }

    Pooler* pooler = nullptr;
};

TEST_F(PoolerTest, HandsOutFreeCopiesFirstAndGrowsByTheShortfall) {
    Build("FxPooler", Effect(0.5f, 1.0f), 3);
    ASSERT_EQ(Created(), 3);
    for (const auto& p : pooler->pooledObjects) {
        EXPECT_FALSE(p->imTaken());
        EXPECT_FALSE(p->gameObject().ActiveSelf());
    }
    // Asks for more than the pool holds: the three free copies come first, in pool order, and only
    // the two missing ones are made.
    std::vector<GameObject*> five = pooler->GetObjects(5, true, false);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(Created(), 5); // three reused, exactly two made
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(five[static_cast<size_t>(i)], &pooler->pooledObjects[static_cast<size_t>(i)]->gameObject());
    for (GameObject* copy : five) {
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_TRUE(copy->GetComponent<Poolable>()->imTaken());
        EXPECT_EQ(copy->GetComponent<Poolable>()->myPooler.Get(), pooler);
    }
    // Taken back, a copy is the next one handed out; none is made.
    five[3]->GetComponent<Poolable>()->ClearMe();
    EXPECT_FALSE(five[3]->ActiveSelf());
    // The copy just cleared is the only free one among five, so it has to be the one returned.
    EXPECT_EQ(pooler->GetObject(true, false), five[3]);
    EXPECT_EQ(Created(), 5);
    pooler->ClearObjects();
    for (GameObject* copy : five) EXPECT_FALSE(copy->GetComponent<Poolable>()->imTaken());
    // A random pick hands out only free copies, each once.
    std::vector<GameObject*> shuffled = pooler->GetObjects(5, true, true);
    // Sorting brings equal pointers together, so unique would move the end forward if a copy had
    // been handed out twice.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(std::unique(shuffled.begin(), shuffled.end()), shuffled.end());
    EXPECT_EQ(Created(), 5);
}

TEST_F(PoolerTest, AReturnedCopyRestsAtThePoolWithTheTemplatesPlacement) {
    // With nothing spawned at the load, the copy below is made by GetObject itself, which shows
    // where a new copy is put.
    Build("FxPooler", Effect(0.5f, 1.0f), 0, /*ownParent=*/true);
    GameObject* copy = pooler->GetObject(true, false);
    EXPECT_EQ(copy->transform().Parent(), pooler->makeChildOf); // made under makeChildOf
    EXPECT_NEAR(copy->transform().Position().x, 5.0f, 1e-5f);   // at the pool
    copy->GetComponent<Poolable>()->ClearMe();
    // Played as a child of a moving, turned, scaled body part...
    GameObject* part = GameObject::Create("Arm");
    part->transform().SetPosition({1.0f, 2.0f, 3.0f});
    part->transform().SetEulerAngles({10.0f, 20.0f, 30.0f});
    part->transform().SetLocalScale(Vector3(0.5f));
    // The final `true` attaches the effect to the part. The offset and scale then count in the
    // part's space: the local scale is 0.3 even though the part itself is scaled by 0.5.
    ParticleSystem& fx =
        ParticleUtilities::PlayParticle(*pooler, part->transform(), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.3f), true);
    ASSERT_EQ(&fx.gameObject(), copy);
    EXPECT_EQ(copy->transform().Parent(), &part->transform());
    EXPECT_NEAR(glm::length(copy->transform().LocalPosition() - Vector3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().LocalScale().x, 0.3f, 1e-5f);
    // Moves the part while the effect hangs from it, so the copy is carried away from where it was
    // played before it is returned.
    part->transform().Translate({4.0f, 0.0f, 0.0f});
    copy->GetComponent<Poolable>()->ClearMe();
    // ...it comes back under the pool's own node, at its origin, as authored.
    EXPECT_EQ(copy->transform().Parent(), &pooler->transform());
    // The copy returns to the pool's node, not to `makeChildOf`, where it was made. The position
    // is zeroed, while the scale and rotation go back to the template's, undoing the 0.3 and the
    // part's turn.
    EXPECT_NEAR(glm::length(copy->transform().LocalPosition()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(copy->transform().LocalScale() - kAuthoredScale), 0.0f, 1e-5f);
    // The pool's node is not turned, so the world angles equal the authored local ones. The
    // tolerance is wider because these are degrees worked back from a rotation.
    EXPECT_NEAR(glm::length(copy->transform().EulerAngles() - kAuthoredEuler), 0.0f, 1e-3f);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(PoolerTest, APooledEffectGoesBackAfterLifetimePlusDurationPlusTwoAndAHalfSeconds) {
    struct Case {
        const char* what;
        float duration, lifetime, childLifetime; // -1: no child effect
        float back;                              // seconds of game time until it is free again
    };
    // The first case is back after 1.0 + 0.5 + 2.5 = 4.0 s. In the second the child's 0.2 s takes
    // the place of the root's 3.0 s, giving 3.2 s, where the root's own lifetime would have given
    // 6.0 s.
    const Case cases[] = {
        {"the root alone", 0.5f, 1.0f, -1.0f, 1.0f + 0.5f + 2.5f},
        {"a child's lifetime replaces the root's, even a shorter one", 0.5f, 3.0f, 0.2f, 0.2f + 0.5f + 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads a new scene, so `pooler` then points at a new pool and nothing from the
        // previous case is reused.
        Build("FxPooler", Effect(c.duration, c.lifetime, c.childLifetime), 1);
        GameObject* spot = GameObject::Create("Spot");
        spot->transform().SetPosition({0.0f, 3.0f, 0.0f});
        ParticleSystem& fx = ParticleUtilities::PlayParticle(*pooler, spot->transform());
        EXPECT_TRUE(fx.IsPlaying());
        EXPECT_NEAR(fx.transform().Position().y, 3.0f, 1e-5f);               // at the node, not under it
        EXPECT_NEAR(fx.transform().LocalScale().x, kAuthoredScale.x, 1e-5f); // no scale: unchanged
        Poolable* marker = fx.GetComponent<Poolable>();
        // The two checks sit a thirtieth of a second either side of the expected moment. For 4.0 s
        // the copy is still taken at about 3.97 s and free at about 4.03 s.
        StepSeconds(c.back - 1.0f / 30.0f);
        EXPECT_TRUE(marker->imTaken());
        StepSeconds(2.0f / 30.0f);
        EXPECT_FALSE(marker->imTaken());
        EXPECT_FALSE(fx.IsPlaying());
    }
}

TEST_F(PoolerTest, AtTimeScaleZeroAPooledEffectIsNeverReturned) {
    Build("FxPooler", Effect(0.1f, 0.1f), 1);
    ParticleSystem& fx = ParticleUtilities::PlayParticle(*pooler, pooler->transform(), std::nullopt, Vector3(0.0f));
    EXPECT_NEAR(fx.transform().LocalScale().x, kAuthoredScale.x, 1e-5f); // a zero scale leaves it be
    Time::SetTimeScale(0.0f);
    // The return is due after 0.1 + 0.1 + 2.5 = 2.7 s of game time. Ten seconds of frames at scale
    // 0 add nothing to that, so the copy stays taken; at scale 1 the next 3 s are enough.
    StepSeconds(10.0f);
    EXPECT_TRUE(fx.GetComponent<Poolable>()->imTaken());
    Time::SetTimeScale(1.0f);
    StepSeconds(3.0f);
    EXPECT_FALSE(fx.GetComponent<Poolable>()->imTaken());
}

TEST_F(PoolerTest, AnUnknownPoolNameLogsItsLineThenIsASetUpErrorOfTheCaller) {
    Build("CutVFXPooler", Effect(0.5f, 1.0f), 1);
    EXPECT_EQ(PoolerHandler::ReturnPooler("CutVFXPooler"), pooler);
    // The log starts empty before each failing lookup, so the count of 1 belongs to that lookup
    // alone.
    log.Clear();
    EXPECT_EQ(PoolerHandler::ReturnPooler("cutVFXPooler"), nullptr); // names match case and all
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "poolerhandler > couldn't find <color=red>cutVFXPooler</color>");

    log.Clear();
    GameObject* saw = GameObject::Create("Saw");
    try {
        // The last argument names the setting the pool name came from. The error carries it as
        // `field`, with the name of the node's object as `file`, so it points at the caller's
        // set-up and not at the registry.
        ParticleUtilities::PlayParticle("SawVFXPooler", saw->transform(), std::nullopt, std::nullopt, false,
                                        "Obstacle.cutVFXPoolerName");
        FAIL() << "played from a pool that does not exist";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "Saw");
        EXPECT_EQ(e.field, "Obstacle.cutVFXPoolerName");
        EXPECT_NE(e.problem.find("SawVFXPooler"), std::string::npos) << e.what();
    }
    ASSERT_EQ(log.Lines().size(), 1u); // the log line came first
    EXPECT_EQ(log.Lines()[0], "poolerhandler > couldn't find <color=red>SawVFXPooler</color>");
}

TEST_F(PoolerTest, APoolWithoutATemplateIsASetUpErrorNamingIt) {
    // Spawning none lets the scene load without a template; the error is raised by the first
    // GetObject, under the name of the pool's own object.
    Build("EmptyPooler", ObjectTemplate(), 0);
    try {
        pooler->GetObject(true, false);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "EmptyPooler");
        EXPECT_EQ(e.field, "Pooler.objectToPool");
    }
}

} // namespace
