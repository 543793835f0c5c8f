// Lookups in hierarchy order, re-parenting with and without keeping the world placement, and the kept
// world values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A numbered marker, so that a lookup's result can be compared as a plain list of numbers.
struct Tag : Component {
    explicit Tag(int id) : id(id) {}
    int id;
};

class HierarchyTest : public testing_support::EngineFixture {};

// Keeps the order of the list, so comparing the numbers checks both which tags were found and in
// what order.
std::vector<int> Ids(const std::vector<Tag*>& tags) {
    std::vector<int> ids;
    for (Tag* t : tags) ids.push_back(t->id);
    return ids;
}

TEST_F(HierarchyTest, LookupsFollowHierarchyOrder) {
    GameObject *root = nullptr, *b = nullptr, *leaf = nullptr;
    LoadScene([&] {
        // root(1) -> a(2) -> a1(3); root -> b(4, inactive) -> b1(5); root -> c(6)
        root = GameObject::Create("root");
        root->AddComponent<Tag>(1);
        GameObject* a = GameObject::Create("a", &root->transform());
        a->AddComponent<Tag>(2);
        leaf = GameObject::Create("a1", &a->transform());
        leaf->AddComponent<Tag>(3);
        b = GameObject::Create("b", &root->transform());
        b->AddComponent<Tag>(4);
        GameObject::Create("b1", &b->transform())->AddComponent<Tag>(5);
        GameObject::Create("c", &root->transform())->AddComponent<Tag>(6);
        b->SetActive(false);
    });
    // Switching b off hides its whole branch: b (4) and its child b1 (5) are left out, though b1
    // itself was never deactivated.
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Tag>()), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Tag>(true)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The search begins at the object itself, so root finds its own tag before any child's.
    EXPECT_EQ(root->GetComponentInChildren<Tag>()->id, 1);
    // The starting object gets no exception: b is inactive, so neither its own tag nor its child's
    // is found unless inactive objects are asked for.
    EXPECT_EQ(b->GetComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Tag>(true)->id, 4);
    // Upward lookups also begin at the object itself and go from the nearest ancestor to the
    // farthest.
    EXPECT_EQ(Ids(leaf->GetComponentsInParent<Tag>()), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(leaf->GetComponentInParent<Tag>()->id, 3);
    // The single and the list form follow one rule: inactive objects are skipped unless asked for.
    GameObject* b1 = &b->transform().Find("b1")->gameObject();
    // b1 is inactive through b, so the search passes over both and reaches root.
    EXPECT_EQ(b1->GetComponentInParent<Tag>()->id, 1);
    EXPECT_EQ(Ids(b1->GetComponentsInParent<Tag>()), (std::vector<int>{1}));
    EXPECT_EQ(b1->GetComponentInParent<Tag>(true)->id, 5);
    EXPECT_EQ(Ids(b1->GetComponentsInParent<Tag>(true)), (std::vector<int>{5, 4, 1}));
    EXPECT_EQ(root->transform().FindDeep("b1")->gameObject().Name(), "b1");
    // Find looks at direct children only, and b1 is a grandchild of root; FindDeep searches the
    // levels below as well.
    EXPECT_EQ(root->transform().Find("b1"), nullptr);
}

// World values are kept between reads; every change to a node or an ancestor must show in them.
TEST_F(HierarchyTest, WorldValuesFollowEveryChangeAfterBeingRead) {
    GameObject *top = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
    LoadScene([&] {
        top = GameObject::Create("top");
        mid = GameObject::Create("mid", &top->transform());
        leaf = GameObject::Create("leaf", &mid->transform());
        other = GameObject::Create("other");
        mid->transform().SetLocalPosition({0, 1, 0});
        leaf->transform().SetLocalPosition({0, 0, 1});
        other->transform().SetLocalPosition({5, 0, 0});
    });
    // The world matrix rebuilt by hand from the local values up the chain.
    auto expected = [](const Transform& t) {
        // Starts at the node and multiplies each ancestor's matrix on the left, so leaf ends as
        // top * mid * leaf. Each local matrix scales first, then turns, then moves. Nothing kept
        // by the transforms is used, so a stale value cannot agree with it by being read twice.
        Matrix4 m(1.0f);
        for (const Transform* n = &t; n; n = n->Parent()) {
            Matrix4 local = glm::translate(Matrix4(1.0f), n->LocalPosition()) * glm::mat4_cast(n->LocalRotation()) *
                            glm::scale(Matrix4(1.0f), n->LocalScale());
            m = local * m;
        }
        return m;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes add up: each case starts from the state the one before it left, so their order
    // matters.
    const std::vector<Case> cases = {
        {"top moved",
         [&] {
             top->transform().SetLocalPosition({2, 0, 0});
         }},
        {"top turned",
         [&] {
             top->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"mid scaled",
         [&] {
             mid->transform().SetLocalScale({2, 2, 2});
         }},
        {"mid placed in the world",
         [&] {
             // mid's parent is moved and turned by now, so the world position has to be converted
             // into the parent's space before it is stored as a local one.
             mid->transform().SetPosition({1, 1, 1});
         }},
        {"mid turned in the world",
         [&] {
             mid->transform().SetRotation(EulerToQuaternion({30, 0, 0}));
         }},
        {"mid under other, world kept", [&] { mid->transform().SetParent(&other->transform(), true); }},
        {"other moved",
         [&] {
             // mid hangs under other by now, so mid and leaf must follow this move although
             // neither is touched.
             other->transform().Translate({0, 0, 3});
         }},
        {"mid under top, local kept", [&] { mid->transform().SetParent(&top->transform(), false); }},
        {"leaf made a root", [&] { leaf->transform().SetParent(nullptr, false); }},
        {"top moved again",
         [&] {
             // leaf is a root by now and must stay where it is, while mid, back under top, has to
             // follow.
             top->transform().SetLocalPosition({0, 4, 0});
         }},
    };
    for (const Case& c : cases) {
        // Reading first makes every transform hold world values from before the change. Without
        // these reads, a change that failed to mark them as outdated could go unnoticed, since
        // they would be computed fresh afterwards.
        for (GameObject* g : {top, mid, leaf, other}) (void)g->transform().Position(), (void)g->transform().Rotation();
        c.apply();
        // All four nodes are checked after each change, so one that wrongly moves is caught as
        // well as one that wrongly stays.
        for (GameObject* g : {top, mid, leaf, other}) {
            const Transform& t = g->transform();
            Matrix4 want = expected(t);
            Matrix4 got = t.LocalToWorldMatrix();
            // glm matrices are indexed by column first, then row.
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    EXPECT_NEAR(got[col][row], want[col][row], 1e-4f) << c.change << ": " << g->Name();
            Quaternion rotation = IdentityRotation();
            for (const Transform* n = &t; n; n = n->Parent()) rotation = n->LocalRotation() * rotation;
            // A quaternion and its negative are the same rotation, so the dot product may be 1 or
            // -1; the absolute value accepts both.
            EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), rotation)), 1.0f, 1e-5f) << c.change << ": " << g->Name();
        }
    }
}

TEST_F(HierarchyTest, ReparentKeepsOrDropsWorldPlacement) {
    GameObject *parent = nullptr, *child = nullptr;
    LoadScene([&] {
        parent = GameObject::Create("parent");
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetRotation(EulerToQuaternion({0, 90, 0}));
        parent->transform().SetLocalScale(Vector3(2.0f));
        child = GameObject::Create("child");
        child->transform().SetPosition({1, 2, 3});
    });
    // To stay in place under a parent at x = 10, turned by 90 degrees and scaled by 2, the child
    // needs local values near position (-1.5, 1, -4.5) and scale 0.5. The world scale then reads 1
    // again.
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(glm::distance(child->transform().Position(), Vector3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(child->transform().LossyScale(), Vector3(1.0f)), 0.0f, 1e-5f);

    // Leaving the parent must undo that conversion: with no parent, the local values are the world
    // values.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(child->transform().Position(), Vector3(1, 2, 3)), 0.0f, 1e-4f);

    // Set while the child is a root, to be carried over unchanged by the next call, which drops
    // the world placement.
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(child->transform().LocalPosition(), Vector3(1, 0, 0));
    // Rotated 90 about y and scaled by 2: local +x lands at world -z * 2 from the parent.
    EXPECT_NEAR(glm::distance(child->transform().Position(), Vector3(10, 0, -2)), 0.0f, 1e-4f);
    // The child was added, removed and added again, and must be listed once.
    EXPECT_EQ(parent->transform().ChildCount(), 1);
}

// Compares element by element with an absolute tolerance, which takes in position, rotation and
// scale at once.
bool Near(const Matrix4& a, const Matrix4& b, float eps = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(a[c][r] - b[c][r]) > eps) return false;
    return true;
}

// False as soon as one component is infinite or not a number, which is what dividing by a zero
// scale would give.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The turn is 90 degrees, so the axes of parent and child still line up and a position, a rotation
// and a scale can express the kept placement exactly. At a slanted angle, such as 45 degrees, an
// uneven parent scale would call for a shear, which those three cannot hold.
TEST_F(HierarchyTest, ReparentUnderARotatedNonUniformParentKeepsTheWorldMatrix) {
    GameObject *parent = nullptr, *child = nullptr, *inside = nullptr;
    LoadScene([&] {
        parent = GameObject::Create("parent");
        parent->transform().SetPosition({3, 0, 0});
        parent->transform().SetRotation(EulerToQuaternion({0, 90, 0}));
        parent->transform().SetLocalScale({2, 1, 1});
        inside = GameObject::Create("inside", &parent->transform());
        child = GameObject::Create("child");
        child->transform().SetPosition({1, 2, 3});
    });
    // The parent's x axis (scaled by 2) lies along world -z once turned.
    EXPECT_NEAR(glm::distance(inside->transform().LossyScale(), Vector3(2, 1, 1)), 0.0f, 1e-5f);

    Matrix4 before = child->transform().LocalToWorldMatrix();
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_TRUE(Near(child->transform().LocalToWorldMatrix(), before));
    EXPECT_NEAR(glm::distance(child->transform().LossyScale(), Vector3(1.0f)), 0.0f, 1e-5f);
    // The child keeps its unturned world axes, so its z axis lies along the parent's x axis, which
    // is scaled by 2. Only z needs the factor 0.5 to bring the world scale back to 1.
    EXPECT_NEAR(glm::distance(child->transform().LocalScale(), Vector3(1, 1, 0.5f)), 0.0f, 1e-5f);

    // A child turned with its parent reads the parent's scale along its own axes.
    inside->transform().SetLocalRotation(EulerToQuaternion({0, 90, 0}));
    // Turned by 90 degrees about y, its own z axis now points along the parent's x axis, so the 2
    // moves from the first component to the third.
    EXPECT_NEAR(glm::distance(inside->transform().LossyScale(), Vector3(1, 1, 2)), 0.0f, 1e-5f);
    Matrix4 insideBefore = inside->transform().LocalToWorldMatrix();
    // The opposite direction: the scale that came from the parent has to become the object's own
    // when it turns into a root.
    inside->transform().SetParent(nullptr, true);
    EXPECT_TRUE(Near(inside->transform().LocalToWorldMatrix(), insideBefore));
}

// Under a parent of scale 0 every child collapses to the parent's position, so no local value can
// produce a different world placement. Both ways of asking for one, re-parenting with the world
// kept and setting a world position, must leave the local values as they were.
TEST_F(HierarchyTest, ZeroScaleParentKeepsTheLastFiniteLocalValues) {
    GameObject *parent = nullptr, *child = nullptr, *inside = nullptr;
    LoadScene([&] {
        parent = GameObject::Create("parent");
        parent->transform().SetPosition({5, 0, 0});
        parent->transform().SetLocalScale(Vector3(0.0f)); // about to pop in
        inside = GameObject::Create("inside", &parent->transform());
        inside->transform().SetLocalPosition({1, 0, 0});
        child = GameObject::Create("child");
        child->transform().SetPosition({1, 2, 3});
        child->transform().SetLocalScale(Vector3(3.0f));
    });
    child->transform().SetParent(&parent->transform(), true);
    // Cannot be met: whatever its local position, the object reads as lying at the parent, (5, 0,
    // 0). The request leaves (1, 0, 0) in place.
    inside->transform().SetPosition({9, 9, 9});
    for (GameObject* go : {child, inside}) {
        SCOPED_TRACE(go->Name());
        EXPECT_TRUE(Finite(go->transform().LocalPosition()));
        EXPECT_TRUE(Finite(go->transform().LocalScale()));
        EXPECT_TRUE(Finite(go->transform().LossyScale()));
    }
    // Compared exactly, not within a tolerance, because the values must be untouched rather than
    // recomputed.
    EXPECT_EQ(child->transform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform().LocalScale(), Vector3(3.0f));
    EXPECT_EQ(inside->transform().LocalPosition(), Vector3(1, 0, 0));
    parent->transform().SetLocalScale(Vector3(1.0f));
    // With the parent at full scale the kept local values take effect again: 5 + 1 = 6 on x. The
    // child likewise lands at (6, 2, 3), its old world position now read as an offset from the
    // parent.
    EXPECT_NEAR(glm::distance(inside->transform().Position(), Vector3(6, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(child->transform().Position(), Vector3(6, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(HierarchyTest, ReparentingUnderInactiveParentDisables) {
    // Counts the calls, so a second OnDisable for the same change would show too.
    struct Counter : Component {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    GameObject *off = nullptr, *go = nullptr;
    LoadScene([&] {
        off = GameObject::Create("off");
        off->SetActive(false);
        go = GameObject::Create("go");
        go->AddComponent<Counter>();
    });
    // go is never deactivated itself; it becomes inactive through its new parent, and its
    // component must hear of that once.
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(go->ActiveInHierarchy());
    EXPECT_EQ(go->GetComponent<Counter>()->disables, 1);
}

TEST_F(HierarchyTest, LayersByName) {
    LoadScene([] {});
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // An unknown name gives -1, since 0 is a real layer. This holds only while no "Player" layer
    // is left from before the test.
    EXPECT_EQ(Layers::NameToLayer("Player"), -1);
    Layers::Define(8, "Player");
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    EXPECT_EQ(Layers::LayerToName(8), "Player");
    // Looking up an index outside 0..31 gives an empty name, whereas defining a layer there is a
    // misuse that asserts.
    EXPECT_EQ(Layers::LayerToName(40), "");
}

TEST_F(HierarchyTest, ANodeHasMovedWhenItOrAnAncestorChangedItsPlacementOrParent) {
    // grandparent -> parent -> node -> child; parent -> sibling; other stands apart until the last case
    // puts node under it.
    Transform *grandparent = nullptr, *parent = nullptr, *node = nullptr, *child = nullptr, *sibling = nullptr,
              *other = nullptr;
    LoadScene([&] {
        grandparent = &GameObject::Create("grandparent")->transform();
        parent = &GameObject::Create("parent", grandparent)->transform();
        node = &GameObject::Create("node", parent)->transform();
        child = &GameObject::Create("child", node)->transform();
        sibling = &GameObject::Create("sibling", parent)->transform();
        other = &GameObject::Create("other")->transform();
    });
    const Quaternion turn = glm::angleAxis(0.5f, Vector3(0, 1, 0));
    const struct {
        const char* what;
        std::function<void()> change;
        // Whether node, the only transform asked, must report a move after the change.
        bool moved;
    } cases[] = {
        {"nothing", [] {}, false},
        {"its own position", [&] { node->SetLocalPosition(Vector3(1, 0, 0)); }, true},
        {"its parent's rotation", [&] { parent->SetLocalRotation(turn); }, true},
        {"its grandparent's scale", [&] { grandparent->SetLocalScale(Vector3(2.0f)); }, true},
        {"a sibling's position", [&] { sibling->SetLocalPosition(Vector3(0, 3, 0)); }, false},
        {"its child's position", [&] { child->SetLocalPosition(Vector3(0, 0, 4)); }, false},
        {"a node elsewhere", [&] { other->SetLocalPosition(Vector3(5, 0, 0)); }, false},
        {"its parent, the world placement kept", [&] { node->SetParent(other, true); }, true},
    };
    for (const auto& c : cases) {
        // The world values read and kept first: a clean node must still tell a later move.
        node->LocalToWorldMatrix();
        node->Rotation();
        // Taken after the previous case's change and before this one's, so only this case's change
        // can count as later than the stamp.
        const std::uint64_t stamp = Transform::MoveClock();
        c.change();
        // In the last case the world placement stays the same, yet the answer must be true: a new
        // parent counts as a move by itself.
        EXPECT_EQ(node->MovedSince(stamp), c.moved) << c.what;
    }
}

} // namespace
