// Cutting and healing on the shipped mutant: which piece an obstacle cuts through each path, the cut
// state shared by every animal's records, the heal order and the look a healed piece comes back
// with, the loose copy's place and life, and the flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/HazardTemplates.h"
#include "content/MutantTemplates.h"
#include "content/Pools.h"
#include "content/Screens.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "game/hazards/CollisionSender.h"
#include "game/hazards/HealPickup.h"
#include "game/hazards/Obstacle.h"
#include "game/hazards/SwingingObstacle.h"
#include "game/mutant/EnemyMutant.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantAnimal.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/run/Shuffler.h"
#include "game/runtime/CollisionMsgReceiver.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/Poolable.h"
#include "game/runtime/Pooler.h"
#include "game/runtime/PoolerHandler.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

// The pieces in the order of the mutant's bone records' names as a test writes them.
struct Piece {
    // Part and side together pick one bone record, since a lookup compares both. The head has no
    // side, so its constant must carry `None` to match.
    Parts part;
    PartDirection side;
};
constexpr Piece kHead{Parts::Head, PartDirection::None};
constexpr Piece kLeftArm{Parts::Arms, PartDirection::Left};
constexpr Piece kRightArm{Parts::Arms, PartDirection::Right};
constexpr Piece kLeftLeg{Parts::Legs, PartDirection::Left};
constexpr Piece kRightLeg{Parts::Legs, PartDirection::Right};

// The loose copies the mutant's pieces are thrown off as.
bool IsLoosePiece(const GameObject& go) {
    // The suffix " Piece" is six characters long. The length test must come first, because
    // `n.size() - 6` is unsigned and would wrap for a shorter name. "Head Piece" has 10
    // characters, so the comparison starts at index 4.
    const std::string& n = go.Name();
    return n.size() > 6 && n.compare(n.size() - 6, 6, " Piece") == 0;
}

// Shared scene and helpers for the cutting tests. A test calls `Build` before anything else,
// because the pointers below stay null until then. Most tests then call the trigger handlers or
// `CutPart` directly instead of waiting for physics, so the order of contacts is exactly the one
// written.
class CutAndHealTest : public testing_support::GameFixture {
protected:
    void Build(bool enemy = false) {
        LoadScene([&, enemy] {
            const content::EffectPools pools = content::BuildEffectPools();
            GameObject* cam = GameObject::Create("Main Camera");
            cam->transform().SetPosition({0.0f, 2.0f, -5.0f});
            cam->AddComponent<Camera>();
            GameObject* canvas = GameObject::Create("Canvas");
            // The player's mutant rides the run's rig, where pickups find it; the run itself stays still.
            GameObject* rig = GameObject::Create("Rig");
            rig->AddComponent<Shuffler>()->SetEnabled(false);
            GameObject* go =
                Instantiate(enemy ? content::EnemyMutantTemplate() : content::MutantTemplate(),
                            Vector3(0.0f, 1.0f, 0.0f), Quaternion(1, 0, 0, 0), enemy ? nullptr : &rig->transform());
            mutant = go->GetComponent<Mutant>();
            // The obstacle stands two units to the mutant's side with a small trigger, so the
            // contacts a test sees are the ones it passes in by hand.
            GameObject* o = GameObject::Create("Obstacle");
            o->transform().SetPosition({2.0f, 1.0f, 0.0f});
            o->AddComponent<BoxCollider>(Vector3(0.2f))->SetTrigger(true);
            obstacle = o->AddComponent<Obstacle>();
            // Only the player's mutant gets a flash image. An enemy's helper is wired with null,
            // which is why `flash` is read below only in the other branch.
            content::HazardTemplates::WireCutHelper(*mutant->MutantCutHelper(), pools,
                                                    enemy ? nullptr : content::BuildCutHealFlash(&canvas->transform()));
        });
        helper = mutant->MutantCutHelper();
        ASSERT_NE(helper, nullptr);
        if (enemy) {
            static_cast<EnemyMutant*>(mutant)->startCutCountRange = {0.0f, 0.0f}; // whole, to compare
        } else {
            flash = helper->cutHealImage;
            ASSERT_NE(flash, nullptr);
        }
        // The ragdoll rests where it stands, so places read the same every frame.
        mutant->SetRagdollActiveness(false);
        // One frame lets the components' start code run before a test touches them.
        Step(1);
    }

    // Returns the mutant's own record, not a copy, so calling `Cut` on the result changes the live
    // mutant. A piece without a record throws, which fails the test at once instead of handing
    // back a wrong one.
    BoneRigidInfo& Bone(Piece p) {
        for (BoneRigidInfo& b : mutant->boneRigidInfos)
            if (b.part == p.part && b.partDirection == p.side) return b;
        throw std::logic_error("no such piece");
    }
    // The record's first collider stands for the whole piece. `at` throws if the record has none.
    Collider& ColliderOf(Piece p) { return *Bone(p).colliders.at(0); }
    // The order here fixes what the expected vectors mean: index 0 is the head, 1 and 2 the left
    // and right arm, 3 and 4 the left and right leg.
    std::vector<bool> CutFlags() {
        std::vector<bool> out;
        for (Piece p : {kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg}) out.push_back(Bone(p).IsCut());
        return out;
    }
    // Looks only at the scene's root objects. A copy already marked for destruction may still be
    // listed there, so it is left out of the count.
    int LooseCopies() {
        int n = 0;
        for (Transform* root : engine->scene->Roots())
            if (IsLoosePiece(root->gameObject()) && !root->gameObject().IsDestroyPending()) ++n;
        return n;
    }
    // Reads the opacity of the record's first material: 1 is fully shown, 0 is hidden.
    float Alpha(const DetailedPartInfo& record) { return record.UpPartSkinned()->Materials().at(0)->GetColor().a; }

    Mutant* mutant = nullptr;
    MutantCutHelper* helper = nullptr;
    Obstacle* obstacle = nullptr;
    UIImage* flash = nullptr;
};

// Contacts through the obstacle's own trigger: the first piece touched is cut, nothing after it.
struct ContactCase {
    const char* name;
    // Fed to the obstacle in this order. The same piece may appear twice, as if two contacts came
    // from it.
    std::vector<Piece> touches;
    std::vector<bool> cut; // head, left arm, right arm, left leg, right leg
};
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactRuleTest : public CutAndHealTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactRuleTest, CutsTheFirstPieceTouchedAndNoSecond) {
    Build();
    // All the contacts go to one obstacle, so what it remembers from the first touch decides what
    // the later ones do.
    for (Piece p : GetParam().touches) obstacle->OnTriggerEnter(ColliderOf(p));
    EXPECT_EQ(CutFlags(), GetParam().cut);
    EXPECT_TRUE(obstacle->Collided());
}

// In LegThenBothArms the right leg is touched first, so only index 4 turns true and both arms stay
// whole. HeadTwice shows that a repeated contact changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Touches, ContactRuleTest,
    ::testing::Values(ContactCase{"ArmThenHead", {kLeftArm, kHead}, {false, true, false, false, false}},
                      ContactCase{
                          "LegThenBothArms", {kRightLeg, kLeftArm, kRightArm}, {false, false, false, false, true}},
                      ContactCase{"HeadTwice", {kHead, kHead}, {true, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutAndHealTest, ACutPieceOrABodyColliderLeavesTheObstacleArmed) {
    Build();
    // Marks the record as cut without going through the helper, so no loose copy is thrown. The
    // count of 0 below therefore speaks only for the obstacle's contacts.
    Bone(kLeftArm).Cut(true);
    obstacle->OnTriggerEnter(ColliderOf(kLeftArm));
    // The hips collider belongs to the body and not to a piece that can be cut, so it must not use
    // up the obstacle's single cut.
    obstacle->OnTriggerEnter(*mutant->Hips()->gameObject().GetComponent<Collider>());
    EXPECT_FALSE(obstacle->Collided());
    EXPECT_EQ(LooseCopies(), 0);
    // The proof that the obstacle was still armed: a whole piece touched after the two ignored
    // contacts is cut.
    obstacle->OnTriggerEnter(ColliderOf(kRightArm));
    EXPECT_TRUE(Bone(kRightArm).IsCut());
    EXPECT_TRUE(obstacle->Collided());
}

TEST_F(CutAndHealTest, TheEnemyIsNeverCutByTheContactRule) {
    Build(true);
    obstacle->OnTriggerEnter(ColliderOf(kRightLeg));
    EXPECT_FALSE(Bone(kRightLeg).IsCut());
    EXPECT_FALSE(obstacle->Collided());
}

// The swinging obstacle's relay: every new contact of a mutant asks for a cut, past the one-cut rule
// and the enemy test; the contact rule on the same obstacle still cuts only once.
struct RelayCase {
    const char* name;
    bool enemy;
    bool throughRelay;
    // Same order as `CutFlags`. The contacts are always the left arm and then the head, so only
    // indices 0 and 1 can turn true.
    std::vector<bool> cut;
};
void PrintTo(const RelayCase& c, std::ostream* os) { *os << c.name; }

class RelayTest : public CutAndHealTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTest, RelayCutsEveryNewContact) {
    const RelayCase& c = GetParam();
    Build(c.enemy);
    CollisionMsgReceiver* receiver = nullptr;
    SwingingObstacle* swing = nullptr;
    {
        GameObject* axe = GameObject::Create("Axe");
        axe->AddComponent<BoxCollider>(Vector3(0.2f))->SetTrigger(true);
        receiver = axe->AddComponent<CollisionMsgReceiver>();
        swing = axe->AddComponent<SwingingObstacle>();
        // The swing's settings are filled in before the step below runs its start.
        swing->swingEase = EaseSelection(Ease::Linear);
        swing->toZRotDuration = 1.0f;
    }
    Step(1); // its start adds the listener
    // Exactly one listener is expected. A second one would handle each relayed contact twice.
    ASSERT_EQ(receiver->onTriggerEnter.size(), 1u);
    for (Piece p : {kLeftArm, kHead}) {
        // The two ways in are kept apart: the receiver passes the contact to its listeners, while
        // the direct call goes through the obstacle's own contact rule.
        if (c.throughRelay) receiver->OnTriggerEnter(ColliderOf(p));
        else swing->OnTriggerEnter(ColliderOf(p));
    }
    EXPECT_EQ(CutFlags(), c.cut);
}

// With the same two contacts, the relay gives arm and head for the player and the enemy alike. The
// obstacle's own trigger gives the arm alone for the player and nothing for the enemy.
INSTANTIATE_TEST_SUITE_P(
    Paths, RelayTest,
    ::testing::Values(RelayCase{"RelayCutsTwice", false, true, {true, true, false, false, false}},
                      RelayCase{"RelayCutsTheEnemy", true, true, {true, true, false, false, false}},
                      RelayCase{"OwnTriggerCutsOnce", false, false, {false, true, false, false, false}},
                      RelayCase{"OwnTriggerSparesTheEnemy", true, false, {false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutAndHealTest, ASenderPassesContactsToTheObstacleAboveIt) {
    Build();
    GameObject* child = GameObject::Create("Teeth", &obstacle->transform());
    child->AddComponent<SphereCollider>(0.2f)->SetTrigger(true);
    auto* sender = child->AddComponent<CollisionSender>();
    // Checked before any contact is sent: the sender must have found the obstacle on its parent
    // object.
    ASSERT_EQ(sender->GetObstacle(), obstacle);
    sender->OnTriggerEnter(ColliderOf(kLeftLeg));
    // The second contact is refused although it comes through the sender, because the one-cut
    // state lives in the obstacle and not in the sender.
    sender->OnTriggerEnter(ColliderOf(kRightLeg));
    EXPECT_EQ(CutFlags(), (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(CutAndHealTest, ACutPieceCountsAsCutForEveryAnimal) {
    Build();
    obstacle->OnTriggerEnter(ColliderOf(kLeftArm));
    for (MutantAnimal* animal : mutant->MutantAnimalsList()) {
        // With `true` the list leaves out cut pieces. One cut, made once, must shorten the arms
        // list of each animal to the right arm.
        std::vector<DetailedPartInfo*> arms = animal->GetParts(Parts::Arms, true);
        ASSERT_EQ(arms.size(), 1u) << EnumName(animal->myMutantAnimal);
        EXPECT_EQ(arms[0]->partDirection, PartDirection::Right);
    }
    // A later injection of the arms shows only the arm that is left.
    mutant->ChangePart(InjectionOption(Parts::Arms, MutantAnimals::Rhino), false);
    // Looked up after the change, so this is the record now in the slot. No frame is stepped in
    // between: the remaining arm must be opaque at once.
    EXPECT_EQ(Alpha(mutant->GetDetailedPartInfo(Bone(kRightArm))), 1.0f);
    EXPECT_TRUE(Bone(kLeftArm).IsCut());
}

// Heals: legs first, then the first cut piece in the bone records' order.
struct HealCase {
    const char* name;
    std::vector<Piece> cut;
    std::vector<bool> afterOneHeal;
};
void PrintTo(const HealCase& c, std::ostream* os) { *os << c.name; }

class HealOrderTest : public CutAndHealTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealOrderTest, HealsLegsFirst) {
    Build();
    // Cutting through the helper goes round the obstacle's one-cut rule, so a case can start with
    // several pieces missing. `CutPart` reports whether it cut, and a refused cut would make the
    // rest of the case meaningless.
    for (Piece p : GetParam().cut)
        ASSERT_TRUE(helper->CutPart(ColliderOf(p).transform().Position(), ColliderOf(p).gameObject()));
    EXPECT_TRUE(helper->Heal());
    EXPECT_EQ(CutFlags(), GetParam().afterOneHeal);
}

// The order of cutting does not matter. In FirstLegOfTheList the right leg is cut first, yet the
// left one heals and index 4 stays true. In HeadWhenNoLeg the arm is cut first, yet the head
// heals.
INSTANTIATE_TEST_SUITE_P(
    Order, HealOrderTest,
    ::testing::Values(HealCase{"LegBeforeHead", {kHead, kLeftLeg}, {true, false, false, false, false}},
                      HealCase{"FirstLegOfTheList", {kRightLeg, kLeftLeg}, {false, false, false, false, true}},
                      HealCase{"HeadWhenNoLeg", {kRightArm, kHead}, {false, false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutAndHealTest, AHealedPieceShowsTheSlotsAnimalOfThatMoment) {
    Build();
    ASSERT_TRUE(helper->CutPart(ColliderOf(kLeftArm).transform().Position(), ColliderOf(kLeftArm).gameObject()));
    // Taken before the slot changes, because the same lookup returns another record afterwards.
    // Both are needed to check that the new arm shows and the old one stays hidden.
    DetailedPartInfo& humanArm = mutant->GetDetailedPartInfo(Bone(kLeftArm));
    mutant->ChangePart(InjectionOption(Parts::Arms, MutantAnimals::Shark), false);
    ASSERT_TRUE(helper->Heal());
    DetailedPartInfo& sharkArm = mutant->GetDetailedPartInfo(Bone(kLeftArm));
    ASSERT_EQ(sharkArm.injectionOption().mutantAnimal(), MutantAnimals::Shark);
    // The healed piece fades in over time, so the opacity is read a little after the fade has
    // ended.
    StepSeconds(DetailedPartInfo::FadeInDuration + 0.05f);
    EXPECT_EQ(Alpha(sharkArm), 1.0f);
    EXPECT_EQ(Alpha(humanArm), 0.0f);
    EXPECT_FALSE(Bone(kLeftArm).IsCut());
    EXPECT_FALSE(Bone(kLeftArm).bone->ActiveSelf());
    EXPECT_FALSE(helper->Heal()); // nothing left to heal
}

TEST_F(CutAndHealTest, TheLooseCopyFliesFromItsPlaceAndGoesAfterItsDelay) {
    Build();
    // Set before the cut and short enough to bracket: the copy must still exist after 0.95 s and
    // be gone after 1.05 s.
    helper->destroyCutPartAfter = 1.0f;
    Vector3 hit(0.3f, 2.0f, 0.1f);
    ASSERT_TRUE(helper->CutPart(hit, ColliderOf(kHead).gameObject()));
    GameObject* copy = nullptr;
    for (Transform* root : engine->scene->Roots())
        if (IsLoosePiece(root->gameObject())) copy = &root->gameObject();
    ASSERT_NE(copy, nullptr);
    // A head's copy appears above the hit.
    EXPECT_NEAR(copy->transform().Position().y, hit.y + helper->headCutYOffset, 1e-4f);
    // Position is read before any frame is stepped, so neither the throw nor gravity has moved the
    // copy yet.
    EXPECT_NEAR(copy->transform().Position().x, hit.x, 1e-4f);
    StepSeconds(0.95f);
    EXPECT_EQ(LooseCopies(), 1);
    StepSeconds(0.1f);
    EXPECT_EQ(LooseCopies(), 0);
}

TEST_F(CutAndHealTest, AnArmsCopyAppearsAtTheCentreOfItsMesh) {
    Build();
    DetailedPartInfo& arm = mutant->GetDetailedPartInfo(Bone(kRightArm));
    // Measured before the cut, while the arm is still in place on the mutant.
    Vector3 centre = arm.UpPartSkinned()->GetBounds().center;
    // The hit point (5, 5, 5) is far from the arm, so a copy placed by the hit, as a head's is,
    // would fail the distance check.
    ASSERT_TRUE(helper->CutPart(Vector3(5.0f), ColliderOf(kRightArm).gameObject()));
    bool found = false;
    for (Transform* root : engine->scene->Roots())
        if (IsLoosePiece(root->gameObject())) {
            EXPECT_NEAR(glm::length(root->Position() - centre), 0.0f, 1e-4f);
            found = true;
        }
    EXPECT_TRUE(found);
}

// The flash: white at 0 opacity, in over imageColorDuration, held twice timeBeforeImageFade, out.
TEST_F(CutAndHealTest, TheFlashFadesInHoldsAndFadesOutAndANewOneStartsFromTransparent) {
    Build();
    helper->imageColorEase = EaseSelection(Ease::Linear);
    // `true` asks for the heal flash, which is green, and `false` for the cut flash, which is red.
    // The colour checks on `g` and `r` tell them apart.
    helper->DoImage(true);
    StepSeconds(0.3f, 0.05f);
    EXPECT_NEAR(flash->color.g, 1.0f, 1e-4f);
    EXPECT_NEAR(flash->color.a, helper->imageToA, 1e-4f);
    helper->DoImage(false); // a cut during the green flash
    // Read with no frame in between: the new flash resets the colour immediately and takes over
    // nothing from the green one.
    EXPECT_EQ(flash->color, Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Five frames of 0.05 s take the new flash to 0.25 s, past its fade-in. Four more reach 0.45
    // s, still inside the hold, and the last five reach 0.7 s, when it must be transparent.
    Step(5, 0.05f);
    EXPECT_NEAR(flash->color.a, helper->imageToA, 1e-4f);
    EXPECT_NEAR(flash->color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(flash->color.g, 0.0f, 1e-4f);
    Step(4, 0.05f); // held for 2 x 0.1 s
    EXPECT_NEAR(flash->color.a, helper->imageToA, 1e-4f);
    Step(5, 0.05f);
    EXPECT_NEAR(flash->color.a, 0.0f, 1e-4f);
}

} // namespace

namespace {

// A heal pickup: used up only when it heals, with its effect where it stood.
class HealPickupTest : public CutAndHealTest {
protected:
    // Made as a level makes it, from a template: the settings stand before its creation step.
    HealPickup* MakePickup(const std::string& pool = content::healPickedUpVFXPoolerName) {
        ObjectTemplate pickupPf("healthPickupPf", [pool](Transform* parent) {
            GameObject* go = GameObject::Create("HealPickup", parent);
            go->AddComponent<SphereCollider>(0.25f)->SetTrigger(true);
            go->AddComponent<HealPickup>()->pickedUpVFXPoolerName = pool;
            return go;
        });
        return Instantiate(pickupPf, Vector3(-2.0f, 1.0f, 0.0f), Quaternion(1, 0, 0, 0))->GetComponent<HealPickup>();
    }
    int Taken(const char* pool) {
        int n = 0;
        // The empty check comes before the call because a pool entry may no longer point to an
        // object. Each entry that is handed out adds 1.
        for (auto& p : PoolerHandler::ReturnPooler(pool)->pooledObjects) n += p.Get() && p->imTaken();
        return n;
    }
};

TEST_F(HealPickupTest, WithNothingCutItStaysAndShowsNothing) {
    Build();
    HealPickup* pickup = MakePickup();
    pickup->OnTriggerEnter(ColliderOf(kHead));
    EXPECT_TRUE(pickup->gameObject().ActiveSelf());
    EXPECT_EQ(Taken(content::healPickedUpVFXPoolerName), 0);
    // No flash was started either, since its opacity is still the 0 it had after `Build`.
    EXPECT_EQ(flash->color.a, 0.0f);
}

TEST_F(HealPickupTest, ItHealsIsUsedUpAndPlaysItsEffectWhereItStood) {
    Build();
    ASSERT_TRUE(helper->CutPart(Vector3(0.0f), ColliderOf(kHead).gameObject()));
    HealPickup* pickup = MakePickup();
    // The leg that touches the pickup is whole. Touching with one piece heals another, because the
    // helper's heal order chooses what comes back.
    pickup->OnTriggerEnter(ColliderOf(kLeftLeg));
    EXPECT_FALSE(Bone(kHead).IsCut());
    EXPECT_FALSE(pickup->gameObject().ActiveSelf());
    EXPECT_EQ(Taken(content::healPickedUpVFXPoolerName), 1);
    // One heal takes an object from two pools: the pickup's own effect and the healed part's
    // effect.
    EXPECT_EQ(Taken(content::partHealVFXPoolerName), 1);
}

TEST_F(HealPickupTest, APickupWhosePoolTheSceneLacksIsRefusedWhenMade) {
    Build();
    // Clears what `Build` logged, so the checks below can be met only by the pickup's creation.
    log.Clear();
    MakePickup("NoSuchPooler");
    EXPECT_TRUE(log.Contains("HealPickup.pickedUpVFXPoolerName")) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_TRUE(log.Contains("NoSuchPooler"));
}

TEST_F(CutAndHealTest, AnObstacleNoTriggerReachesIsRefusedWhenMade) {
    Build();
    log.Clear();
    // The child's trigger has no CollisionSender to pass its contacts up.
    Instantiate(ObjectTemplate("sawPf", [](Transform* parent) {
        GameObject* saw = GameObject::Create("Saw", parent);
        // The trigger sits on the child while the obstacle is added to the parent, so a contact on
        // the blade has no way to reach it.
        GameObject::Create("Blade", &saw->transform())->AddComponent<SphereCollider>(0.3f)->SetTrigger(true);
        saw->AddComponent<Obstacle>();
        return saw;
    }));
    EXPECT_TRUE(log.Contains("Saw: Saw: Obstacle.trigger:")) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(CutAndHealTest, TheTraceNamesEachCutAndHeal) {
    Build();
    std::vector<std::string> lines;
    // Each line arrives as a view, so it is copied into a string that can outlive the call.
    // `lines` is captured by reference and must exist until `Uninstall`.
    GameTrace::Install([&](std::string_view line) { lines.emplace_back(line); });
    obstacle->kind = ObstacleChoice::Flail;
    obstacle->OnTriggerEnter(ColliderOf(kRightArm));
    ASSERT_TRUE(helper->Heal());
    GameTrace::Uninstall();
    ASSERT_EQ(lines.size(), 4u);
    // Drops everything up to and including the first space, so the checks do not depend on the
    // word that starts each trace line. The cut line ends with the obstacle's kind, set above.
    EXPECT_EQ(lines[0].substr(lines[0].find(' ') + 1), "cut Arms Right Flail");
    EXPECT_EQ(lines[1].substr(lines[1].find(' ') + 1), "sound cut");
    EXPECT_EQ(lines[2].substr(lines[2].find(' ') + 1), "heal Arms Right");
    EXPECT_EQ(lines[3].substr(lines[3].find(' ') + 1), "sound heal");
}

} // namespace

namespace {

// Through the physics: a mutant dropped onto a blade's volume loses the piece that meets it first.
TEST_F(CutAndHealTest, AFallingMutantLosesTheFirstPieceThatEntersTheVolume) {
    Build();
    GameObject* saw = GameObject::Create("Saw");
    Vector3 feet = mutant->transform().Position();
    // The volume lies below the mutant's starting position and is wide and flat, so the fall has
    // to pass through it even if the body drifts sideways.
    saw->transform().SetPosition(feet - Vector3(0.0f, 0.6f, 0.0f));
    saw->AddComponent<BoxCollider>(Vector3(3.0f, 0.3f, 3.0f))->SetTrigger(true);
    auto* blade = saw->AddComponent<Obstacle>();
    // `Build` switched the ragdoll off. Turning it on lets the mutant fall, and 1.5 s in steps of
    // 0.02 s gives it 75 frames to do so.
    mutant->SetRagdollActiveness(true);
    StepSeconds(1.5f, 0.02f);
    EXPECT_TRUE(blade->Collided());
    std::vector<bool> cut = CutFlags();
    // Many pieces can enter the volume during the fall, but exactly one may be lost. Either leg is
    // accepted, since which one arrives first is left to the physics.
    EXPECT_EQ(std::count(cut.begin(), cut.end(), true), 1);
    EXPECT_TRUE(cut[3] || cut[4]) << "the legs come first";
}

} // namespace
