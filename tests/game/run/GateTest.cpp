// Gates in the game scene, met by calling them as their inside triggers do, or by the rig running
// through them: the syringes' two moments, the double gate's first side, a refused gate's shake, and
// the fade after an injection.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/path/PathFollower.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/mutant/Mutant.h"
#include "game/run/DoubleGate.h"
#include "game/run/Gate.h"
#include "game/run/Syringe.h"
#include "tests/game/run/RunFixture.h"

using namespace engine;
using Status = Shuffler::MutantStatus;

namespace {

// Places a gate from the spawner's templates 40 units down the road, gives it its options, and
// checks what follows a meeting against the trace, the run's status and the materials' colours.
// The fixture holds the rig at the start, so most tests call CollidedWithPlayer themselves and
// then step time forward; the last one lets the rig drive instead. The options must be set before
// the first Step, because the gate's start step reads them.
class GateTest : public run_test::RunFixture {
protected:
    // Dressed as the placement does, before its start step tints the syringes.
    template <class G> G& Make(const ObjectTemplate& t) {
        // The gate component sits on a child of the template's root, so tests that need the whole
        // gate go through its parent.
        GameObject* root = Instantiate(t, Vector3(0.0f, 0.0f, 40.0f), IdentityRotation());
        return *root->GetComponentInChildren<G>();
    }
    Gate& Single(InjectionOption option) {
        Gate& g = Make<Gate>(GameManager::instance->levelObjectsSpawner->gatePf);
        g.SetInjectionOptions(option);
        Step();
        return g;
    }
    DoubleGate& Double(InjectionOption first, InjectionOption second) {
        DoubleGate& g = Make<DoubleGate>(GameManager::instance->levelObjectsSpawner->doubleGatePf);
        g.SetInjectionOptions(first, second);
        Step();
        return g;
    }
};

// A moment is seen only at a frame boundary, so it may show up to one 1/60 s frame late; the tiny
// extra absorbs rounding.
constexpr double slack = 1.0 / 60.0 + 1e-6;

TEST_F(GateTest, TheLastSyringeChangesThePartHalfwayAndLetsTheRunGoOnAtTheEnd) {
    Gate& gate = Single({Parts::Legs, MutantAnimals::Crab});
    const std::vector<Syringe*>& syringes = gate.GetSyringes();
    ASSERT_GE(syringes.size(), 1u);
    const double d = syringes.back()->injectDuration;
    // Taken before the call, so every moment below is measured from the meeting itself.
    const double met = Now();
    gate.CollidedWithPlayer();
    EXPECT_EQ(Run().mutantStatus, Status::Injecting);
    double splash = -1.0;
    ASSERT_TRUE(StepUntil([&] {
        // StepUntil evaluates this before each step, so the splash is sampled every frame and only
        // its first sighting is kept.
        if (splash < 0 && syringes.back()->splashVFX->IsPlaying()) splash = Now();
        return Run().mutantStatus == Status::LeftThrower;
    }));
    const double resumed = Now();
    struct Moment {
        const char* what;
        double seen, expected;
    } moments[] = {
        {"splash", splash, 0.375 * d},
        {"part changes", TimeOf("transform Legs Human Crab"), d / 2},
        // Continue at D; the status comes back with the speed, slowDownDuration later.
        {"run goes on", resumed, d + Run().slowDownDuration},
    };
    // Each moment must fall between its due time and one frame later. With an injectDuration of
    // 0.8 s, the splash is due at 0.3 s and the part change at 0.4 s. A moment never seen stays at
    // -1 and fails the lower bound.
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        EXPECT_GE(m.seen - met, m.expected - 1e-6);
        EXPECT_LT(m.seen - met, m.expected + slack);
    }
    // The injected line is written at the meeting, not when the syringes finish.
    EXPECT_NEAR(TimeOf("gate Legs:Crab injected"), met, 0.001);
}

TEST_F(GateTest, ADoubleGateServesTheSideMetFirstAndIgnoresTheOther) {
    DoubleGate& gate = Double({Parts::Arms, MutantAnimals::Shark}, {Parts::Head, MutantAnimals::Eagle});
    // False stands for the first option's side. Both sides are met with no frame between them, so
    // the gate has to close itself within the first call.
    gate.CollidedWithPlayer(false);
    gate.CollidedWithPlayer(true);
    ASSERT_TRUE(StepUntil([&] { return Run().mutantStatus == Status::LeftThrower; }));
    std::vector<std::string> gates;
    // Other trace lines are dropped, but a refusal or a second injection would still show up here
    // and break the exact comparison.
    for (const std::string& e : Events())
        if (e.rfind("gate ", 0) == 0 || e.rfind("transform ", 0) == 0) gates.push_back(e);
    EXPECT_EQ(gates, (std::vector<std::string>{"gate Arms:Shark injected", "transform Arms Human Shark"}));
    // Each side's syringes carry its own animal's colour.
    EXPECT_NE(gate.leftSyringes.front()->liqMesh->Materials()[0]->GetColor(),
              gate.rightSyringes.front()->liqMesh->Materials()[0]->GetColor());
}

TEST_F(GateTest, ARefusedGateShakesInPlaceStaysOpaqueAndNeverReactsAgain) {
    Gate& gate = Single({Parts::Arms, MutantAnimals::Human}); // the arms already are human
    // The shake moves the parent, so the position is watched there and not on the gate component.
    Transform& root = *gate.transform().Parent();
    const Vector3 start = root.Position();
    const float alpha = gate.GetGateSprite()->GetColor().a;
    gate.CollidedWithPlayer();
    // Both lines are already there before any frame is stepped, and the run keeps its status.
    EXPECT_EQ(Events(), (std::vector<std::string>{"gate Arms:Human refused", "sound refuse"}));
    EXPECT_EQ(Run().mutantStatus, Status::LeftThrower);
    Step(2);
    EXPECT_NE(root.Position(), start) << "it shakes";
    // The duration is turned into whole frames plus one to get past the end: 0.5 s would give 31
    // frames.
    Step(static_cast<int>(gate.alreadyInjectedShakeDuration * 60.0f) + 1);
    EXPECT_EQ(root.Position(), start) << "and ends where it began";
    // Half a second more, so that a fade wrongly started by the refusal would have time to show in
    // the alpha.
    Step(30);
    EXPECT_FLOAT_EQ(gate.GetGateSprite()->GetColor().a, alpha);
    gate.CollidedWithPlayer();
    // Still the two lines of the first meeting: the second one adds neither a refusal nor a sound.
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(GateTest, AnInjectedGateFadesAfterItsLastSyringe) {
    Gate& gate = Single({Parts::Head, MutantAnimals::Rhino});
    Renderer* frame = nullptr;
    for (Renderer* r : gate.transform().Parent()->gameObject().GetComponentsInChildren<Renderer>())
        if (r->gameObject().Name() == "Frame") frame = r;
    // Guards the dereferences below if no renderer is named "Frame".
    ASSERT_NE(frame, nullptr);
    const float alpha = frame->Materials()[0]->GetColor().a;
    gate.CollidedWithPlayer();
    const float d = gate.GetSyringes().back()->injectDuration;
    // Stops 0.05 s before the fade is due, which is the last syringe's duration plus
    // waitBeforeTransparent after the meeting.
    StepSeconds(d + gate.waitBeforeTransparent - 0.05f);
    EXPECT_FLOAT_EQ(frame->Materials()[0]->GetColor().a, alpha);
    StepSeconds(0.05f + gate.transparentDuration + 0.05f);
    // The frame stays partly visible while the sprite vanishes: an alpha of 1 with a fadeDivider
    // of 4 would end at 0.25.
    EXPECT_NEAR(frame->Materials()[0]->GetColor().a, alpha / gate.fadeDivider, 1e-4f);
    EXPECT_NEAR(gate.GetGateSprite()->GetColor().a, 0.0f, 1e-4f);
}

TEST_F(GateTest, AGateWithoutSyringesIsASetUpErrorNamingItsSetting) {
    GameObject* root = GameObject::Create("Bare Gate");
    GameObject::Create("GateLogic", &root->transform())->AddComponent<Gate>();
    GameObject* doubleRoot = GameObject::Create("Bare Double Gate");
    GameObject::Create("DoubleGateLogic", &doubleRoot->transform())->AddComponent<DoubleGate>();
    // The missing syringes are reported during this step, so the log is read only afterwards.
    Step();
    EXPECT_TRUE(log.Contains("GateLogic")) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("Gate._syringes"));
    EXPECT_TRUE(log.Contains("DoubleGate.leftSyringes/rightSyringes"));
}

TEST_F(GateTest, TheRigRunningThroughTheFirstGateOfLevelOneInjectsIt) {
    // Level 1's first gate stands in the right lane: one tap over, then on down the road.
    Run().GetComponent<PathFollower>()->SetEnabled(true);
    TapNow();
    // TimeOf gives -1 until the line is written, so zero or more means it has happened. The limits
    // allow 4 s to reach the gate and 2 s more for the part to change.
    ASSERT_TRUE(StepUntil([&] { return TimeOf("gate Arms:Rhino injected") >= 0; }, 4.0f));
    ASSERT_TRUE(StepUntil([&] { return TimeOf("transform Arms Human Rhino") >= 0; }, 2.0f));
}

} // namespace
