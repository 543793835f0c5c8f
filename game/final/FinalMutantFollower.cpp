/*
 * Copies the position alone, leaving the node's rotation untouched as the hips tumble.
 */
#include "game/final/FinalMutantFollower.h"

#include "engine/core/Transform.h"

void FinalMutantFollower::FixedUpdate() {
    if (enemyMutantHips) transform().SetPosition(enemyMutantHips->Position());
}
