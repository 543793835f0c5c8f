// Dressing a gate's side: the picture's path or sheet index, its alpha and scale, and the caption.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/run/DoubleGate.h"
#include "tests/game/flow/FlowFixture.h"

using namespace engine;

namespace {

class GateDressingTest : public testing_support::FlowFixture {
protected:
    void SetUp() override { WriteGateSprites(); }
    // Builds the gate's logic object with its icons and texts as siblings under one root, and
    // wires them up before the gate is dressed. Each call loads a new scene, so finish with one
    // gate before making the next.
    template <class G> G* MakeGate(bool usePartText) {
        G* gate = nullptr;
        LoadScene([&] {
            GameObject* root = GameObject::Create("gate");
            gate = GameObject::Create("logic", &root->transform())->AddComponent<G>();
            gate->usePartText = usePartText;
            gate->SetFirstGateOptions(Side(root, "L"));
            // Compiled for DoubleGate only, so the template can also be used with a plain Gate.
            if constexpr (std::is_same_v<G, DoubleGate>) gate->SetSecondGateOptions(Side(root, "R"));
        });
        return gate;
    }
    static Gate::GateOptions Side(GameObject* root, const std::string& tag) {
        Gate::GateOptions side;
        GameObject* icon = GameObject::Create("icon" + tag, &root->transform());
        // A starting scale unlike the 0.075 of the version without text, so a test can tell a
        // scale left alone from one that was set.
        icon->transform().SetLocalScale(Vector3(0.5f));
        side.animalSprite = icon->AddComponent<SpriteRenderer>();
        // Three different channels and full alpha show that dressing changes the alpha and keeps
        // the colour.
        side.animalSprite->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        side.partText = GameObject::Create("text" + tag, &root->transform())->AddComponent<WorldText>();
        return side;
    }
};

TEST_F(GateDressingTest, PictureAndCaptionWithAndWithoutPartText) {
    auto sheet = [] { return Resources::LoadAllSprites("GateSprites/Head_Icons"); };
    struct Case {
        bool usePartText;
        Parts part;
        MutantAnimals animal;
        const char* path; // without part text
        int sheetIndex;   // with it
        const char* caption;
    };
    // With part text the sheet index follows the animal and not the part: Rhino is 0, Eagle 1 and
    // Crab 3. Without it, animal and part together name a picture of its own and the index is
    // unused.
    for (Case c : {Case{true, Parts::Legs, MutantAnimals::Crab, "", 3, "LEGS"},
                   Case{true, Parts::Arms, MutantAnimals::Rhino, "", 0, "ARMS"},
                   Case{true, Parts::Head, MutantAnimals::Eagle, "", 1, "HEAD"},
                   Case{false, Parts::Legs, MutantAnimals::Crab, "GateSprites/Crab_Legs", 0, ""},
                   Case{false, Parts::Head, MutantAnimals::Shark, "GateSprites/Shark_Head", 0, ""}}) {
        SCOPED_TRACE(std::string(EnumName(c.animal)) + " " + std::string(EnumName(c.part)) +
                     (c.usePartText ? " with text" : " without"));
        // A new gate for each case, so a scale or a disabled text from the case before cannot
        // carry over.
        Gate* gate = MakeGate<Gate>(c.usePartText);
        gate->SetInjectionOptions(InjectionOption(c.part, c.animal));
        const Gate::GateOptions& side = gate->FirstGateOptions();
        EXPECT_EQ(side.injectionOption, InjectionOption(c.part, c.animal));
        ASSERT_NE(side.animalSprite->GetSprite(), nullptr);
        if (c.usePartText) {
            // Matched by name: Crab's index 3 must give the sprite called head3.
            EXPECT_EQ(side.animalSprite->GetSprite()->name, sheet()[static_cast<size_t>(c.sheetIndex)]->name);
            EXPECT_EQ(side.partText->Text(), c.caption);
            EXPECT_TRUE(side.partText->Enabled());
            EXPECT_EQ(side.animalSprite->transform().LocalScale(), Vector3(0.5f));
        } else {
            auto expected = Resources::LoadSprite(c.path);
            EXPECT_EQ(side.animalSprite->GetSprite()->image, expected->image);
            EXPECT_EQ(side.animalSprite->GetSprite()->name, expected->name);
            EXPECT_FALSE(side.partText->Enabled());
            // The separate pictures are shown at a fixed scale that replaces the 0.5 set in Side.
            EXPECT_EQ(side.animalSprite->transform().LocalScale(), Vector3(0.075f));
        }
        // The alpha drops to 0.65 in both modes.
        EXPECT_EQ(side.animalSprite->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.65f));
    }
    // The path has the animal before the part and no file extension, though InjectionOption takes
    // the part first.
    EXPECT_EQ(Gate::SpritePath(InjectionOption(Parts::Legs, MutantAnimals::Shark)), "GateSprites/Shark_Legs");
}

TEST_F(GateDressingTest, DoubleGateDressesBothSides) {
    DoubleGate* gate = MakeGate<DoubleGate>(true);
    gate->SetInjectionOptions(InjectionOption(Parts::Arms, MutantAnimals::Shark),
                              InjectionOption(Parts::Head, MutantAnimals::Crab));
    EXPECT_EQ(gate->FirstGateOptions().partText->Text(), "ARMS");
    EXPECT_EQ(gate->SecondGateOptions().partText->Text(), "HEAD");
    EXPECT_EQ(gate->SecondGateOptions().injectionOption, InjectionOption(Parts::Head, MutantAnimals::Crab));
    // Shark and Crab are different entries of the sheet, so equal pointers would mean that one
    // side was dressed with the other's animal.
    EXPECT_NE(gate->FirstGateOptions().animalSprite->GetSprite(), gate->SecondGateOptions().animalSprite->GetSprite());
}

TEST_F(GateDressingTest, AMissingPictureIsLoggedAndLeftEmpty) {
    // Removed before the gate is dressed, so the lookup fails at that moment. Dressing must go on
    // without throwing, with a null sprite and a log line naming the file.
    std::filesystem::remove(root / "GateSprites/Eagle_Legs.png");
    Gate* gate = MakeGate<Gate>(false);
    gate->SetInjectionOptions(InjectionOption(Parts::Legs, MutantAnimals::Eagle));
    EXPECT_EQ(gate->FirstGateOptions().animalSprite->GetSprite(), nullptr);
    EXPECT_TRUE(log.Contains("Eagle_Legs.png")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    // The sheet has no picture for the plain body.
    Gate* withText = MakeGate<Gate>(true);
    // Human is number 4 and the sheet ends at index 3, so the lookup has to be bounded. Its
    // separate pictures do exist, but this mode does not fall back to them.
    withText->SetInjectionOptions(InjectionOption(Parts::Arms, MutantAnimals::Human));
    EXPECT_EQ(withText->FirstGateOptions().animalSprite->GetSprite(), nullptr);
    EXPECT_TRUE(log.Contains("has no sprite 4 for Human"));
}

} // namespace
