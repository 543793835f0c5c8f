// The enemy over its real template: random animals on the engine's seeded generator (never Human,
// never eagle arms), its start cuts one frame after its start, and ranges that reach past the two
// candidate parts.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/MutantTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "game/mutant/EnemyMutant.h"
#include "tests/game/mutant/MutantFixture.h"

using namespace engine;

namespace mutant_test {
namespace {

// An Outcome holds copies rather than references into an enemy, so one taken before a second
// LoadEnemies can still be compared afterwards.
class EnemyMutantTest : public MutantFixture {
protected:
    // `count` enemies side by side with `range`, built after seeding the generator with `seed`;
    // not yet started. Each draws its animals and cuts in turn.
    std::vector<EnemyMutant*> LoadEnemies(std::uint32_t seed, Vector2 range, int count) {
        // Filled by reference from inside the LoadScene callback, so the callback has to have run
        // before the return below.
        std::vector<EnemyMutant*> enemies;
        LoadScene([&] {
            GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(200, 1, 20), Vector3(0, -0.5f, 0));
            // Seeding sits directly before the first Instantiate. A random draw slipped in between
            // would shift the animals and cuts of all the enemies after it.
            Random::InitState(seed);
            for (int i = 0; i < count; ++i) {
                // Three units apart along x: the last of 32 enemies stands at x = 93, still over
                // the floor, which is 200 long.
                Vector3 at(3.0f * static_cast<float>(i), 0.02f, 0.0f);
                enemies.push_back(Instantiate<EnemyMutant>(content::EnemyMutantTemplate(), at, IdentityRotation()));
                // Has to be written before the first Step, because that step starts the enemy and
                // its cuts follow from this range.
                enemies.back()->startCutCountRange = range;
            }
        });
        return enemies;
    }
    EnemyMutant& LoadEnemy(std::uint32_t seed, Vector2 range) { return *LoadEnemies(seed, range, 1).front(); }

    struct Outcome {
        std::vector<InjectionOption> shown;
        std::vector<bool> cut;
        // The vectors compare element by element, so two outcomes match only with the same animals
        // in the same slots and the same bones cut in the same order.
        bool operator==(const Outcome&) const = default;
    };
    static Outcome OutcomeOf(EnemyMutant& enemy) {
        Outcome o;
        for (const auto& slot : enemy.PartInfosList()) o.shown.push_back(slot.injectionOption);
        for (const BoneRigidInfo& b : enemy.boneRigidInfos) o.cut.push_back(b.IsCut());
        return o;
    }
    // Counts body parts, not bones: with the head and both arms cut, three bones are cut and the
    // answer is 2. The checks inside are EXPECTs, so a half-cut part fails the test but the count
    // still goes on.
    static int CutParts(EnemyMutant& enemy) {
        int parts = 0;
        for (Parts p : {Parts::Head, Parts::Arms, Parts::Legs}) {
            int cut = 0;
            auto bones = enemy.GetBoneRigidInfos(p);
            for (BoneRigidInfo* b : bones) cut += b->IsCut();
            EXPECT_TRUE(cut == 0 || cut == static_cast<int>(bones.size())) << "a part is cut whole";
            if (p == Parts::Legs) {
                EXPECT_EQ(cut, 0) << "legs are never cut at the start";
            }
            parts += cut > 0;
        }
        return parts;
    }
};

TEST_F(EnemyMutantTest, TakesRandomAnimalsReproduciblyFromTheSeed) {
    const int count = 16;
    std::vector<EnemyMutant*> enemies = LoadEnemies(7, {0.0f, 1.9f}, count);
    // One step starts the enemies and the cuts come a frame later, so after three steps the
    // outcome is settled.
    Step(3);
    std::set<MutantAnimals> arms, heads, legs;
    std::vector<Outcome> outcomes;
    for (EnemyMutant* enemy : enemies) {
        Outcome o = OutcomeOf(*enemy);
        // An ASSERT, because the fixed indices below would read past the end of a shorter list.
        // The slot order is head, arms, legs.
        ASSERT_EQ(o.shown.size(), 3u);
        EXPECT_NE(o.shown[1].mutantAnimal(), MutantAnimals::Eagle) << "never eagle arms";
        for (const InjectionOption& option : o.shown) EXPECT_NE(option.mutantAnimal(), MutantAnimals::Human);
        heads.insert(o.shown[0].mutantAnimal());
        arms.insert(o.shown[1].mutantAnimal());
        legs.insert(o.shown[2].mutantAnimal());
        // Every record hidden but those of the slots' animals, the Human ones included.
        for (MutantAnimal* animal : enemy->MutantAnimalsList())
            for (DetailedPartInfo& r : animal->detailedPartInfos) {
                // An option is matched by part and animal together: an enemy with a rhino head
                // must still hide the rhino arms unless its arms slot is rhino too.
                bool slotAnimal = false;
                for (const InjectionOption& option : o.shown) slotAnimal = slotAnimal || option == r.injectionOption();
                if (!slotAnimal) {
                    EXPECT_TRUE(Hidden(*r.UpPartSkinned())) << r.upPart->Name();
                }
            }
        outcomes.push_back(o);
    }
    // These sizes depend on seed 7 and 16 enemies drawing every allowed animal at least once. A
    // change to the number or order of random draws can break them although the enemy still
    // behaves.
    EXPECT_EQ(arms.size(), 3u) << "rhino, shark and crab arms all turn up";
    EXPECT_EQ(heads.size(), 4u);
    EXPECT_EQ(legs.size(), 4u);

    std::vector<EnemyMutant*> again = LoadEnemies(7, {0.0f, 1.9f}, count);
    Step(3);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(OutcomeOf(*again[static_cast<size_t>(i)]) == outcomes[static_cast<size_t>(i)])
            << "the same seed gives the same animals and cuts, enemy " << i;
}

// No Step comes before the checks, so both states must hold from creation. An enemy has its
// animator and its ragdoll on together, unlike the player's mutant, whose animator starts off.
TEST_F(EnemyMutantTest, RunsItsAnimatorFromCreation) {
    EnemyMutant& enemy = LoadEnemy(5, {0.0f, 0.0f});
    EXPECT_TRUE(enemy.BodyAnimator()->Enabled());
    EXPECT_TRUE(enemy.RagdollActiveness());
}

TEST_F(EnemyMutantTest, StartCutsComeOneFrameAfterStartAndFollowTheRange) {
    struct Case {
        Vector2 range;
        int fewest, most;
    };
    // Only the head and the arms can be cut, so the expected counts stop at 2: {5, 5} gives
    // exactly 2, and {0, 5} gives anything from 0 to 2.
    const Case cases[] = {{{0, 0}, 0, 0}, {{1, 1}, 1, 1}, {{2, 2}, 2, 2}, {{0, 5}, 0, 2}, {{5, 5}, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range.x << ".." << c.range.y);
        std::vector<EnemyMutant*> enemies = LoadEnemies(3, c.range, 8);
        Step(1); // the start step
        for (EnemyMutant* enemy : enemies) EXPECT_EQ(CutParts(*enemy), 0) << "nothing is cut in the start step itself";
        Step(2);
        for (EnemyMutant* enemy : enemies) {
            int parts = CutParts(*enemy);
            EXPECT_GE(parts, c.fewest);
            EXPECT_LE(parts, c.most);
            for (BoneRigidInfo& b : enemy->boneRigidInfos) {
                if (!b.IsCut()) continue;
                // A cut hides the lower mesh of the record. A record that has no lower mesh loses
                // its upper one instead, while the bone's object stays active.
                DetailedPartInfo& shown = enemy->GetDetailedPartInfo(b);
                EXPECT_TRUE(b.bone->ActiveSelf());
                EXPECT_TRUE(shown.DownPartSkinned() ? Hidden(*shown.DownPartSkinned())
                                                    : Hidden(*shown.UpPartSkinned()));
            }
        }
    }
    // Checked once after the loop, so it covers all the cases, including the two that ask for up
    // to five parts.
    EXPECT_FALSE(log.Contains("startCutCountRange")) << "a range past the candidates is served quietly";
}

TEST_F(EnemyMutantTest, OneCutPartIsMostlyTheHead) {
    const int count = 32;
    // With {1, 1} each enemy loses exactly one part, the head or the arms, so an enemy with its
    // head on has lost its arms.
    std::vector<EnemyMutant*> enemies = LoadEnemies(11, {1, 1}, count);
    Step(3);
    int heads = 0;
    for (EnemyMutant* enemy : enemies) heads += enemy->GetBoneRigidInfos(Parts::Head).front()->IsCut();
    // Three chances in four.
    EXPECT_GT(heads, count / 2);
    EXPECT_LT(heads, count);
}

} // namespace
} // namespace mutant_test
