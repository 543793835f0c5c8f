// Copying placement between scene nodes.
#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "game/runtime/extensions/TransformExtensions.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using VornTemplate::Extensions::TransformExtensions;

namespace {

// Checks copying placement from a node whose parent is moved and turned, so that local and world
// values differ and a mix-up shows. The constructor builds the scene: from has its own offset,
// tilt and scale under the parent, while to starts as a root. Each test makes one copy with
// different flags and compares the two nodes.
class TransformExtensionsTest : public testing_support::EngineFixture {
protected:
    TransformExtensionsTest() {
        LoadScene([this] {
            parent = GameObject::Create("parent");
            parent->transform().SetPosition(Vector3(10, 0, 0));
            parent->transform().SetEulerAngles(Vector3(0, 90, 0));
            from = GameObject::Create("from", &parent->transform());
            from->transform().SetLocalPosition(Vector3(0, 1, 2));
            from->transform().SetLocalEulerAngles(Vector3(0, 0, 30));
            from->transform().SetLocalScale(Vector3(2));
            to = GameObject::Create("to");
        });
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        // Allows a small error, since world values pass through rotations.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f);
    }
    GameObject *parent = nullptr, *from = nullptr, *to = nullptr;
};

TEST_F(TransformExtensionsTest, WorldCopyMatchesTheWorldPlacement) {
    TransformExtensions::CopyTransform(to->transform(), from->transform(), false, false, false);
    ExpectNear(to->transform().Position(), from->transform().Position());
    ExpectNear(to->transform().EulerAngles(), from->transform().EulerAngles());
    // The source has scale 2; with the flags off, the target keeps its own.
    EXPECT_EQ(to->transform().LocalScale(), Vector3(1));
}

TEST_F(TransformExtensionsTest, LocalCopyWithParentAndScaleMatchesEverything) {
    TransformExtensions::CopyTransform(to->transform(), from->transform(), true, true, true);
    EXPECT_EQ(to->transform().Parent(), &parent->transform());
    EXPECT_EQ(to->transform().LocalPosition(), from->transform().LocalPosition());
    // The same local values under the same parent give the same world placement.
    ExpectNear(to->transform().Position(), from->transform().Position());
    EXPECT_EQ(to->transform().LocalScale(), Vector3(2));
}

TEST_F(TransformExtensionsTest, LocalCopyWithoutParentTakesTheLocalValuesAsWorld) {
    TransformExtensions::CopyTransform(to->transform(), from->transform(), true, false, false);
    EXPECT_EQ(to->transform().Parent(), nullptr);
    // Without a parent, local and world are the same, so the parent's offset of 10 is absent.
    EXPECT_EQ(to->transform().Position(), Vector3(0, 1, 2));
}

} // namespace
