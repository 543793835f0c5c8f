// The interface toolkit: node placement under a scaling canvas, clicks, raycasts, layout groups,
// sliders and text layout.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Checks the toolkit's geometry and input against worked pixel numbers. The tests build a small
// scene inside a LoadScene callback, keep raw pointers to the nodes they need, then read screen
// rectangles, inject pointer input or cast rays. Rectangles have their origin at the bottom left
// with y pointing up. Expected values follow from a 1080 x 1920 screen, whose centre is (540,
// 960); gtest constructs the fixture anew for each test, so a test that resizes the screen does
// not upset the next one's numbers.
class UITest : public testing_support::EngineFixture {
protected:
    UITest() { Screen::SetSize(1080, 1920); }

    GameObject* MakeCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<UINode>();
        go->AddComponent<Canvas>();
        return go;
    }
    // Anchors and pivot keep their defaults, which the expected numbers show to be the centre:
    // with no offset, a 400 x 200 node directly under the canvas spans x 340..740 and y 860..1060.
    // Tests that need other anchors set them afterwards.
    UINode* MakeNode(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = Vector2(0.0f)) {
        GameObject* go = GameObject::Create(name, parent);
        auto* n = go->AddComponent<UINode>();
        n->sizeDelta = size;
        n->anchoredPosition = pos;
        return n;
    }
    // Compares within a thousandth of a pixel, since placement goes through float arithmetic.
    // Failures are non-fatal, so one bad rectangle reports its wrong components together.
    static void ExpectRect(const Rect& r, Vector2 min, Vector2 size) {
        EXPECT_NEAR(r.min.x, min.x, 1e-3f);
        EXPECT_NEAR(r.min.y, min.y, 1e-3f);
        EXPECT_NEAR(r.size.x, size.x, 1e-3f);
        EXPECT_NEAR(r.size.y, size.y, 1e-3f);
    }
};

TEST_F(UITest, NodesPlaceByAnchorsPivotAndScaleWithTheScreen) {
    UINode *centred = nullptr, *corner = nullptr, *stretched = nullptr, *child = nullptr;
    LoadScene([&] {
        GameObject* canvas = MakeCanvas();
        centred = MakeNode("centred", &canvas->transform(), {200, 100}, {10, 20});
        corner = MakeNode("corner", &canvas->transform(), {100, 100});
        corner->anchorMin = corner->anchorMax = Vector2(1.0f, 0.0f); // bottom-right
        corner->pivot = Vector2(1.0f, 0.0f);
        // With anchors at opposite corners, sizeDelta is added to the parent's size: 1080 - 40 =
        // 1040 wide and 1920 - 40 = 1880 high, leaving a margin of 20 on every side.
        stretched = MakeNode("stretched", &canvas->transform(), {-40, -40});
        stretched->anchorMin = Vector2(0.0f);
        stretched->anchorMax = Vector2(1.0f);
        child = MakeNode("child", &centred->transform(), {50, 50});
        child->anchorMin = child->anchorMax = Vector2(0.0f); // the parent's bottom-left
    });
    ExpectRect(centred->ScreenRect(), {540 - 100 + 10, 960 - 50 + 20}, {200, 100});
    ExpectRect(corner->ScreenRect(), {980, 0}, {100, 100});
    ExpectRect(stretched->ScreenRect(), {20, 20}, {1040, 1880});
    ExpectRect(child->ScreenRect(), {450 - 25, 930 - 25}, {50, 50});

    // The pivot sits at (550, 980) and stays there while the size doubles, so the lower-left
    // corner moves from (450, 930) to (350, 880). The child hangs from that corner and doubles
    // too.
    centred->transform().SetLocalScale(Vector3(2.0f)); // about its pivot, children follow
    ExpectRect(centred->ScreenRect(), {550 - 200, 980 - 100}, {400, 200});
    ExpectRect(child->ScreenRect(), {350 - 50, 880 - 50}, {100, 100});
    centred->transform().SetLocalScale(Vector3(1.0f));

    Screen::SetSize(540, 960); // half the reference: everything halves
    ExpectRect(centred->ScreenRect(), {225, 465}, {100, 50});
    ExpectRect(stretched->ScreenRect(), {10, 10}, {520, 940});

    // A layout pass (as the draw list's) answers as the nodes do, and the next one sees what moved.
    {
        const UINode::LayoutPass pass;
        ExpectRect(child->ScreenRect(), {212.5f, 452.5f}, {25, 25});
        ExpectRect(centred->ScreenRect(), {225, 465}, {100, 50});
    }
    // Changed between two passes, so the second must not reuse the first one's answer. The pivot
    // is now at (275, 490) and the parent's corner at (175, 440); the child's 50-pixel square
    // centred there starts at (150, 415).
    centred->transform().SetLocalScale(Vector3(2.0f));
    {
        const UINode::LayoutPass pass;
        ExpectRect(child->ScreenRect(), {150, 415}, {50, 50});
    }
}

TEST_F(UITest, PressAndReleaseOnAButtonClicksOnceSlidingOffDoesNot) {
    UIButton* button = nullptr;
    LoadScene([&] {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = MakeCanvas();
        UINode* n = MakeNode("Start", &canvas->transform(), {400, 200});
        n->gameObject().AddComponent<UIImage>();
        button = n->gameObject().AddComponent<UIButton>();
    });
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Vector2 on(540, 960), off(540, 100);
    Tap(on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->transform().LocalScale(), Vector3(1.0f)); // back from the pressed look

    // Press and release are sent separately, with a step between them, so the held state can be
    // observed before the pointer leaves the button.
    engine->input.PointerDown(on);
    Step();
    EXPECT_TRUE(button->IsHeld());
    engine->input.PointerMove(off);
    engine->input.PointerUp(off);
    Step();
    EXPECT_EQ(clicks, 1);

    Tap(off); // pressed elsewhere, released elsewhere
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(on);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, RaycastFindsTopmostFirstAndSkipsWhatIsHidden) {
    GameObject *back = nullptr, *front = nullptr, *hidden = nullptr;
    LoadScene([&] {
        GameObject* canvas = MakeCanvas();
        back = &MakeNode("back", &canvas->transform(), {600, 600})->gameObject();
        back->AddComponent<UIImage>();
        front = &MakeNode("front", &back->transform(), {100, 100})->gameObject();
        front->AddComponent<UIImage>();
        hidden = &MakeNode("hidden", &canvas->transform(), {600, 600})->gameObject();
        hidden->AddComponent<UIImage>();
        hidden->SetActive(false);
        // Covers the same area as the back image and is added after it, yet must not appear in the
        // results.
        auto* label = MakeNode("label", &canvas->transform(), {600, 600})->gameObject().AddComponent<UIText>();
        label->text = "not a target";
    });
    EXPECT_EQ(EventSystem::Raycast({540, 960}), (std::vector<GameObject*>{front, back}));
    // At x 740 the ray is past the front image, which ends at 590, but still inside the back one,
    // which ends at 840.
    EXPECT_EQ(EventSystem::Raycast({540 + 200, 960}), (std::vector<GameObject*>{back}));
    EXPECT_TRUE(EventSystem::Raycast({10, 10}).empty());
}

TEST_F(UITest, LayoutGroupStacksActiveChildrenAndSliderStretchesItsFill) {
    std::vector<UINode*> rows;
    UISlider* slider = nullptr;
    UINode* fill = nullptr;
    LoadScene([&] {
        GameObject* canvas = MakeCanvas();
        UINode* column = MakeNode("column", &canvas->transform(), {300, 500});
        auto* group = column->gameObject().AddComponent<LayoutGroup>();
        group->spacing = 10;
        group->padding = Vector4(0, 0, 20, 0);
        for (int i = 0; i < 3; ++i) rows.push_back(MakeNode("row", &column->transform(), {200, 50}));
        // An inactive row takes up neither height nor spacing, so the third row lands directly
        // below the first, one gap of 10 down.
        rows[1]->gameObject().SetActive(false);
        UINode* bar = MakeNode("bar", &canvas->transform(), {400, 40});
        fill = MakeNode("fill", &bar->transform(), {0, 0});
        fill->StretchToParent();
        slider = bar->gameObject().AddComponent<UISlider>();
        slider->fillRect = fill;
    });
    Canvas::ForceUpdateCanvases();
    // The column spans y 710..1210; rows hang from its top below the padding.
    ExpectRect(rows[0]->ScreenRect(), {440, 1210 - 20 - 50}, {200, 50});
    ExpectRect(rows[2]->ScreenRect(), {440, 1210 - 20 - 50 - 10 - 50}, {200, 50});
    // The bar starts at x 340 and is 400 wide, so a quarter gives a fill 100 wide from the left
    // edge. A value above the range, such as 7, is clamped to 1.
    slider->SetValue(0.25f);
    ExpectRect(fill->ScreenRect(), {340, 940}, {100, 40});
    slider->SetValue(7.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST_F(UITest, TextWrapsAndAligns) {
    auto font = Font::Load(std::string(CHIMERA_ASSETS_DIR) + "/Fonts/Lato-Black.font.json");
    LoadScene([] {});
    UIText* text = GameObject::Create("t")->AddComponent<UIText>();
    text->font = font;
    text->fontSize = 40;
    text->text = "level 12";
    Vector2 extent;
    auto quads = text->Layout(Rect{{0, 0}, {1000, 100}}, &extent);
    EXPECT_EQ(quads.size(), 7u);                                                               // the space has no quad
    // For centred text the first and last glyph centres lie about equally far from x 500, so they
    // sum to about 1000; the tolerance allows for unequal glyph widths.
    EXPECT_NEAR(quads.front().rect.Center().x + quads.back().rect.Center().x, 1000.0f, 40.0f); // centred
    EXPECT_NEAR(extent.y, 40.0f, 1e-3f);

    text->text = "a long line of words";
    text->Layout(Rect{{0, 0}, {150, 100}}, &extent);
    EXPECT_GT(extent.y, 80.0f); // wrapped over several lines
    EXPECT_LE(extent.x, 150.0f);

    text->alignment = TextAlignment::TopLeft;
    text->text = "A";
    auto left = text->Layout(Rect{{0, 0}, {1000, 100}});
    // Fatal on purpose: the lines below index the first quad.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_LT(left[0].rect.min.x, 10.0f);
    // A 40-unit line centred in this 100-unit rectangle would end at 70, so a glyph top above that
    // shows top alignment.
    EXPECT_GT(left[0].rect.Max().y, 70.0f);

    EXPECT_TRUE(text->material.SetColor("_UnderlayColor", Color(1, 0, 0, 1)));
    EXPECT_EQ(text->material.GetColor("_UnderlayColor"), Color(1, 0, 0, 1));
    EXPECT_FALSE(text->material.SetColor("_Nope", Color(1.0f)));
}

} // namespace
