#pragma once
// The arena's opponent: a mutant whose animator runs from creation on, with a random animal on each
// body part (never eagle arms, never Human) and, one frame after its start, its head or arms perhaps
// already cut off. The random draws come from the engine's seeded generator.
#include "engine/core/Math.h"
#include "game/mutant/Mutant.h"

class EnemyMutant : public Mutant {
public:
    /// How many body parts (the head, the arms; never the legs) are cut at the start: a float drawn
    /// between x and y, both included, truncated, and at most the two candidates.
    engine::Vector2 startCutCountRange{0.0f, 0.0f};

    void Awake() override;

protected:
    void DisableAllPartsAndSetHuman() override;

private:
    static MutantAnimals GetRandomMutantAnimals();
    void MakeStartCuts();
};
