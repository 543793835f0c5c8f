// The body part model over the real mutant: how a piece is shown and hidden (alpha, "_ZWrite",
// shadows, the part blend shape) for each use the game makes of it, which blend shape each
// animal's piece drives, the cut state of the bone records, and the authored data it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/MutantTemplates.h"
#include "engine/core/DataError.h"
#include "engine/render/Material.h"
#include "tests/game/mutant/MutantFixture.h"

using namespace engine;

namespace mutant_test {
namespace {

// Drives the body part records of a loaded mutant directly and reads back what its meshes, blend
// shapes and bones show. The tests share a pattern: put a piece into a known look, call
// EnableDisableParts or Cut, check at once, and step time where a fade is involved. Two sets of
// state are in play: the look belongs to each animal's own piece, while the cut belongs to a bone
// record of the mutant that several animals consult. The last test instead damages a mutant before
// its creation step and searches the log for the refusal.
class BodyPartModelTest : public MutantFixture {};

// One row of arguments for EnableDisableParts, in the order the call takes them: show or hide,
// without a fade, first set-up, and cut. The use text labels a failure.
struct Flags {
    const char* use;
    bool status, instant, first, isCut;
};

// Every use of EnableDisableParts the game makes.
const Flags kUses[] = {
    {"start: hide every other animal", false, true, true, false},
    {"show the new part without evolving", true, true, true, false},
    {"show the new part when evolving", true, true, false, false},
    {"hide the old part after a transformation", false, true, false, false},
    {"cut a piece at the enemy's start", false, true, false, true},
    {"cut a piece by an obstacle", false, false, false, true},
    {"heal: hide the healed piece", false, false, false, false},
    {"heal: show the healed piece, fading in", true, false, false, false},
};

// Writes the look straight to the materials and the mesh, going round EnableDisableParts, so that
// a test can choose its starting point. Blend shapes are left alone and are set separately.
void SetLook(SkinnedMeshRenderer& mesh, bool shown) {
    for (const auto& m : mesh.Materials()) {
        Color c = m->GetColor();
        c.a = shown ? 1.0f : 0.0f;
        m->SetColor(c);
        m->SetFloat("_ZWrite", shown ? 1.0f : 0.0f);
    }
    mesh.SetShadowCasting(shown);
}

TEST_F(BodyPartModelTest, EachUseOfTheVisibilityFlagsOnATwoMeshAndAOneMeshPiece) {
    Mutant& mutant = LoadMutant();
    // The rhino's left arm has an up and a down part; its head is one mesh without a part blend shape.
    for (Parts part : {Parts::Arms, Parts::Head})
        for (const Flags& f : kUses) {
            // A head has no side, so its record is looked up with None.
            PartDirection side = part == Parts::Arms ? PartDirection::Left : PartDirection::None;
            DetailedPartInfo& record = Record(mutant, MutantAnimals::Rhino, part, side);
            SCOPED_TRACE(std::string(part == Parts::Arms ? "two-mesh arm: " : "one-mesh head: ") + f.use);
            SkinnedMeshRenderer& up = *record.UpPartSkinned();
            SkinnedMeshRenderer* down = record.DownPartSkinned();
            // Confirms the premise of the two halves of the test: the arm must have a down part
            // and the head must not, or the expectations below would describe the wrong case.
            ASSERT_EQ(down != nullptr, part == Parts::Arms);
            // Start from the opposite look, with the part blend shape half way, to see what changes.
            SetLook(up, !f.status);
            if (down) SetLook(*down, !f.status);
            // Half way differs from both 0 and 100, so a weight that was written and one that was
            // left alone can be told apart.
            for (int i = 0; i < up.BlendShapeCount(); ++i) up.SetBlendShapeWeight(i, 50.0f);

            record.EnableDisableParts(f.status, f.instant, f.first, f.isCut);

            // The up part is left alone in one situation: a cut of a piece that also has a down
            // part, where it remains as the stump. For a cut arm all three terms are false; for a
            // cut head the missing down part makes the last one true, so the single mesh is
            // hidden.
            const bool upChanges = f.status || !f.isCut || !down;
            // The weight stays at 50 on first set-up and for the head, which has no part blend
            // shape. Otherwise showing gives 0 and hiding gives 100, so a healed arm being hidden
            // ends at 100.
            const float weight = f.first || part == Parts::Head ? 50.0f : (f.status ? 0.0f : 100.0f);
            for (int i = 0; i < up.BlendShapeCount(); ++i)
                EXPECT_FLOAT_EQ(up.GetBlendShapeWeight(i), i == 0 ? weight : 50.0f) << "blend shape " << i;
            // Depth writing and shadows switch at once; a fade in starts from the old alpha.
            const float alphaNow = f.status && !f.instant ? 0.0f : (f.status ? 1.0f : 0.0f);
            // A mesh that does not change keeps the opposite look it was given above. Comparing
            // changes with status covers both outcomes: a shown mesh that changes has depth
            // writing on, a hidden one has it off, and the stump of a cut arm (changes false,
            // status false) still has it on.
            auto expectNow = [&](SkinnedMeshRenderer& mesh, bool changes, const char* which) {
                Look look = LookOf(mesh);
                SCOPED_TRACE(which);
                EXPECT_FLOAT_EQ(look.alpha, changes ? alphaNow : (f.status ? 0.0f : 1.0f));
                EXPECT_FLOAT_EQ(look.zWrite, changes == f.status ? 1.0f : 0.0f);
                EXPECT_EQ(look.shadows, changes == f.status);
            };
            expectNow(up, upChanges, "up part at once");
            if (down) expectNow(*down, true, "down part at once");

            // Running slightly past the fade lets the slow showing case reach full alpha, and
            // leaves no fade running when the next row starts on the same mutant.
            StepSeconds(DetailedPartInfo::FadeInDuration + 0.05f);
            auto expectAfter = [&](SkinnedMeshRenderer& mesh, bool changes, const char* which) {
                SCOPED_TRACE(which);
                // The same comparison as above: equal values mean the mesh ends visible, either
                // because it was shown or because a cut left it alone.
                if (changes == f.status) EXPECT_TRUE(Shown(mesh));
                else EXPECT_TRUE(Hidden(mesh));
            };
            expectAfter(up, upChanges, "up part after the fade");
            if (down) expectAfter(*down, true, "down part after the fade");
        }
}

TEST_F(BodyPartModelTest, ASecondCallDuringAFadeStopsItWhereItStands) {
    Mutant& mutant = LoadMutant();
    DetailedPartInfo& record = Record(mutant, MutantAnimals::Eagle, Parts::Head);
    record.EnableDisableParts(true, false, false, false);
    StepSeconds(0.2f);
    // The instant flag is false here too, yet the piece must be hidden immediately: a fade applies
    // to showing, not to hiding.
    record.EnableDisableParts(false, false, false, false);
    EXPECT_TRUE(Hidden(*record.UpPartSkinned()));
    // A fade-in that was still running would raise the alpha again during this time, so checking
    // only straight after the call would not be enough.
    StepSeconds(0.5f);
    EXPECT_TRUE(Hidden(*record.UpPartSkinned())) << "the first fade no longer runs";
}

TEST_F(BodyPartModelTest, EachAnimalsPieceDrivesItsOwnPartBlendShape) {
    Mutant& mutant = LoadMutant();
    // Walks the records of each listed animal, so a new piece is checked against the index rule
    // below without being named here.
    for (MutantAnimal* animal : mutant.MutantAnimalsList())
        for (DetailedPartInfo& record : animal->detailedPartInfos) {
            SCOPED_TRACE(record.UpPartSkinned()->gameObject().Name());
            const bool crab = animal->myMutantAnimal == MutantAnimals::Crab;
            // The crab's arms have "Flex" before "Stump"; its legs and every head have no part blend shape.
            const int driven = record.part == Parts::Head ? -1 : crab && record.part == Parts::Legs ? -1 : crab ? 1 : 0;
            SkinnedMeshRenderer& up = *record.UpPartSkinned();
            // Without this check a mesh lacking the expected shape would pass unnoticed, since the
            // loops below would never reach the driven index. A value of -1 means that no weight
            // may move.
            if (driven >= 0) {
                ASSERT_GT(up.BlendShapeCount(), driven);
            }
            for (int i = 0; i < up.BlendShapeCount(); ++i) up.SetBlendShapeWeight(i, 50.0f);
            record.EnableDisableParts(false, true, false, false);
            for (int i = 0; i < up.BlendShapeCount(); ++i)
                EXPECT_FLOAT_EQ(up.GetBlendShapeWeight(i), i == driven ? 100.0f : 50.0f) << "hidden, shape " << i;
            // The weights are not reset in between: the driven shape must go from 100 to 0, while
            // the others must still hold the 50 from before the hiding.
            record.EnableDisableParts(true, true, false, false);
            for (int i = 0; i < up.BlendShapeCount(); ++i)
                EXPECT_FLOAT_EQ(up.GetBlendShapeWeight(i), i == driven ? 0.0f : 50.0f) << "shown, shape " << i;
        }
}

TEST_F(BodyPartModelTest, BoneRecordsHoldTheCutForEveryAnimal) {
    Mutant& mutant = LoadMutant();
    // The cut is set once, on the mutant's bone record, and is then read through the part lists of
    // two different animals.
    BoneRigidInfo& leftLeg = Bone(mutant, Parts::Legs, PartDirection::Left);
    EXPECT_FALSE(leftLeg.IsCut());
    EXPECT_FALSE(leftLeg.bone->ActiveSelf()) << "the stump is hidden from set-up on";
    leftLeg.Cut(true);
    EXPECT_TRUE(leftLeg.bone->ActiveSelf());
    for (MutantAnimals a : {MutantAnimals::Human, MutantAnimals::Crab}) {
        // The second argument selects: false gives both legs whatever their state, true leaves out
        // those whose bone record is cut.
        auto all = Animal(mutant, a).GetParts(Parts::Legs, false);
        auto uncut = Animal(mutant, a).GetParts(Parts::Legs, true);
        ASSERT_EQ(all.size(), 2u);
        ASSERT_EQ(uncut.size(), 1u);
        EXPECT_EQ(uncut.front()->partDirection, PartDirection::Right);
        all.clear();
        EXPECT_EQ(Animal(mutant, a).GetParts(Parts::Legs, false).size(), 2u) << "a new list each time";
    }
    // Undoing the cut hides the stump bone again and brings the left leg back into the uncut list.
    leftLeg.Cut(false);
    EXPECT_FALSE(leftLeg.bone->ActiveSelf());
    EXPECT_EQ(Animal(mutant, MutantAnimals::Crab).GetParts(Parts::Legs, true).size(), 2u);
}

TEST_F(BodyPartModelTest, ShowingAPieceAfterACutShowsBothMeshesAndResetsItsBlendShape) {
    Mutant& mutant = LoadMutant();
    DetailedPartInfo& arm = Record(mutant, MutantAnimals::Human, Parts::Arms, PartDirection::Right);
    // The cut leaves the up part as it was, so the first expectation relies on the human arm being
    // visible once the mutant is loaded. The weight of 100 gives the later reset something to
    // undo.
    arm.EnableDisableParts(false, true, false, true);
    EXPECT_TRUE(Shown(*arm.UpPartSkinned())) << "the up part stays as the stump";
    EXPECT_TRUE(Hidden(*arm.DownPartSkinned()));
    EXPECT_FLOAT_EQ(arm.UpPartSkinned()->GetBlendShapeWeight(0), 100.0f);
    arm.EnableDisableParts(true, true, false, false);
    EXPECT_TRUE(Shown(*arm.UpPartSkinned()));
    EXPECT_TRUE(Shown(*arm.DownPartSkinned()));
    EXPECT_FLOAT_EQ(arm.UpPartSkinned()->GetBlendShapeWeight(0), 0.0f);
}

// Authored data the body model cannot work with is refused when the mutant is built (its creation
// step fails), naming the object, the component and the setting.
struct Breach {
    // The label for the trace. The field and says texts below must both occur in the logged error.
    const char* what;
    // Applied to a mutant that is built but has not yet run its creation step, so the damage is in
    // place when the data is checked.
    std::function<void(Mutant&)> breakIt;
    const char* field;
    const char* says;
};

TEST_F(BodyPartModelTest, BrokenAuthoredDataIsASetUpErrorWhenTheMutantIsBuilt) {
    const Breach breaches[] = {
        {"a piece without a bone record", [](Mutant& m) { m.boneRigidInfos.erase(m.boneRigidInfos.begin() + 3); },
         "Mutant.boneRigidInfos", "Left Legs"},
        {"two components of one animal",
         [](Mutant& m) {
             // The shark's component now claims to be an eagle, which gives the mutant two of
             // them.
             m.gameObject().transform().FindDeep("Shark")->gameObject().GetComponent<MutantAnimal>()->myMutantAnimal =
                 MutantAnimals::Eagle;
         },
         "MutantAnimal.myMutantAnimal", "Eagle"},
        {"a record without an up part",
         [](Mutant& m) {
             m.gameObject()
                 .transform()
                 .FindDeep("Crab")
                 ->gameObject()
                 .GetComponent<MutantAnimal>()
                 ->detailedPartInfos[0]
                 .upPart = nullptr;
         },
         "MutantAnimal.detailedPartInfos of Crab", "upPart"},
        {"a new mesh list shorter than the old one",
         [](Mutant& m) {
             // Held by reference, so that the change reaches the component's own records; a copy
             // would leave the mutant intact and no error would be logged.
             auto& records = m.gameObject()
                                 .transform()
                                 .FindDeep("Rhino")
                                 ->gameObject()
                                 .GetComponent<MutantAnimal>()
                                 ->detailedPartInfos;
             records[1].downPart = nullptr; // the rhino's left arm
         },
         "MutantAnimal.detailedPartInfos of Rhino", "meshes"},
    };
    // One empty scene serves all four breaches, and each refused mutant stays in it while the next
    // is created.
    LoadScene([] {});
    for (const Breach& b : breaches) {
        SCOPED_TRACE(b.what);
        // Starts from the regular mutant template, so that the breach is the one difference.
        // Capturing b by reference works because the template is used within the same pass of the
        // loop.
        ObjectTemplate broken("brokenMutantPf", [&b](Transform* parent) {
            GameObject* go = content::MutantTemplate().Build(parent);
            b.breakIt(*go->GetComponent<Mutant>());
            return go;
        });
        // The frame loop logs a step's error with the object and goes on.
        log.Clear();
        // The log was emptied just before, so a line left by an earlier breach cannot satisfy the
        // search.
        Instantiate(broken);
        const std::string expected = std::string("Mutant: ") + b.field + ": ";
        bool found = false;
        // Both texts must stand in the same line; finding them in two separate lines would not
        // show that the error names the culprit. For the first breach that means "Mutant:
        // Mutant.boneRigidInfos: " together with "Left Legs".
        for (const std::string& line : log.Lines())
            found = found || (line.find(expected) != std::string::npos && line.find(b.says) != std::string::npos);
        EXPECT_TRUE(found) << "no line with \"" << expected << "\" and \"" << b.says << "\" in "
                           << testing::PrintToString(log.Lines());
        Step(3); // a refused mutant stays harmless
    }
}

} // namespace
} // namespace mutant_test
