// The pooled effects: each plays a burst of its picture when asked and, done, disables itself so its
// pool can take it back; the stunned stars keep circling until stopped.
#include <gtest/gtest.h>

#include <string>

#include "content/EffectLooks.h"
#include "engine/core/DataError.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using content::EffectLooks;

namespace {

class EffectLooksTest : public testing_support::GameFixture {
protected:
    // The module goes in before a test body loads its scene, so the effects made there have
    // particles to simulate from their first step.
    EffectLooksTest() { engine->AddModule<ParticlesModule>(); }
};

TEST_F(EffectLooksTest, EachEffectBurstsWhenPlayedAndDisablesItselfWhenDone) {
    for (const char* name : EffectLooks::Names) {
        SCOPED_TRACE(name);
        GameObject* effect = nullptr;
        LoadScene([&] { effect = Instantiate(EffectLooks::Template(name), Vector3(0.0f), IdentityRotation()); });
        auto* p = effect->GetComponent<ParticleSystem>();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->sprite, nullptr);
        EXPECT_FALSE(p->IsPlaying()) << "a pool plays it";
        p->Play();
        int out = 0;
        // Steps one frame at a time and leaves at the first frame with a living particle, so a
        // short burst is caught before it fades. The children are counted too, since the particles
        // may come from a part and not from the root. After 60 empty frames the sum is still 0 and
        // the check below fails.
        for (int frame = 0; frame < 60 && out == 0; ++frame) {
            Step(1);
            for (ParticleSystem* each : effect->GetComponentsInChildren<ParticleSystem>()) out += each->ParticleCount();
        }
        EXPECT_GT(out, 0) << "particles within a second";
        // The circling effect must still play after two seconds and ends only through Stop, so it
        // alone is stopped by hand before the shared check that it disabled itself.
        bool circling = std::string(name) == "StunnedVFX";
        StepSeconds(2.0f);
        if (circling) {
            EXPECT_TRUE(p->IsPlaying());
            p->Stop();
            StepSeconds(2.0f);
        }
        EXPECT_FALSE(effect->ActiveSelf()) << "done, it waits for its pool again";
    }
    EXPECT_THROW(EffectLooks::Template("NoSuchVFX"), DataError);
}

} // namespace
