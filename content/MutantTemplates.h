#pragma once
// The two mutants built from the mutant model: the player's ("mutantPf", a ragdoll resting until the
// run throws it) and the arena's opponent ("enemyMutantPf", an EnemyMutant whose animator runs).
// Each carries its bone records, one MutantAnimal per animal (Human included) and its working values.
#include "engine/core/ObjectTemplate.h"

namespace content {

/// The player's mutant: a Mutant on the root object "Mutant".
engine::ObjectTemplate MutantTemplate();
/// The enemy: an EnemyMutant on the root object "EnemyMutant".
engine::ObjectTemplate EnemyMutantTemplate();

} // namespace content
