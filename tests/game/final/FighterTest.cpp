// The fighters in the game scene: the damage figures of each part and the level's power multiplier,
// the attacks a cut part loses, and the player's death failing the level half a second later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/WorldText.h"
#include "tests/game/final/FinalFixture.h"

using namespace engine;

namespace final_test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FighterTest : public FinalFixture {};

TEST_F(FighterTest, APartsBlowTakesItsShareOfThePowerAndTheEnemyTakesTheLevelsMultiplier) {
    struct Case {
        const char* name;
        bool byEnemy;
        Parts part;
        PartDirection side;
        float powerMultiplier;
        float taken;
    } cases[] = {
        {"player's left arm", false, Parts::Arms, PartDirection::Left, 1.0f, 1.25f},
        {"player's head", false, Parts::Head, PartDirection::None, 1.0f, 5.0f},
        {"player's right leg", false, Parts::Legs, PartDirection::Right, 1.0f, 5.0f},
        {"enemy's head at a multiplier of 2", true, Parts::Head, PartDirection::None, 2.0f, 10.0f},
        {"enemy's right arm at a multiplier of 2", true, Parts::Arms, PartDirection::Right, 2.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Multiplier and powers are set before StartBoth, which calls CalculatePlayableAnims on
        // both fighters. Wherever these tests change a power, that call follows before the next
        // blow.
        GameManager::currentLevelInfo.enemyMutantPowerMultiplier = c.powerMultiplier;
        Player().defaultAttackPower = 5.0f;
        Enemy().defaultAttackPower = 5.0f;
        StartBoth();
        MutantFightHelper& attacker = c.byEnemy ? Enemy() : Player();
        MutantFightHelper& hit = c.byEnemy ? Player() : Enemy();
        // Measuring the loss from the health just before the blow keeps damage from earlier cases
        // out of the figure. At a power of 5 an arm takes a quarter, 1.25, and the enemy's
        // multiplier of 2 makes that 2.5.
        const float before = hit.Health();
        attacker.DealDamage(static_cast<int>(c.part), static_cast<float>(c.side));
        EXPECT_FLOAT_EQ(before - hit.Health(), c.taken);
    }
}

// Each landed blow shows its damage rising from where it struck; a blow on a fighter already down
// lands nothing and shows nothing.
TEST_F(FighterTest, ALandedBlowShowsItsDamageAsARisingNumber) {
    // Collects the texts of the active hit numbers at the moment it is called, so a number that
    // has gone no longer counts.
    auto numbers = [&] {
        std::vector<std::string> shown;
        engine->scene->ForEachActive([&](GameObject& go) {
            if (go.Name() == "Hit Number") shown.push_back(go.GetComponent<WorldText>()->Text());
        });
        return shown;
    };
    // Long pauses between attacks: only the blows dealt here land.
    Player().waitBeforeAnimPlay = Enemy().waitBeforeAnimPlay = {100.0f, 100.0f};
    StartBoth();
    // The power changes after StartBoth here, so the player's figures are calculated again. A head
    // blow deals the full power, hence the text 13.
    Player().defaultAttackPower = 13.0f;
    Player().CalculatePlayableAnims();
    Player().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    EXPECT_EQ(numbers(), std::vector<std::string>{"13"});
    Step(60); // gone once it has faded
    EXPECT_TRUE(numbers().empty());
    Player().defaultAttackPower = 500.0f;
    Player().CalculatePlayableAnims();
    Player().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    ASSERT_TRUE(Enemy().isDead());
    // The killing blow's own number may still be showing, so the count must stay the same rather
    // than be zero.
    const size_t before = numbers().size();
    Player().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    EXPECT_EQ(numbers().size(), before);
}

TEST_F(FighterTest, AttacksComeOnlyFromWholeParts) {
    struct Case {
        const char* name;
        Parts cut;
        PartDirection side;
        const char* gone;
    } cases[] = {
        {"left arm cut", Parts::Arms, PartDirection::Left, "Arms"},
        {"head cut", Parts::Head, PartDirection::None, "Head"},
        {"right leg cut", Parts::Legs, PartDirection::Right, "Legs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MutantFightHelper& player = Player();
        // The list is filled afresh for each case because CalculatePlayableAnims removes names
        // from it.
        player.playableAnimNames = {"Arms Left Punch", "Arms Right Punch", "Head Butt", "Legs Left Kick",
                                    "Legs Right Kick"};
        // Only the bones of the given side are cut, yet the check below looks for the part's name
        // alone: with the left arm gone, the right punch must go too.
        for (BoneRigidInfo* bone : Body().GetBoneRigidInfos(c.cut))
            if (bone->partDirection == c.side) bone->Cut(true);
        player.SetTarget(Arena().EnemyMutant());
        player.CalculatePlayableAnims();
        // Without this, an empty list would pass the loop below with nothing checked.
        EXPECT_FALSE(player.playableAnimNames.empty());
        for (const std::string& name : player.playableAnimNames)
            EXPECT_EQ(name.find(c.gone), std::string::npos) << name;
        // Makes the part whole again, so the next case starts with a single cut.
        for (BoneRigidInfo* bone : Body().GetBoneRigidInfos(c.cut)) bone->Cut(false);
    }
}

TEST_F(FighterTest, ThePlayersDeathFailsTheLevelHalfASecondOfUnscaledTimeLater) {
    StartBoth();
    // At half speed the two clocks differ: a delay of 0.5 s in scaled time would last about 1 s
    // unscaled and miss the tolerance below.
    Time::SetTimeScale(0.5f);
    Enemy().defaultAttackPower = 200.0f;
    Enemy().CalculatePlayableAnims();
    const double died = engine->time.unscaledTime;
    Enemy().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    ASSERT_TRUE(Player().isDead());
    // The death alone does not fail the level; in the frame of the blow the status is still Play.
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
    ASSERT_TRUE(StepUntil([] { return GameManager::gameStatus == GameManager::GameStatus::Fail; }, 2.0f));
    // The status is only seen between steps, so the time may be off by one frame of 1/60 s, plus a
    // little for rounding.
    EXPECT_NEAR(engine->time.unscaledTime - died, 0.5, 1.0 / 60.0 + 1e-6);
    // The dead body is handed from the animator to the ragdoll.
    EXPECT_FALSE(Body().BodyAnimator()->Enabled());
    EXPECT_TRUE(Body().RagdollActiveness());
    Time::SetTimeScale(1.0f);
}

} // namespace
} // namespace final_test
