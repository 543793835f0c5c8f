/*
 * Maps a mutant status to its fixed text.
 */
#include "game/runtime/ShuffleState.h"

const char* ShuffleState::StatusName(MutantStatus status) {
    switch (status) {
    case MutantStatus::InAir:
        return "InAir";
    case MutantStatus::LeftThrower:
        return "LeftThrower";
    case MutantStatus::RightThrower:
        return "RightThrower";
    case MutantStatus::Injecting:
        return "Injecting";
    case MutantStatus::ToFinal:
        return "ToFinal";
    }
    // Reached only by a number cast to the enum outside its five values, such as 7.
    return "?";
}
