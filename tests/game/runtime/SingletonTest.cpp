// The singleton base: lazy lookup or creation, one copy across scene loads, quitting.
#include <gtest/gtest.h>

#include "game/runtime/LerpManager.h"
#include "game/runtime/Singleton.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A service of the tests' own, so quitting it leaves LerpManager alone.
class QuittingService : public Singleton<QuittingService> {};

class SingletonTest : public testing_support::EngineFixture {};

TEST_F(SingletonTest, InstanceCreatesANamedRootObjectOnceAndKeepsIt) {
    LoadScene([] { GameObject::Create("ground"); });
    LerpManager* first = LerpManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().Name(), "(singleton) LerpManager");
    EXPECT_EQ(first->transform().Parent(), nullptr);
    EXPECT_EQ(LerpManager::Instance(), first);
    // Created at the root, it survives a reload.
    engine->LoadSceneNow(0);
    EXPECT_EQ(LerpManager::Instance(), first);
}

TEST_F(SingletonTest, InstanceFindsTheCopyOfTheScene) {
    LerpManager* placed = nullptr;
    LoadScene([&] { placed = GameObject::Create("Lerp")->AddComponent<LerpManager>(); });
    EXPECT_EQ(LerpManager::Instance(), placed);
    EXPECT_EQ(engine->scene->ObjectCount(), 1u);
}

TEST_F(SingletonTest, ASecondLoadKeepsTheFirstCopy) {
    std::vector<Weak<LerpManager>> copies;
    LoadScene([&] { copies.emplace_back(GameObject::Create("Lerp")->AddComponent<LerpManager>()); });
    Step();
    engine->LoadSceneNow(0); // the scene places a second copy
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies[1]);
    Step(); // its start step removes it at the end of the frame
    EXPECT_TRUE(copies[0]);
    EXPECT_FALSE(copies[1]);
    EXPECT_EQ(LerpManager::Instance(), copies[0].Get());
}

TEST_F(SingletonTest, ANestedCopyIsNotKeptAcrossLoads) {
    std::vector<Weak<LerpManager>> copies;
    LoadScene([&] {
        GameObject* parent = GameObject::Create("parent");
        copies.emplace_back(GameObject::Create("Lerp", &parent->transform())->AddComponent<LerpManager>());
    });
    engine->LoadSceneNow(0);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(copies[0]); // went with its scene
    EXPECT_TRUE(copies[1]);
}

TEST_F(SingletonTest, AfterQuittingInstanceAnswersNoneAndCreatesNothing) {
    LoadScene([] {});
    engine->quitRequested = true;
    EXPECT_EQ(QuittingService::Instance(), nullptr);
    engine->quitRequested = false;
    EXPECT_EQ(QuittingService::Instance(), nullptr); // never cleared
    EXPECT_TRUE(QuittingService::applicationIsQuitting);
    EXPECT_EQ(engine->scene->ObjectCount(), 0u);
}

TEST_F(SingletonTest, ANewEngineIsANewRunThatAnswersAgain) {
    LoadScene([] {});
    engine->quitRequested = true;
    ASSERT_EQ(LerpManager::Instance(), nullptr);
    engine.reset();
    engine = std::make_unique<Engine>();
    LoadScene([] {});
    EXPECT_NE(LerpManager::Instance(), nullptr);
    EXPECT_FALSE(LerpManager::applicationIsQuitting);
}

} // namespace
