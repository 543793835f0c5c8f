// The arena in the game scene: the cubes' layout and colours, the walk-in to the fight, the taps that
// raise the player's attack speed within its range, and the win that only a launched enemy at rest
// decides, while the status is Play and once per attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UIText.h"
#include "game/mutant/BoneRigidInfo.h"
#include "game/ui/UIManager.h"
#include "tests/game/final/FinalFixture.h"

using namespace engine;

namespace final_test {
namespace {

class FinalTest : public FinalFixture {};

TEST_F(FinalTest, TheCubesLieEndToEndBeyondThePlatformLabelledAndColouredInTurn) {
    const Final& arena = Arena();
    ASSERT_EQ(arena.Cubes().size(), static_cast<size_t>(arena.howManyMultiplier));
    ASSERT_EQ(arena.colors.size(), 4u);
    // The cylinder's local Z scale serves as its length, so half of it past the centre is the far
    // edge: a centre at 10 with a scale of 4 ends at 12. The first cube must start exactly there.
    const float platformEnd = arena.cylinder->Position().z + arena.cylinder->LocalScale().z * 0.5f;
    for (size_t i = 0; i < arena.Cubes().size(); ++i) {
        SCOPED_TRACE("cube " + std::to_string(i));
        GameObject* cube = arena.Cubes()[i];
        // Centres are one unit apart and the first is half a unit past the edge, so cube 0 is
        // centred at +0.5 and cube 2 at +2.5, with no gap between them.
        EXPECT_FLOAT_EQ(cube->transform().Position().z, platformEnd + 0.5f + static_cast<float>(i));
        EXPECT_EQ(cube->GetComponentInChildren<WorldText>()->Text(), std::string("X").append(std::to_string(i + 1)));
        Renderer* look = Final::CubeLook(*cube);
        ASSERT_NE(look, nullptr);
        // The colours repeat after four, so cube 4 takes colors[0] again. The 4 here relies on the
        // size asserted above.
        EXPECT_EQ(look->GetMaterial().GetColor(), arena.colors[i % 4]);
    }
}

TEST_F(FinalTest, TheCubeUnderALandingEnemyIsNamedByItsLabel) {
    const Final& arena = Arena();
    const float platformEnd = arena.cylinder->Position().z + arena.cylinder->LocalScale().z * 0.5f;
    const struct {
        float alongCubes; // world units past the platform's end
        // The label expected, or "short" before the first cube and "beyond" past the last. With
        // cubes one unit deep, 0.01 and 0.99 both fall on X1 and 1.5 on X2, while 10.2 is past the
        // end of a row of ten.
        const char* cube;
    } cases[] = {{-0.2f, "short"}, {0.01f, "X1"}, {0.99f, "X1"}, {1.5f, "X2"}, {9.9f, "X10"}, {10.2f, "beyond"}};
    for (const auto& c : cases)
        EXPECT_EQ(arena.CubeUnder({0.3f, 1.0f, platformEnd + c.alongCubes}), c.cube) << c.alongCubes;
}

// The first two cases empty a field, while the camera case only switches the object off, which
// must count as having no camera.
TEST_F(FinalTest, AnArenaWithoutItsCubeTemplateStandingPointOrPunchCameraIsASetUpErrorNamingIt) {
    struct Case {
        const char* field;
        void (*breakIt)(Final&);
    } cases[] = {
        {"Final.finalCubePf", [](Final& f) { f.finalCubePf = ObjectTemplate(); }},
        {"Final.playerMutantTo", [](Final& f) { f.playerMutantTo = nullptr; }},
        {"Final._punchCam", [](Final& f) { f.transform().FindDeep("Punch Camera")->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case spoils its arena, so the next one needs a newly loaded scene.
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        Step();
        Final& arena = Arena();
        c.breakIt(arena);
        try {
            // Awake and Start are called by hand so that the DataError reaches the catch below.
            arena.Awake();
            arena.Start();
            // Reached only when neither call threw; without it such a case would pass unnoticed.
            ADD_FAILURE() << "the broken arena started";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, "Final");
            EXPECT_EQ(e.field, c.field);
        }
    }
}

TEST_F(FinalTest, TapsRaiseThePlayersAttackSpeedAndItSinksBackWithinItsRange) {
    ASSERT_TRUE(EnterAndFight());
    const Final& arena = Arena();
    const float top = arena.playerAttackSpeedRange.y, bottom = arena.playerAttackSpeedRange.x;
    Player().SetAttackSpeed(top);
    // The speed is read before the next step, because the clamp to the range happens in the frame
    // and would hide the rise.
    TapNow();
    EXPECT_FLOAT_EQ(Player().AttackSpeed(), top + arena.tapTapIncrease) << "a tap lifts it above the top";
    Step();
    EXPECT_FLOAT_EQ(Player().AttackSpeed(), top) << "the next frame without a tap clamps it back";
    Step(60);
    // Sixty steps are one second, so the speed has fallen by one second's worth of
    // tapTapReduceSpeed. The tolerance covers the rounding of sixty small subtractions.
    EXPECT_NEAR(Player().AttackSpeed(), top - arena.tapTapReduceSpeed, 1e-3f);
    Step(60 * 10);
    EXPECT_FLOAT_EQ(Player().AttackSpeed(), bottom);
}

// The enemy killed and launched, then at rest: a win only while the status is Play, and exactly one
// success (one level advance) whatever frames pass before the delayed success lands.
class FinalWinTest : public FinalFixture, public testing::WithParamInterface<bool> {};

TEST_P(FinalWinTest, TheLaunchedEnemyAtRestWinsOnlyWhilePlayingAndOnce) {
    const bool failFirst = GetParam();
    const int levelBefore = Store::GetInt("next_level", 1);
    ASSERT_TRUE(EnterAndFight());
    Player().defaultAttackPower = 500.0f;
    Player().CalculatePlayableAnims();
    Player().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    ASSERT_TRUE(Enemy().isDead());
    if (failFirst) GameManager::Fail(0.0f);
    ASSERT_TRUE(StepUntil([&] { return Arena().FinalPunched(); }, 6.0f));
    Step(60 * 6);
    const std::vector<std::string> events = Events();
    const auto successes = std::count(events.begin(), events.end(), "status Success");
    if (failFirst) {
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(TimeOf("rest"), -1.0);
        EXPECT_EQ(Store::GetInt("next_level", 1), levelBefore);
    } else {
        EXPECT_EQ(successes, 1);
        EXPECT_GE(TimeOf("rest"), TimeOf("launch"));
        EXPECT_EQ(Store::GetInt("next_level", 1), levelBefore + 1);
        // The first win of the level is its best, and the result line says so.
        EXPECT_GE(TimeOf("best " + std::to_string(levelBefore)), TimeOf("rest"));
        EXPECT_NE(UIManager::Instance->resultText->text.find("NEW BEST!"), std::string::npos);
    }
}

// Each way to fail says why, in the trace and under the fail panel's title.
TEST_F(FinalTest, AFailSaysWhy) {
    struct Case {
        const char* name;
        void (*fail)(FinalFixture&);
        const char* trace;
        const char* line;
    } cases[] = {
        {"every part cut before the arena",
         [](FinalFixture& f) {
             for (Parts part : {Parts::Arms, Parts::Head, Parts::Legs}) f.Body().GetBoneRigidInfos(part)[0]->Cut(true);
             f.Arena().TriggerFight();
         },
         "fail-reason parts", "every part was cut"},
        {"knocked out in the fight",
         [](FinalFixture& f) {
             f.StartBoth();
             f.Enemy().defaultAttackPower = 500.0f;
             f.Enemy().CalculatePlayableAnims();
             f.Enemy().DealDamage(static_cast<int>(Parts::Head), 0.0f);
         },
         "fail-reason knocked-out", "knocked out in the fight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        Step(3);
        GameManager::instance->StartGame();
        trace.clear();
        c.fail(*this);
        ASSERT_TRUE(StepUntil([] { return GameManager::gameStatus == GameManager::GameStatus::Fail; }, 2.0f));
        EXPECT_GE(TimeOf(c.trace), 0.0);
        EXPECT_EQ(UIManager::Instance->failReasonText->text, c.line);
    }
}

// Taps toss nothing once the mutant is handed to the arena: the run's "TAP!" goes at that moment,
// before the fight's own prompt shows.
TEST_F(FinalTest, TheRunsTapPromptGoesAtTheHandOver) {
    UIManager::Instance->gamePanel->SetActive(true); // as PLAY shows it
    GameObject& hint = UIManager::Instance->gamePanel->transform().Find("Hint")->gameObject();
    Step(1);
    ASSERT_TRUE(hint.ActiveInHierarchy());
    Arena().TriggerFight();
    Step(1);
    EXPECT_FALSE(hint.ActiveInHierarchy());
    EXPECT_EQ(TimeOf("fight"), -1.0);
}

// Edited data can leave the player's fighter without an attack when the enemy falls: the finishing
// move is then the uppercut, so the enemy is still launched and the attempt ends.
TEST_F(FinalTest, AFighterWithNoAttackLeftFinishesWithTheUppercut) {
    ASSERT_TRUE(EnterAndFight());
    Player().defaultAttackPower = 500.0f;
    Player().CalculatePlayableAnims();
    Player().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    ASSERT_TRUE(Enemy().isDead());
    Player().playableAnimNames.clear();
    ASSERT_TRUE(StepUntil([&] { return Arena().FinalPunched(); }, 6.0f));
    EXPECT_TRUE(StepUntil([&] { return GameManager::gameStatus == GameManager::GameStatus::Success; }, 12.0f));
}

// The suffix replaces the plain index in the test's name, so a failing run says which variant it
// was.
INSTANTIATE_TEST_SUITE_P(PlayingOrFailed, FinalWinTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "AlreadyFailed" : "Playing";
});

} // namespace
} // namespace final_test
