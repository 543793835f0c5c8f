// The game scene's pools, texts and camera places: every effect pool the game's settings name plays
// and takes its effect back, "FIGHT!" plays on the interface, and the main camera flies to the
// fight and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/GameScene.h"
#include "content/Pools.h"
#include "engine/particles/Particles.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/Poolable.h"
#include "game/runtime/Pooler.h"
#include "game/runtime/PoolerHandler.h"
#include "game/runtime/utils/ParticleUtilities.h"
#include "game/ui/RequestText.h"
#include "game/ui/RequestTextManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class GameScenePoolsTest : public testing_support::GameFixture {
protected:
    // Every test starts from a loaded game scene that has run one step. The client and both
    // modules are in place before the load, since the scene's pools, texts and camera moves rely
    // on them.
    GameScenePoolsTest() {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        engine->AddModule<TweenModule>();
        engine->AddModule<ParticlesModule>();
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        Step();
    }
};

TEST_F(GameScenePoolsTest, EveryEffectPoolPlaysAndTakesItsEffectBack) {
    GameObject* spot = GameObject::Create("Spot");
    for (const char* name :
         {content::cutVFXPoolerName, content::partComeOffVFXPoolerName, content::partHealVFXPoolerName,
          content::healPickedUpVFXPoolerName, content::hitVFXPoolerName}) {
        SCOPED_TRACE(name);
        Pooler* pooler = PoolerHandler::ReturnPooler(name);
        ASSERT_NE(pooler, nullptr);
        // Counted before playing, so an unchanged size afterwards shows that the pool handed out
        // an effect it already held and did not make another.
        size_t made = pooler->pooledObjects.size();
        ParticleSystem& fx =
            VornTemplate::Utils::ParticleUtilities::PlayParticle(name, spot->transform(), std::nullopt, Vector3(0.25f));
        EXPECT_EQ(pooler->pooledObjects.size(), made); // made during the load
        Step();
        EXPECT_GT(fx.ParticleCount(), 0);
        float lifetime = 0.0f; // the longest of the effect's own and its parts' particles
        for (ParticleSystem* part : fx.gameObject().GetComponentsInChildren<ParticleSystem>(false))
            lifetime = std::max(lifetime, part->startLifetime.constantMax);
        // Waits for the effect's duration, then for its longest-lived particle, then 2.6 seconds
        // more for the pool to take it back. An effect lasting 1 second with particles of up to
        // 0.5 would get 4.1 seconds.
        StepSeconds(fx.duration + lifetime + 2.6f);
        EXPECT_FALSE(fx.GetComponent<Poolable>()->imTaken());
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(GameScenePoolsTest, FightPlaysOnTheInterfaceAndEveryAnimalHasItsColour) {
    // The callback holds this flag by reference, so the text has to finish while the test body
    // still runs.
    bool done = false;
    RequestTextManager::CreateText("FIGHT!", Color(1, 0, 0, 1), 0.5f, 1.5f, 150.0f, 0.0f, true, true).OnComplete([&] {
        done = true;
    });
    // Slightly longer than the 0.5 and 1.5 passed above, which add up to 2 seconds; a text that
    // ran on much longer would leave the flag unset.
    StepSeconds(2.05f);
    EXPECT_TRUE(done);
    for (MutantAnimals a :
         {MutantAnimals::Rhino, MutantAnimals::Eagle, MutantAnimals::Shark, MutantAnimals::Crab, MutantAnimals::Human})
        EXPECT_NO_THROW(RequestTextManager::GetMutantAnimalColor(a));
}

TEST_F(GameScenePoolsTest, TheMainCameraFliesToTheFightAndBackToTheStart) {
    CameraManager* manager = CameraManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    // The manager sits on the main camera's own object, so the positions read from its transform
    // below are those of the camera itself.
    EXPECT_EQ(&manager->gameObject(), &Camera::Main()->gameObject());
    // Taken after the fixture's first step, this is the place the camera must leave by more than
    // one unit and later return to within a ten-thousandth.
    Vector3 start = manager->transform().Position();
    CameraManager::Move(CameraManager::Positions::Fight, 0.8f);
    // The flight takes 0.8 seconds; the extra tenth lets it finish before the position is read.
    StepSeconds(0.9f);
    EXPECT_EQ(CameraManager::currentPos, CameraManager::Positions::Fight);
    EXPECT_GT(glm::length(manager->transform().Position() - start), 1.0f);
    EXPECT_LT(manager->transform().Forward().y, 0.0f); // looking down on the ring
    CameraManager::Move(CameraManager::Positions::Start, 0.0f, nullptr, true);
    StepSeconds(0.6f);
    EXPECT_LT(glm::length(manager->transform().Position() - start), 1e-4f);
    EXPECT_EQ(CameraManager::currentPos, CameraManager::Positions::Start);
}

} // namespace
