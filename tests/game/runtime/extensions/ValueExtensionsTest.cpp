// Colour, vector, rotation and collection helpers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Euler.h"
#include "game/runtime/extensions/ArrayExtensions.h"
#include "game/runtime/extensions/ColorExtensions.h"
#include "game/runtime/extensions/ListExtensions.h"
#include "game/runtime/extensions/QuaternionExtensions.h"
#include "game/runtime/extensions/VectorExtensions.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace VornTemplate::Extensions;

namespace {

// Feeds hand-picked values to the helpers and compares what they return, sharing no state beyond
// the engine fixture. The tests that draw random numbers seed the generator through
// Random::InitState first, so their results repeat from run to run. Results are compared exactly,
// except for the folded angles, which pass through a quaternion and get a small tolerance.
class ValueExtensionsTest : public testing_support::EngineFixture {};

TEST_F(ValueExtensionsTest, WithReplacesOrAddsOneComponent) {
    const Vector3 v(1, 2, 3);
    // With true the value is added to the component, 2 + -0.25 = 1.75; with false it replaces it.
    // Leaving the flag out replaces too, as the WithX call below shows.
    EXPECT_EQ(VectorExtensions::WithY(v, -0.25f, true), Vector3(1, 1.75f, 3));
    EXPECT_EQ(VectorExtensions::WithY(v, -0.25f, false), Vector3(1, -0.25f, 3));
    EXPECT_EQ(VectorExtensions::WithX(v, 5), Vector3(5, 2, 3));
    EXPECT_EQ(VectorExtensions::WithZ(v, 1, true), Vector3(1, 2, 4));
    EXPECT_EQ(ColorExtensions::WithA(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST_F(ValueExtensionsTest, GetDirection) {
    const Vector3 a(1, 1, 1);
    // Two equal points have no direction, so even the normalised form must give zero instead of
    // dividing by a zero length.
    EXPECT_EQ(VectorExtensions::GetDirection(a, a, true), Vector3(0));
    // The result is the second point minus the first, 4 - 1 = 3 along z; normalising divides that
    // by its length of 3.
    EXPECT_EQ(VectorExtensions::GetDirection(a, Vector3(1, 1, 4), false), Vector3(0, 0, 3));
    EXPECT_EQ(VectorExtensions::GetDirection(a, Vector3(1, 1, 4), true), Vector3(0, 0, 1));
}

TEST_F(ValueExtensionsTest, GetRandomBetweenXYStaysInItsRangeAndFollowsTheSeed) {
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) {
        float f = VectorExtensions::GetRandomBetweenXY(Vector2(-2, 3));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        first.push_back(f);
    }
    // The same seed must replay the same fifty values in the same order.
    Random::InitState(7);
    for (float f : first) EXPECT_EQ(VectorExtensions::GetRandomBetweenXY(Vector2(-2, 3)), f);
    EXPECT_EQ(VectorExtensions::GetRandomBetweenXY(Vector2(4, 4)), 4.0f);
}

struct ClampCase {
    Vector3 euler;
    Vector3 folded;
};

TEST_F(ValueExtensionsTest, ClampEulerFoldsEachAngleIntoMinus180To180) {
    const ClampCase cases[] = {
        {{0, 190, 0}, {0, -170, 0}}, {{0, 180, 0}, {0, 180, 0}}, {{0, 0, 0}, {0, 0, 0}},
        {{0, 270, 0}, {0, -90, 0}},  {{0, 359, 0}, {0, -1, 0}},  {{20, 0, 300}, {20, 0, -60}},
    };
    // An angle above 180 loses a full turn, so 190 becomes -170 and 300 becomes -60, while 180
    // itself keeps its sign.
    for (const ClampCase& c : cases) {
        Vector3 got = QuaternionExtensions::ClampEuler(EulerToQuaternion(c.euler), false);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.folded[i], 1e-3f) << c.euler[i];
    }
}

TEST_F(ValueExtensionsTest, RandomElementOrDefault) {
    // Empty: the default, and no draw from the generator.
    Random::InitState(3);
    const std::vector<int> empty;
    EXPECT_EQ(ArrayExtensions::GetRandomElementOrDefault(empty, true), 0);
    std::vector<GameObject*> none;
    EXPECT_EQ(ListExtensions::GetRandomElementOrDefault(none), nullptr);
    // Had either empty call drawn a number, this would be a later value of the sequence and differ
    // from the first draw after reseeding.
    float next = Random::Value();
    Random::InitState(3);
    EXPECT_EQ(Random::Value(), next);

    const std::array<int, 1> one{42};
    for (bool shuffle : {false, true})
        EXPECT_EQ(ArrayExtensions::GetRandomElementOrDefault(std::span<const int>(one), shuffle), 42);

    // Every element comes up; the caller's list is left as it was.
    std::vector<int> list{1, 2, 3, 4};
    // Five slots let the values 1 to 4 serve as indices; slot 0 stays unused.
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 400; ++i)
        ++seen[static_cast<size_t>(ListExtensions::GetRandomElementOrDefault(list, i % 2 == 0))];
    // An even spread gives about 100 hits per value, so 50 leaves wide room for chance.
    for (int v = 1; v <= 4; ++v) EXPECT_GT(seen[static_cast<size_t>(v)], 50);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ValueExtensionsTest, SwapInPlace) {
    std::vector<int> list{1, 2, 3};
    // Comparing addresses shows that Swap returns the caller's own list, not a copy.
    EXPECT_EQ(&ListExtensions::Swap(list, 0, 2), &list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    ListExtensions::Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

} // namespace
