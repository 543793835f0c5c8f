// Floating request texts in the game scene: the pop-in, hold and burst in unscaled time (also at
// time scale 0), their colours, closing by content, and the animals' colour table.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/Poolable.h"
#include "game/ui/RequestText.h"
#include "game/ui/RequestTextManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class RequestTextTest : public testing_support::GameFixture {
protected:
    RequestTextTest() {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        engine->AddModule<TweenModule>();
        engine->AddModule<ParticlesModule>();
        engine->LoadSceneNow(content::RegisterGameScene());
        Step();
    }
    // The widget showing `text` that was handed out last.
    static RequestText* Widget(const std::string& text) {
        RequestText* found = nullptr;
        for (RequestText* w : UIManager::Instance->gameObject().GetComponentsInChildren<RequestText>(true))
            if (w->textLabel()->text == text) found = w;
        return found;
    }
    static float ScaleOf(const RequestText& w) { return w.transform().LocalScale().x; }
    static bool Taken(const RequestText& w) { return w.GetComponent<Poolable>()->imTaken(); }
};

TEST_F(RequestTextTest, FightPopsInHoldsAndBurstsInRealTimeEvenAtTimeScaleZero) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        Time::SetTimeScale(timeScale);
        Sequence seq =
            RequestTextManager::CreateText("FIGHT!", Color(1, 0, 0, 1), 0.5f, 1.5f, 150.0f, 0.0f, true, true);
        RequestText* w = Widget("FIGHT!");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->transform().Parent(), &UIManager::Instance->transform());
        EXPECT_FLOAT_EQ(w->textLabel()->fontSize, 150.0f);
        EXPECT_FLOAT_EQ(ScaleOf(*w), 0.0f);
        bool completed = false;
        seq.OnComplete([&] { completed = true; });
        // Frame by frame in real time: popped in at 0.25 s, held to 1.75 s, back in its pool at 2 s.
        StepSeconds(0.25f);
        EXPECT_NEAR(ScaleOf(*w), 1.0f, 1e-4f);
        StepSeconds(1.5f - 1.0f / 60.0f);
        EXPECT_NEAR(ScaleOf(*w), 1.0f, 1e-4f);
        EXPECT_NEAR(w->textLabel()->color.a, 1.0f, 1e-4f);
        StepSeconds(0.125f);
        EXPECT_GT(ScaleOf(*w), 1.5f);
        EXPECT_LT(w->textLabel()->color.a, 0.5f);
        EXPECT_TRUE(Taken(*w));
        StepSeconds(0.125f);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(Taken(*w));
        EXPECT_FALSE(w->gameObject().ActiveSelf());
        EXPECT_NEAR(ScaleOf(*w), 1.0f, 1e-4f); // the template's scale, back in the pool
    }
}

TEST_F(RequestTextTest, ColoursComeFromTheTextColour) {
    RequestTextManager::CreateText("PLAIN", std::nullopt, 0.5f, 1.0f, 100.0f, 200.0f, true, false);
    const UIText& plain = *Widget("PLAIN")->textLabel();
    EXPECT_EQ(plain.color, Color(1.0f));
    EXPECT_EQ(plain.material.GetColor("_UnderlayColor"), Color(0.75f, 0.75f, 0.75f, 0.75f));
    EXPECT_EQ(plain.material.GetColor("_OutlineColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(Widget("PLAIN")->GetComponent<UINode>()->anchoredPosition.y, 200.0f);
    RequestTextManager::CreateText("FLAT", Color(0.8f, 0.4f, 0.0f, 1.0f), 0.5f, 1.0f, 100.0f, 0.0f, false, false);
    const UIText& flat = *Widget("FLAT")->textLabel();
    EXPECT_FLOAT_EQ(flat.material.GetColor("_UnderlayColor").a, 0.0f); // no underlay asked for
    EXPECT_NEAR(flat.material.GetColor("_OutlineColor").r, 0.4f, 1e-6f);
    // The random form takes one of the given colours with its alpha replaced.
    std::vector<Color> only = {Color(0.1f, 0.2f, 0.3f, 1.0f)};
    RequestTextManager::CreateText("RANDOM", 0.5f, 1.0f, 100.0f, 0.0f, false, &only, 0.4f, false);
    EXPECT_EQ(Widget("RANDOM")->textLabel()->color, Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(RequestTextTest, TheSameTextTwiceHidesTheFirstAtOnceAndKeepsItTaken) {
    RequestTextManager::CreateText("FIGHT!", Color(1, 0, 0, 1), 0.5f, 1.5f, 150.0f, 0.0f, true, true);
    RequestText* first = Widget("FIGHT!");
    StepSeconds(0.5f);
    RequestTextManager::CreateText("FIGHT!", Color(1, 0, 0, 1), 0.5f, 1.5f, 150.0f, 0.0f, true, true);
    RequestText* second = Widget("FIGHT!");
    ASSERT_NE(first, second);
    EXPECT_FLOAT_EQ(ScaleOf(*first), 0.0f);
    StepSeconds(3.0f);
    EXPECT_TRUE(Taken(*first)); // hidden, not returned: never handed out again in this load
    EXPECT_FALSE(Taken(*second));
    RequestTextManager::CreateText("AGAIN", std::nullopt, 0.5f, 0.5f, 100.0f, 0.0f, true, true);
    EXPECT_NE(Widget("AGAIN"), first);
}

TEST_F(RequestTextTest, AnAnimatedCloseBurstsFromWhereItIsThenCallsBack) {
    RequestTextManager::CreateText("NICE", std::nullopt, 0.5f, 5.0f, 100.0f, 0.0f, true, false);
    RequestText* w = Widget("NICE");
    StepSeconds(0.5f);
    bool called = false;
    w->Close([&] { called = true; }, false);
    StepSeconds(0.125f - 1.0f / 60.0f);
    EXPECT_TRUE(Taken(*w));
    StepSeconds(1.0f / 30.0f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(Taken(*w));
    // Still listed after going back: closing it by its text only hides it and takes it off the list.
    RequestTextManager::CloseSpecificText("NICE", true);
    EXPECT_FLOAT_EQ(ScaleOf(*w), 0.0f);
}

TEST_F(RequestTextTest, EveryGateAnimalHasAColourAndAMissingRowIsASetUpError) {
    for (MutantAnimals a : {MutantAnimals::Rhino, MutantAnimals::Eagle, MutantAnimals::Shark, MutantAnimals::Crab})
        EXPECT_EQ(RequestTextManager::GetMutantAnimalColor(a).a, 1.0f);
    RequestTextManager::Instance()->mutantAnimalColorInfos.clear();
    try {
        RequestTextManager::GetMutantAnimalColor(MutantAnimals::Shark);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "RequestTextManager");
        EXPECT_EQ(e.field, "RequestTextManager.mutantAnimalColorInfos");
        EXPECT_EQ(e.problem, "no colour row for Shark");
    }
}

} // namespace
