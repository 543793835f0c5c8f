// The run's display follows the player's mutant in the game scene: the animal each part shows, a
// pulse for each change, a flash and a grey half for a cut, a flash for a heal, and the road's
// progress; it reads state only, so the checks read its state, not pixels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "game/mutant/BoneRigidInfo.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/ui/RunDisplay.h"
#include "game/ui/UIManager.h"
#include "tests/game/run/RunFixture.h"

using namespace engine;

namespace {

class RunDisplayTest : public run_test::RunFixture {
protected:
    RunDisplayTest() {
        // Past the opening fade, which ends on the menu; then the game's panel, as PLAY shows it.
        Step(30);
        UIManager::Instance->gamePanel->SetActive(true);
    }
    /// The display on the game's panel.
    RunDisplay& Display() const {
        RunDisplay* found = UIManager::Instance->gamePanel->GetComponentInChildren<RunDisplay>();
        if (!found) throw std::logic_error("no run display on the game's panel");
        return *found;
    }
    GameObject& PieceOf(Parts part, PartDirection side) const {
        for (BoneRigidInfo& bone : Body().boneRigidInfos)
            if (bone.part == part && bone.partDirection == side) return bone.colliders.at(0)->gameObject();
        throw std::logic_error("no such piece");
    }
    void Cut(Parts part, PartDirection side) {
        GameObject& piece = PieceOf(part, side);
        ASSERT_TRUE(Body().MutantCutHelper()->CutPart(piece.transform().Position(), piece));
        Step(2);
    }
};

TEST_F(RunDisplayTest, FollowsTheBodyThroughAChangeACutAndAHeal) {
    RunDisplay& display = Display();
    Step(1);
    EXPECT_EQ(display.StateOf(Parts::Arms).animal, MutantAnimals::Human);
    EXPECT_EQ(display.levelText->text, "LEVEL 1");

    Body().ChangePart(InjectionOption(Parts::Arms, MutantAnimals::Shark), /*evolve=*/false);
    Step(2);
    const RunDisplay::SlotState& arms = display.StateOf(Parts::Arms);
    EXPECT_EQ(arms.animal, MutantAnimals::Shark);
    EXPECT_EQ(arms.changes, 1);
    EXPECT_EQ(display.StateOf(Parts::Legs).changes, 0);

    Cut(Parts::Arms, PartDirection::Left);
    EXPECT_TRUE(arms.leftCut);
    EXPECT_FALSE(arms.rightCut);
    EXPECT_EQ(arms.cuts, 1);
    const RunDisplay::Slot* slot = nullptr;
    for (const RunDisplay::Slot& s : display.slots)
        if (s.part == Parts::Arms) slot = &s;
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->cutShade->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(slot->cutShade->GetComponent<UINode>()->anchorMax.x, 0.5f); // the left half only

    ASSERT_TRUE(Body().MutantCutHelper()->Heal());
    Step(2);
    EXPECT_FALSE(arms.leftCut);
    EXPECT_EQ(arms.heals, 1);
    EXPECT_FALSE(slot->cutShade->gameObject().ActiveSelf());

    // The head is one piece: its cut greys the whole icon.
    Cut(Parts::Head, PartDirection::None);
    const RunDisplay::SlotState& head = display.StateOf(Parts::Head);
    EXPECT_TRUE(head.leftCut && head.rightCut);
    EXPECT_EQ(head.cuts, 1);
}

TEST_F(RunDisplayTest, TheBarShowsHowFarTheRoadHasCome) {
    RunDisplay& display = Display();
    auto* follower = Run().GetComponent<PathFollower>();
    follower->distanceTravelled = follower->path->Length() * 0.5f;
    Step(1);
    EXPECT_NEAR(display.progress->Value(), 0.5f, 1e-3f);
}

} // namespace
