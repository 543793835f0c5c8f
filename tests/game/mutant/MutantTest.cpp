// The mutant over its real template: the starting look, a body part's change at once and by a
// blend (and when the replaced meshes go), changes with a cut piece, the lookups, and the ragdoll
// controls the run and the fight use.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/blend/Blend.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "tests/game/mutant/MutantFixture.h"

using namespace engine;

namespace mutant_test {
namespace {

class MutantTest : public MutantFixture {};

// Weaker than Shown: it reads only the alpha of the first material and ignores "_ZWrite" and
// shadows. A record without a lower mesh counts as shown when its upper one is.
bool RecordShown(DetailedPartInfo& r) {
    return MutantFixture::LookOf(*r.UpPartSkinned()).alpha == 1.0f &&
           (!r.DownPartSkinned() || MutantFixture::LookOf(*r.DownPartSkinned()).alpha == 1.0f);
}

TEST_F(MutantTest, StartsHumanWithEveryOtherAnimalHiddenAndItsBlendShapesAsAuthored) {
    Mutant& mutant = LoadMutant();
    // The other tests reach the slots by fixed index, with 0 for the head, 1 for the arms and 2
    // for the legs, so this order is part of what they rely on.
    ASSERT_EQ(mutant.PartInfosList().size(), 3u);
    EXPECT_EQ(mutant.PartInfosList()[0].injectionOption, InjectionOption(Parts::Head, MutantAnimals::Human));
    EXPECT_EQ(mutant.PartInfosList()[1].injectionOption, InjectionOption(Parts::Arms, MutantAnimals::Human));
    EXPECT_EQ(mutant.PartInfosList()[2].injectionOption, InjectionOption(Parts::Legs, MutantAnimals::Human));
    ASSERT_EQ(mutant.MutantAnimalsList().size(), 5u);
    for (MutantAnimal* animal : mutant.MutantAnimalsList())
        for (DetailedPartInfo& r : animal->detailedPartInfos) {
            SCOPED_TRACE(r.upPart->Name());
            EXPECT_EQ(r.injectionOption(), InjectionOption(r.part, animal->myMutantAnimal));
            for (GameObject* part : r.GetParts()) {
                auto* mesh = part->GetComponent<SkinnedMeshRenderer>();
                EXPECT_TRUE(animal->myMutantAnimal == MutantAnimals::Human ? Shown(*mesh) : Hidden(*mesh));
                for (int i = 0; i < mesh->BlendShapeCount(); ++i) EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(i), 0.0f);
                EXPECT_NE(part->GetComponent<Animator>(), nullptr) << "each part object gets a bare animator";
            }
        }
    EXPECT_FALSE(mutant.BodyAnimator()->Enabled()) << "the player's mutant starts as a ragdoll";
    EXPECT_TRUE(mutant.RagdollActiveness());
    EXPECT_EQ(mutant.Hips()->gameObject().Name(), "mixamorig:Hips");
    EXPECT_EQ(mutant.RagdollRigidBodies().size(), 11u);
}

TEST_F(MutantTest, AnEvolveBlendsAndLeavesTheOldMeshesUntilBothDelaysHavePassed) {
    Mutant& mutant = LoadMutant();
    // The old meshes go only after the blend and a further wait, so the two settings are added up
    // here rather than written as a number, and the test follows the template when it is retuned.
    const float hideAt = mutant.transformationDuration + mutant.disableOldPartsAfter;
    ASSERT_GT(mutant.transformationDuration, 0.0f);
    mutant.ChangePart(InjectionOption(Parts::Arms, MutantAnimals::Rhino), true);
    EXPECT_EQ(mutant.PartInfosList()[1].injectionOption, InjectionOption(Parts::Arms, MutantAnimals::Rhino));
    for (PartDirection side : {PartDirection::Left, PartDirection::Right}) {
        DetailedPartInfo& human = Record(mutant, MutantAnimals::Human, Parts::Arms, side);
        DetailedPartInfo& rhino = Record(mutant, MutantAnimals::Rhino, Parts::Arms, side);
        EXPECT_TRUE(RecordShown(rhino)) << "the new meshes show at full alpha at once";
        EXPECT_FLOAT_EQ(rhino.UpPartSkinned()->GetBlendShapeWeight(0), 0.0f);
        // GetParts lists the upper piece first and the lower one second, in the same order for
        // each animal, so index i pairs matching pieces. The converter sits on the old human piece
        // and points at the new one.
        for (size_t i = 0; i < 2; ++i) {
            auto* converter = human.GetParts()[i]->GetComponent<MeshBlendConverter>();
            ASSERT_NE(converter, nullptr);
            EXPECT_EQ(converter->To(), rhino.GetParts()[i]) << "up blends into up, down into down";
            EXPECT_FLOAT_EQ(converter->BlendTime(), mutant.transformationDuration);
        }
    }
    // Stops two frames short of the moment of hiding; the next StepSeconds adds three, ending one
    // frame past it. Together they pin the moment without depending on the exact frame.
    StepSeconds(hideAt - 2.0f / 60.0f);
    for (PartDirection side : {PartDirection::Left, PartDirection::Right})
        EXPECT_TRUE(RecordShown(Record(mutant, MutantAnimals::Human, Parts::Arms, side))) << "still shown";
    StepSeconds(3.0f / 60.0f);
    for (PartDirection side : {PartDirection::Left, PartDirection::Right}) {
        DetailedPartInfo& human = Record(mutant, MutantAnimals::Human, Parts::Arms, side);
        EXPECT_TRUE(Hidden(*human.UpPartSkinned()));
        EXPECT_TRUE(Hidden(*human.DownPartSkinned()));
        // The old mesh ends with its shape fully blended at 100, which shows that the blend ran to
        // its end before the mesh was hidden.
        EXPECT_FLOAT_EQ(human.UpPartSkinned()->GetBlendShapeWeight(0), 100.0f);
        EXPECT_TRUE(RecordShown(Record(mutant, MutantAnimals::Rhino, Parts::Arms, side)));
    }
}

TEST_F(MutantTest, AChangeWithoutEvolvingShowsAtOnceAndStartsNoBlend) {
    Mutant& mutant = LoadMutant();
    mutant.ChangePart(InjectionOption(Parts::Legs, MutantAnimals::Crab), false);
    for (PartDirection side : {PartDirection::Left, PartDirection::Right}) {
        DetailedPartInfo& crab = Record(mutant, MutantAnimals::Crab, Parts::Legs, side);
        EXPECT_TRUE(RecordShown(crab));
        // A converter on an old piece is the sign of a blend, so its absence shows that the evolve
        // flag alone decides whether one starts.
        for (GameObject* part : Record(mutant, MutantAnimals::Human, Parts::Legs, side).GetParts())
            EXPECT_EQ(part->GetComponent<MeshBlendConverter>(), nullptr);
    }
    // Waits as long as an evolve would need, plus three frames, so the check holds whether the old
    // legs go at once or after the delay.
    StepSeconds(mutant.transformationDuration + mutant.disableOldPartsAfter + 0.05f);
    EXPECT_FALSE(RecordShown(Record(mutant, MutantAnimals::Human, Parts::Legs, PartDirection::Left)));
}

TEST_F(MutantTest, CanFightWhileAnyPartHasNoCutPiece) {
    struct Piece {
        Parts part;
        PartDirection direction;
    };
    const Piece leftLeg{Parts::Legs, PartDirection::Left}, rightLeg{Parts::Legs, PartDirection::Right};
    const Piece leftArm{Parts::Arms, PartDirection::Left}, rightArm{Parts::Arms, PartDirection::Right};
    const Piece head{Parts::Head, PartDirection::None};
    // The rule is about whole parts, not about the number of pieces left. With the head, one arm
    // and one leg cut, two limbs remain but no part is whole, so the answer is false. With both
    // legs cut, three pieces remain as well, but the head and the arms are whole, so it is true.
    struct Case {
        const char* name;
        std::vector<Piece> cut;
        bool canFight;
    } cases[] = {
        {"whole", {}, true},
        {"both legs cut", {leftLeg, rightLeg}, true},
        {"only the head whole", {leftArm, leftLeg}, true},
        {"head, one arm and one leg cut", {head, leftArm, leftLeg}, false},
        {"every piece cut", {head, leftArm, rightArm, leftLeg, rightLeg}, false},
        {"one arm left", {head, leftArm, leftLeg, rightLeg}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads a new mutant, because cuts made for one case would otherwise still count
        // in the next.
        Mutant& mutant = LoadMutant();
        for (const Piece& p : c.cut) Bone(mutant, p.part, p.direction).Cut(true);
        EXPECT_EQ(mutant.CanFight(), c.canFight);
    }
}

TEST_F(MutantTest, WithOneArmCutAChangeOfArmsBlendsOnlyTheOtherOne) {
    Mutant& mutant = LoadMutant();
    BoneRigidInfo& left = Bone(mutant, Parts::Arms, PartDirection::Left);
    DetailedPartInfo& humanLeft = Record(mutant, MutantAnimals::Human, Parts::Arms, PartDirection::Left);
    // As an obstacle cuts it: the look first, then the bone record.
    humanLeft.EnableDisableParts(false, true, false, true);
    // The mark must be set before ChangePart, which leaves out pieces whose bone is cut. Without
    // it the left arm would blend like the right one.
    left.Cut(true);

    mutant.ChangePart(InjectionOption(Parts::Arms, MutantAnimals::Shark), true);
    DetailedPartInfo& sharkLeft = Record(mutant, MutantAnimals::Shark, Parts::Arms, PartDirection::Left);
    DetailedPartInfo& sharkRight = Record(mutant, MutantAnimals::Shark, Parts::Arms, PartDirection::Right);
    EXPECT_TRUE(RecordShown(sharkRight));
    EXPECT_TRUE(Hidden(*sharkLeft.UpPartSkinned()));
    EXPECT_TRUE(Hidden(*sharkLeft.DownPartSkinned()));
    // The slot changes to shark for both arms, but the cut side gets neither a blend nor a shown
    // shark mesh.
    for (GameObject* part : humanLeft.GetParts()) EXPECT_EQ(part->GetComponent<MeshBlendConverter>(), nullptr);
    for (GameObject* part : Record(mutant, MutantAnimals::Human, Parts::Arms, PartDirection::Right).GetParts())
        EXPECT_NE(part->GetComponent<MeshBlendConverter>(), nullptr);

    // Past the moment when replaced meshes are hidden, so the upper human piece on the cut side is
    // shown to be left out of that clean-up too.
    StepSeconds(mutant.transformationDuration + mutant.disableOldPartsAfter + 0.05f);
    EXPECT_TRUE(Shown(*humanLeft.UpPartSkinned())) << "the cut piece keeps the look it had when cut";
    EXPECT_TRUE(Hidden(*humanLeft.DownPartSkinned()));
    // The cut bone's record is the slot's animal now, also while it is cut.
    EXPECT_EQ(&mutant.GetDetailedPartInfo(left), &sharkLeft);
    // The two lookups are inverses for the slot's current animal: bone to record and record back
    // to the same bone. Addresses are compared, so an equal copy would not pass.
    EXPECT_EQ(&mutant.GetBoneRigidInfo(sharkLeft), &left);
}

TEST_F(MutantTest, AChangeToAnAnimalWithOnlyCutPiecesChangesNothing) {
    Mutant& mutant = LoadMutant();
    // The head has a single bone, so cutting it leaves no piece that could change. The slot must
    // then keep its old option, or the mutant would count as an eagle without showing anything of
    // one.
    for (BoneRigidInfo* bone : mutant.GetBoneRigidInfos(Parts::Head)) bone->Cut(true);
    mutant.ChangePart(InjectionOption(Parts::Head, MutantAnimals::Eagle), true);
    EXPECT_EQ(mutant.PartInfosList()[0].injectionOption, InjectionOption(Parts::Head, MutantAnimals::Human));
    EXPECT_TRUE(Hidden(*Record(mutant, MutantAnimals::Eagle, Parts::Head).UpPartSkinned()));
}

TEST_F(MutantTest, LookupsAnswerThePiecesOfAPartInAuthoredOrder) {
    Mutant& mutant = LoadMutant();
    auto arms = mutant.GetBoneRigidInfos(Parts::Arms);
    ASSERT_EQ(arms.size(), 2u);
    EXPECT_EQ(arms[0]->partDirection, PartDirection::Left);
    EXPECT_EQ(arms[1]->partDirection, PartDirection::Right);
    EXPECT_EQ(mutant.GetBoneRigidInfos(Parts::Head).size(), 1u);
    EXPECT_EQ(&mutant.GetDetailedPartInfo(*arms[1]),
              &Record(mutant, MutantAnimals::Human, Parts::Arms, PartDirection::Right));
    // 7 is the value of no slot's part, so the change is refused with an exception instead of
    // being dropped silently.
    EXPECT_THROW(mutant.ChangePart(InjectionOption(static_cast<Parts>(7), MutantAnimals::Rhino), false),
                 std::invalid_argument);
}

// The getter answers from the hips alone, true when they are not kinematic, while the setter
// writes to all the bodies. If one body is switched on its own, the getter can therefore disagree
// with the rest of the ragdoll.
TEST_F(MutantTest, RagdollActivenessIsReadFromTheFirstBodyAndWrittenToAll) {
    Mutant& mutant = LoadMutant();
    const auto& bodies = mutant.RagdollRigidBodies();
    for (RigidBody* b : bodies) EXPECT_EQ(b->DetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    // The second body goes kinematic and back first, to show that it has no say. Then the hips
    // alone turn the answer to false.
    bodies[1]->SetKinematic(true);
    EXPECT_TRUE(mutant.RagdollActiveness()) << "only the hips count";
    bodies[1]->SetKinematic(false);
    mutant.Hips()->SetKinematic(true);
    EXPECT_FALSE(mutant.RagdollActiveness());
    mutant.SetRagdollActiveness(true);
    EXPECT_TRUE(mutant.RagdollActiveness());
    mutant.SetRagdollActiveness(false);
    EXPECT_FALSE(mutant.RagdollActiveness());
    for (RigidBody* b : bodies) {
        EXPECT_TRUE(b->IsKinematic());
        // The detection mode follows the ragdoll: speculative while it is active, discrete once
        // the bodies are kinematic. Code that switches bodies by hand has to keep the two
        // together.
        EXPECT_EQ(b->DetectionMode(), CollisionDetectionMode::Discrete);
    }
}

TEST_F(MutantTest, KillVelocityStopsTheBodiesButLeavesThemSpinning) {
    Mutant& mutant = LoadMutant();
    // Lifted three units so that the bodies are clear of the floor, and stepped so that physics
    // takes up the new pose before the velocities are written.
    mutant.transform().SetPosition({0, 3, 0});
    Step(2);
    for (RigidBody* b : mutant.RagdollRigidBodies()) {
        b->SetVelocity({1, 2, 3});
        b->SetAngularVelocity({0, 4, 0});
    }
    // No step runs between setting the velocities and reading them back. Gravity would otherwise
    // add to the zeroed velocity and the exact comparison would fail.
    mutant.KillVelocity();
    for (RigidBody* b : mutant.RagdollRigidBodies()) {
        EXPECT_EQ(b->Velocity(), Vector3(0.0f));
        EXPECT_EQ(b->AngularVelocity(), Vector3(0, 4, 0));
    }
    // The expected centre is the mean of the bodies' centres weighted by mass: masses 1 and 3 at x
    // = 0 and x = 4 give 12 / 4 = 3, not the plain middle, 2.
    Vector3 sum(0.0f);
    float mass = 0.0f;
    for (RigidBody* b : mutant.RagdollRigidBodies()) {
        sum += b->WorldCenterOfMass() * b->Mass();
        mass += b->Mass();
    }
    Vector3 c = mutant.CenterOfMass();
    EXPECT_NEAR(glm::distance(c, sum / mass), 0.0f, 1e-5f);
}

TEST_F(MutantTest, ResetRotationsTurnsTheNodeAndTheHipsBackTheShortWay) {
    Mutant& mutant = LoadMutant();
    // Made kinematic first, so that the simulation does not turn the hips while the tween does.
    mutant.SetRagdollActiveness(false);
    // The hips return to the rotation they started with, which need not be the identity; the
    // mutant's own node does return to the identity.
    Quaternion hipsStart = mutant.Hips()->transform().LocalRotation();
    mutant.transform().SetLocalEulerAngles({0, 350, 0});
    mutant.Hips()->transform().SetLocalEulerAngles({20, 0, 0});
    // Called twice on purpose: a second reset during the first must still end at the same
    // rotations, not add to them or take its half-turned state as the goal.
    mutant.ResetRotations(0.5f);
    mutant.ResetRotations(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(mutant.transform()));
    StepSeconds(0.25f);
    float y = mutant.transform().LocalEulerAngles().y;
    // Halfway through, the angle lies between 350 and 360, or reads as just about 0 once it wraps.
    // Going the long way would show a value near 175.
    EXPECT_TRUE(y > 350.0f || y < 0.01f) << "the short way from 350 to 0 never passes 180: " << y;
    StepSeconds(0.3f);
    // The absolute value is needed because a quaternion and its negative are the same rotation, so
    // a dot product of 1 or -1 is a match.
    EXPECT_NEAR(glm::abs(glm::dot(mutant.transform().LocalRotation(), IdentityRotation())), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::abs(glm::dot(mutant.Hips()->transform().LocalRotation(), hipsStart)), 1.0f, 1e-4f);
}

TEST_F(MutantTest, PlayAnimSetsTheSpeedAndPlaysTheState) {
    Mutant& mutant = LoadMutant();
    // The player's mutant starts with its animator off, so it is switched on before a state is
    // played. The state must be current at once, without a step.
    mutant.BodyAnimator()->SetEnabled(true);
    mutant.PlayAnim("Stun", 1.5f);
    EXPECT_FLOAT_EQ(mutant.BodyAnimator()->speed, 1.5f);
    EXPECT_TRUE(mutant.BodyAnimator()->IsCurrentState(0, "Stun"));
}

} // namespace
} // namespace mutant_test
