// The two mutants of the game scene: the player's on the rig's left thrower at the start of the road,
// Human all over and resting as a ragdoll, and the enemy a little past the level's road end with random animals.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/mutant/EnemyMutant.h"
#include "game/mutant/MutantAnimal.h"
#include "game/publisher/Publisher.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class GameSceneMutantsTest : public testing_support::GameFixture {};

TEST_F(GameSceneMutantsTest, ThePlayersMutantRestsAtTheStartAndTheEnemyWaitsOnTheArena) {
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine->AddModule<TweenModule>();
    Store::SetInt("next_levelSc", 3);
    LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
    Step(120); // two seconds: the ragdoll settles

    Mutant* player = nullptr;
    EnemyMutant* enemy = nullptr;
    for (Transform* root : engine->scene->Roots())
        for (Mutant* m : root->gameObject().GetComponentsInChildren<Mutant>()) {
            if (auto* e = dynamic_cast<EnemyMutant*>(m)) enemy = e;
            else player = m;
        }
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(log.Contains("Mutant")) << testing::PrintToString(log.Lines());

    for (const auto& slot : player->PartInfosList())
        EXPECT_EQ(slot.injectionOption.mutantAnimal(), MutantAnimals::Human);
    EXPECT_EQ(player->MutantAnimalsList().size(), 5u);
    // On the rig's left thrower, over the left lane at the start of the road.
    EXPECT_NEAR(player->Hips()->transform().Position().z, 0.0f, 0.6f);
    EXPECT_NEAR(player->Hips()->transform().Position().x, -0.8f, 0.6f);
    EXPECT_GT(player->Hips()->transform().Position().y, 0.5f) << "it lies on its bed, not below it";
    EXPECT_LT(glm::length(player->Hips()->Velocity()), 0.2f) << "resting";

    const float roadEnd = GameManager::currentLevelInfo.lengthOfThePath;
    ASSERT_GT(roadEnd, 10.0f);
    // On the arena past the road's end.
    EXPECT_GT(enemy->transform().Position().z, roadEnd + 1.0f);
    EXPECT_LT(enemy->transform().Position().z, roadEnd + 5.0f);
    EXPECT_GT(enemy->Hips()->transform().Position().y, 0.0f);
    for (const auto& slot : enemy->PartInfosList())
        EXPECT_NE(slot.injectionOption.mutantAnimal(), MutantAnimals::Human);
    EXPECT_TRUE(enemy->BodyAnimator()->Enabled());
}

} // namespace
