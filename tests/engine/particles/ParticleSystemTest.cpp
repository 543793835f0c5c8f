// Particle effects: emission by rate and bursts, the end of a cycle and the stop actions, stop and
// clear, child effects, and the same particles from the same start.
#include <gtest/gtest.h>

#include "engine/particles/Particles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Plays particle effects over frames of a known length and checks their counts and states at known
// times. The constructor adds the particle module to the fixture's engine, so it is there before a
// test loads a scene; MakeEffect is called while a scene is built, and Play, Stop and Step then
// drive the effect. The last test runs engines of its own instead, to compare two identical
// starts.
class ParticleTest : public testing_support::EngineFixture {
protected:
    ParticleTest() { engine->AddModule<ParticlesModule>(); }

    // Gives an effect that stays still until Play, then emits 10 particles a second for one
    // second. Each lives exactly 0.5 s, so the rate alone keeps about 5 of them out at once.
    ParticleSystem* MakeEffect(Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("fx", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 1.0f;
        ps->rateOverTime = 10.0f;
        ps->startLifetime = MinMaxValue(0.5f);
        return ps;
    }
};

TEST_F(ParticleTest, EmitsByRateAndBurstsThenStopsWithItsAction) {
    struct Case {
        ParticleStopAction action;
    } cases[] = {{ParticleStopAction::None},
                 {ParticleStopAction::Disable},
                 {ParticleStopAction::Destroy},
                 {ParticleStopAction::Callback}};
    for (auto c : cases) {
        ParticleSystem* ps = nullptr;
        LoadScene([&] { ps = MakeEffect(); });
        int callbacks = 0;
        ps->stopAction = c.action;
        // Set for every action, though only Callback may call it.
        ps->onStopped = [&] { ++callbacks; };
        ps->bursts = {{0.5f, 7}};
        // Tells whether the object still exists. After Destroy, ps points to nothing, so it is
        // used again only in the branch where go is set.
        Weak<GameObject> go(&ps->gameObject());
        ps->Play();
        Step(30, 0.02f); // 0.6 s: 6 by rate, 7 in the burst, the first ones dead after 0.5 s
        EXPECT_TRUE(ps->IsPlaying());
        // Of the 13 emitted, one has reached the end of its 0.5 s.
        EXPECT_EQ(ps->ParticleCount(), 12);
        // Emission ends at 1.0 s, but the last particles may live until 1.5 s, and until then the
        // effect counts as playing.
        Step(25, 0.02f); // 1.1 s: the cycle is over, particles still dying
        EXPECT_FALSE(ps->IsEmitting());
        EXPECT_TRUE(ps->IsPlaying());
        // The stop action is due only now that no particle is left, after 1.0 + 0.5 s.
        Step(30, 0.02f); // 1.7 s: all gone
        EXPECT_EQ(callbacks, c.action == ParticleStopAction::Callback ? 1 : 0);
        if (c.action == ParticleStopAction::Destroy) {
            EXPECT_FALSE(go);
        } else {
            ASSERT_TRUE(go);
            EXPECT_EQ(go->ActiveSelf(), c.action != ParticleStopAction::Disable);
            EXPECT_TRUE(ps->IsStopped());
            EXPECT_EQ(ps->ParticleCount(), 0);
        }
    }
}

TEST_F(ParticleTest, StopLetsParticlesLiveClearRemovesThem) {
    ParticleSystem* ps = nullptr;
    LoadScene([&] { ps = MakeEffect(); });
    // With looping on, the end of the cycle cannot end emission, so only Stop does.
    ps->looping = true;
    ps->Play();
    // 0.4 s is less than the lifetime, so no particle has died yet. One more frame makes 0.42 s,
    // which is why the count after Stop must stay the same.
    Step(20, 0.02f);
    int out = ps->ParticleCount();
    ASSERT_GT(out, 0);
    ps->Stop();
    // Unlike a cycle that runs out, Stop ends playing at once even with particles left; IsAlive is
    // what still reports them.
    EXPECT_FALSE(ps->IsPlaying());
    Step(1, 0.02f);
    EXPECT_EQ(ps->ParticleCount(), out);
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayReachesChildEffects) {
    ParticleSystem *root = nullptr, *child = nullptr;
    LoadScene([&] {
        root = MakeEffect();
        child = MakeEffect(&root->transform());
    });
    // With false, only this effect starts. The plain Play and Stop below reach the child through
    // the transform hierarchy.
    root->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    root->Stop();
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleTest, SameStartGivesSameParticlesAndGravityPullsDown) {
    // Each call builds a new engine, runs it for 50 frames of 0.02 s, one second, and returns the
    // billboards by value, as the engine ends with the call.
    auto run = [&] {
        engine::EngineOptions o;
        o.store = std::make_unique<MemoryStoreBackend>();
        Engine local(std::move(o));
        local.AddModule<ParticlesModule>();
        ParticleSystem* ps = nullptr;
        SceneManager::Register("p", [&] {
            ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
            // Speeds come from a range, so equal positions need the same values drawn in both
            // runs. Play is not called: the effect starts by its defaults.
            ps->startSpeed = MinMaxValue(1.0f, 3.0f);
            ps->gravityModifier = 1.0f;
            ps->simulationSpace = SimulationSpace::World;
        });
        local.LoadSceneNow(0);
        for (int i = 0; i < 50; ++i) Frame::Run(local, 0.02f);
        std::vector<Billboard> out;
        local.GetModule<ParticlesModule>()->CollectBillboards(out);
        return out;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // An empty result would pass the comparison below without testing anything, and front() needs
    // an element.
    ASSERT_FALSE(a.empty());
    // Compared exactly, with no tolerance, because both runs do the same arithmetic.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    // The oldest particle has fallen below its start after a second under gravity.
    EXPECT_LT(a.front().position.y, 0.0f);
}

} // namespace
