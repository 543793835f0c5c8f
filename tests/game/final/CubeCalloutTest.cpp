// The callout of the cube the enemy rests on: the height it takes beside what it must not cover,
// and, over a won fight at three phones' shapes, the laid-out interface: from its pop-in to the end
// of its hold its glyphs cover neither the success panel's card and button nor the cube's labels,
// and stay on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDrawList.h"
#include "game/final/CubeCallout.h"
#include "game/ui/RequestText.h"
#include "game/ui/UIManager.h"
#include "tests/game/final/FinalFixture.h"

using namespace engine;

namespace final_test {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST(CubeCalloutHeightTest, TakesTheNearestHeightClearOfWhatItMustNotCover) {
    const Rect box{{-100.0f, -50.0f}, {200.0f, 100.0f}}; // 200 wide, 100 tall about its anchor
    const float m = CubeCallout::margin;
    const Rect button{{-300.0f, -500.0f}, {600.0f, 200.0f}}; // -500..-300, across the middle
    const Rect card{{-450.0f, 50.0f}, {900.0f, 400.0f}};     // 50..450
    const struct {
        const char* name;
        float wanted;
        std::vector<Rect> keepOut;
        float expected;
    } cases[] = {
        {"clear where wanted", -100.0f, {button, card}, -100.0f},
        {"on the button's upper half: above it", -380.0f, {button, card}, -300.0f + m + 50.0f},
        {"on the button's lower half: below it", -460.0f, {button, card}, -500.0f - m - 50.0f},
        {"on a button at the screen's foot: above it",
         -770.0f,
         {Rect{{-300.0f, -780.0f}, {600.0f, 200.0f}}},
         -580.0f + m + 50.0f},
        {"a gap too narrow between two: past the upper one",
         -230.0f,
         {button, Rect{{-300.0f, -260.0f}, {600.0f, 100.0f}}},
         -160.0f + m + 50.0f},
        {"beside what is in the way: where wanted", -400.0f, {Rect{{150.0f, -500.0f}, {200.0f, 200.0f}}}, -400.0f},
        {"above the screen's top: at the top", 2000.0f, {}, 800.0f - 50.0f},
        {"nowhere clear: where wanted, on the screen",
         -400.0f,
         {Rect{{-500.0f, -700.0f}, {1000.0f, 1400.0f}}},
         -400.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CubeCallout::ClearHeight(c.wanted, box, c.keepOut, 1600.0f), c.expected, 1e-3f) << c.name;
}

struct Shape {
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.width << "x" << shape.height; }

class CubeCalloutTest : public FinalFixture, public testing::WithParamInterface<Shape> {
protected:
    CubeCalloutTest() : _width(Screen::Width()), _height(Screen::Height()) {
        Screen::SetSize(GetParam().width, GetParam().height);
    }
    ~CubeCalloutTest() override { Screen::SetSize(_width, _height); }

    /// The screen rectangle of a world text, from its bounds' corners.
    static Rect ScreenRectOf(const WorldText& label) {
        const Bounds b = label.GetBounds();
        Vector2 low(INFINITY), high(-INFINITY);
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) {
                    const Vector2 p(Camera::Main()->WorldToScreenPoint(b.center + b.extents * Vector3(x, y, z)));
                    low = glm::min(low, p);
                    high = glm::max(high, p);
                }
        return Rect{low, high - low};
    }

private:
    int _width, _height;
};

TEST_P(CubeCalloutTest, CoversNeitherThePanelNorTheCubesLabels) {
    ASSERT_TRUE(EnterAndFight());
    Player().defaultAttackPower = 500.0f;
    Player().CalculatePlayableAnims();
    Player().DealDamage(static_cast<int>(Parts::Head), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return TimeOf("rest") >= 0.0; }, 14.0f));
    const std::vector<std::string> events = Events();
    const auto rest =
        std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("rest ", 0) == 0; });
    const std::string cube = rest->substr(5);
    ASSERT_EQ(cube[0], 'X') << "the enemy rests on no cube: " << cube;
    const int multiplier = std::stoi(cube.substr(1));

    RequestText* callout = nullptr;
    for (RequestText* w : UIManager::Instance->gameObject().GetComponentsInChildren<RequestText>(true))
        if (w->textLabel()->text == cube + "!") callout = w;
    ASSERT_NE(callout, nullptr);
    // Not to be covered: the panel's card and buttons (not its dim over the whole screen), and the cube's labels.
    const Rect screen{Vector2(0.0f),
                      Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))};
    std::vector<std::pair<std::string, Rect>> keepOut;
    for (const UIImage* image : UIManager::Instance->successPanel->GetComponentsInChildren<UIImage>(true))
        if (image->gameObject().Name() != "Dim")
            keepOut.emplace_back(image->gameObject().Name(), image->GetComponent<UINode>()->ScreenRect());
    for (const WorldText* label :
         Arena().Cubes()[static_cast<size_t>(multiplier - 1)]->GetComponentsInChildren<WorldText>())
        keepOut.emplace_back("the label " + label->gameObject().Name(), ScreenRectOf(*label));
    ASSERT_GE(keepOut.size(), 4u);

    // From the pop-in to the end of the hold; the burst that ends it fades out as it grows.
    std::vector<UIQuad> quads;
    int drawn = 0;
    for (int frame = 0; frame < static_cast<int>((0.2f + 1.4f) * 60.0f); ++frame, Step()) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " after the rest");
        UIDrawList::Build(quads);
        for (const UIQuad& q : quads) {
            if (q.material != &callout->textLabel()->material) continue;
            ++drawn;
            EXPECT_GE(q.rect.min.x, screen.min.x);
            EXPECT_GE(q.rect.min.y, screen.min.y);
            EXPECT_LE(q.rect.Max().x, screen.Max().x);
            EXPECT_LE(q.rect.Max().y, screen.Max().y);
            for (const auto& [name, r] : keepOut) EXPECT_FALSE(Overlap(q.rect, r)) << "a glyph covers " << name;
        }
    }
    EXPECT_GT(drawn, 60);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, CubeCalloutTest,
                         testing::Values(Shape{450, 800}, Shape{390, 844}, Shape{600, 800}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return "At" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
} // namespace final_test
