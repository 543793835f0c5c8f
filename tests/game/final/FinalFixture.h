#pragma once
// The game scene of level 1 in exact frames (the run's fixture), with the arena's fighters at hand
// and a step that carries the player into the arena and on until both fighters have started.
#include "content/GameScene.h"
#include "engine/core/Store.h"
#include "game/final/Final.h"
#include "game/final/MutantFightHelper.h"
#include "game/flow/GameManager.h"
#include "game/mutant/Mutant.h"
#include "tests/game/run/RunFixture.h"

namespace final_test {

class FinalFixture : public run_test::RunFixture {
public:
    Final& Arena() const { return *Final::instance; }
    MutantFightHelper& Player() const { return *Body().GetComponent<MutantFightHelper>(); }
    MutantFightHelper& Enemy() const { return *Arena().EnemyMutant()->GetComponent<MutantFightHelper>(); }

    /// The player's mutant enters the arena; steps until both fighters fight. False when they never do.
    bool EnterAndFight() {
        Arena().TriggerFight();
        return StepUntil([&] { return TimeOf("fight") >= 0; }, 8.0f);
    }
    /// Both fighters started at once, without the walk-in (the mutants stay where they are).
    void StartBoth() {
        Player().SetTarget(Arena().EnemyMutant());
        Enemy().SetTarget(&Body());
        Player().CalculatePlayableAnims();
        Enemy().CalculatePlayableAnims();
    }
};

} // namespace final_test
