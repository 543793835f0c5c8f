// CHIMERA_ASSERT stops the program at a misuse, with the condition and the reason; the engine's
// unchecked slots and states assert in development builds.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class AssertTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
#if !(defined(CHIMERA_ASSERTS) && CHIMERA_ASSERTS)
        GTEST_SKIP() << "assertions are compiled out in this build";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        LoadScene([] {});
    }
};

TEST_F(AssertTest, FailureNamesTheConditionAndTheReason) {
    [[maybe_unused]] int slots = 3; // unread where assertions are compiled out
    EXPECT_DEATH(CHIMERA_ASSERT(slots < 2, "too many slots"), "assertion failed: slots < 2: too many slots");
    CHIMERA_ASSERT(slots == 3, "holds"); // a true condition passes quietly
}

TEST_F(AssertTest, MisusesOfTheEngineAssert) {
    EXPECT_DEATH(engine->scene->EndConstruction(), "EndConstruction without a matching BeginConstruction");
    EXPECT_DEATH(GameObject::Create("x")->SetLayer(32), "a layer index outside 0..31");
    EXPECT_DEATH(Layers::Define(-1, "Nowhere"), "a layer index outside 0..31");
    EXPECT_DEATH(*Weak<GameObject>(), "dereferencing an empty or destroyed weak handle");
    EXPECT_DEATH(Weak<GameObject>()->Name(), "dereferencing an empty or destroyed weak handle");
}

} // namespace
