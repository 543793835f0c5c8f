// The screens of the game scene: the fade into the menu, the panels through an attempt, the
// buttons, and switching elements by name.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

// Walks the game scene's screens from the opening fade through play to the end panels, using taps,
// debug keys and switching by name. ShownPanels reduces the four main panels to a list of names,
// so one comparison checks both what is up and that nothing else is. The UI manager is replaced
// with every scene load, so a test that reloads must fetch it again before using the helpers,
// which all go through the stored pointer.
class UIManagerTest : public testing_support::GameFixture {
protected:
    UIManagerTest() {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        Screen::SetSize(1080, 1920);
        engine->AddModule<TweenModule>();
        engine->AddModule<ParticlesModule>();
        engine->LoadSceneNow(content::RegisterGameScene());
        ui = UIManager::Instance.Get();
    }

    // Names come out in the fixed order menu, game, fail, success, whatever order they were opened
    // in. A panel reference that is empty counts as not shown.
    std::vector<std::string> ShownPanels() const {
        std::vector<std::string> shown;
        for (auto* p : {&ui->menuPanel, &ui->gamePanel, &ui->failPanel, &ui->successPanel})
            if (p->Get() && p->Get()->ActiveSelf()) shown.push_back(p->Get()->Name());
        return shown;
    }
    // Finds inactive elements too, which lets a test check that a screen has been closed. Returns
    // null for an unknown name, whereas CentreOf needs a name that exists.
    GameObject* Find(const std::string& name) const {
        Transform* t = ui->transform().FindDeep(name);
        return t ? &t->gameObject() : nullptr;
    }
    Vector2 CentreOf(const std::string& name) const {
        return Find(name)->GetComponent<UINode>()->ScreenRect().Center();
    }

    // Points into the current scene and is stale once another scene load has replaced the manager.
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, FadesInToTheMenuWithTheLevelCount) {
    ASSERT_NE(ui, nullptr);
    Step();
    EXPECT_TRUE(ShownPanels().empty()); // nothing while the screen clears
    // The fade image still covers more than half here; the menu appears by the time its alpha has
    // reached 0.
    EXPECT_GT(ui->fadeImage->color.a, 0.5f);
    StepSeconds(0.8f);
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"MenuPanel"}));
    EXPECT_FLOAT_EQ(ui->fadeImage->color.a, 0.0f);
    EXPECT_EQ(ui->levelText->text, "level 1");
}

TEST_F(UIManagerTest, AnAttemptGoesFromMenuToGameToTheEndPanel) {
    struct Case {
        bool success;
        const char* panel;
        const char* button;
    } cases[] = {{true, "SuccessPanel", "NextButton"}, {false, "FailPanel", "RestartButton"}};
    for (auto c : cases) {
        // Each pass starts from a freshly loaded menu, while the stored level carries over from
        // the pass before.
        engine->LoadSceneNow(SceneManager::ActiveSceneIndex());
        ui = UIManager::Instance.Get();
        StepSeconds(0.8f);
        Tap(CentreOf("StartButton"));
        EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
        EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"GamePanel"}));
        DebugEndKeys::End(c.success);
        Step(2);
        EXPECT_EQ(ShownPanels(), (std::vector<std::string>{c.panel}));
        EXPECT_EQ(ui->confetti->IsPlaying(), c.success);
        // Read after the attempt has ended, so a win is already counted: 2 in the first pass, and
        // still 2 after the failure in the second. The checks below then show that the button only
        // reloads and does not advance the level again.
        int before = Store::GetInt("next_level", 1);
        // A weak reference can be tested after its object is gone, which the plain pointer cannot;
        // it shows that the tap really replaced the scene.
        Weak<UIManager> old(ui);
        Tap(CentreOf(c.button)); // reloads the scene at the end of the frame
        EXPECT_FALSE(old);
        Step(); // the new scene's start step
        EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Menu);
        EXPECT_EQ(Store::GetInt("next_level", 1), before);
        // Goes through the instance because the stored pointer still refers to the old scene's
        // manager until the next pass fetches it.
        EXPECT_EQ(UIManager::Instance->levelText->text, "level " + std::to_string(before));
    }
    EXPECT_EQ(Store::GetInt("next_level", 1), 2); // one success, one failure
}

TEST_F(UIManagerTest, TheDebugKeysEndAnAttemptOnlyWhenEnabled) {
    struct Case {
        bool enabled;
        const char* key;
        GameManager::GameStatus after;
    } cases[] = {{false, "s", GameManager::GameStatus::Play},
                 {false, "f", GameManager::GameStatus::Play},
                 {true, "s", GameManager::GameStatus::Success},
                 {true, "f", GameManager::GameStatus::Fail}};
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.enabled ? " enabled" : " disabled"));
        // Set before the load, so the whole attempt runs under one value.
        DebugEndKeys::enabled = c.enabled;
        engine->LoadSceneNow(SceneManager::ActiveSceneIndex());
        ui = UIManager::Instance.Get();
        StepSeconds(0.8f);
        Tap(CentreOf("StartButton"));
        int progress = Store::GetInt("next_levelSc", 1);
        engine->input.KeyDown(c.key);
        Step(3);
        EXPECT_EQ(GameManager::gameStatus, c.after);
        bool won = c.after == GameManager::GameStatus::Success;
        // Only the enabled "s" row moves the count. Over the four rows it reads 1, 1, 2 and 2
        // after the key.
        EXPECT_EQ(Store::GetInt("next_levelSc", 1), won ? progress + 1 : progress);
    }
}

TEST_F(UIManagerTest, OpenCloseSwitchesTheFirstOfAName) {
    Step();
    // Two elements named "Hint": the menu's comes first in scene order.
    UIManager::OpenClose("Hint", false);
    EXPECT_FALSE(ui->menuPanel->transform().Find("Hint")->gameObject().ActiveSelf());
    // Looks at the element's own flag, since its panel is hidden at this point and would make it
    // inactive in the hierarchy either way.
    EXPECT_TRUE(ui->gamePanel->transform().Find("Hint")->gameObject().ActiveSelf());

    UIManager::OpenClose("FightScreen", true);
    EXPECT_TRUE(Find("FightScreen")->ActiveSelf());
    UIManager::OpenClose("FightScreen", false);
    EXPECT_FALSE(Find("FightScreen")->ActiveSelf());

    // Earlier log lines must go first, as the check below compares the whole log.
    log.Clear();
    UIManager::OpenClose("Nowhere", true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ui manager couldn't find = <color=green>Nowhere</color>"}));

    // Elements made later are found only once the list is refilled.
    GameObject* late = GameObject::Create("Late", &ui->transform());
    late->AddComponent<UINode>();
    UIManager::OpenClose("Late", false);
    EXPECT_TRUE(late->ActiveSelf());
    // The third argument refills the list of elements before the search; without it the call above
    // left the new element untouched.
    UIManager::OpenClose("Late", false, true);
    EXPECT_FALSE(late->ActiveSelf());
}

TEST_F(UIManagerTest, TheFightScreenTakesOverFromTheRunsTapHint) {
    StepSeconds(0.8f);
    Tap(CentreOf("StartButton"));
    GameObject* runHint = &ui->gamePanel->transform().Find("Hint")->gameObject();
    EXPECT_TRUE(runHint->ActiveInHierarchy());
    // The arena opens its screen as the fight begins and closes it when the enemy falls.
    UIManager::OpenClose("FightScreen", true);
    // Asks about the hierarchy, so the hint counts as hidden whether it or a parent was switched
    // off. The game panel itself stays up, as the check below shows.
    EXPECT_FALSE(runHint->ActiveInHierarchy());
    EXPECT_TRUE(Find("TapHint")->ActiveInHierarchy());
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"GamePanel"}));
    UIManager::OpenClose("FightScreen", false);
    EXPECT_FALSE(runHint->ActiveInHierarchy()) << "the run is over: its hint does not come back";
}

} // namespace
