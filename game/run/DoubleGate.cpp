/*
 * Gives a gate a right-hand side: the left one stays in the base's first options, the right one
 * has its own, and the `second` flag picks between them for the shared collision flow.
 */
#include "game/run/DoubleGate.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"

void DoubleGate::SetInjectionOptions(InjectionOption firstOption, InjectionOption secondOption) {
    Gate::SetInjectionOptions(firstOption);
    secondGateOptions.injectionOption = secondOption;
    SetSprite(secondGateOptions, secondOption);
}

// Runs from Gate::Start in place of the base tinting, so both options must be stored by then. The
// lists come from the template, not from the search in Gate::Awake.
void DoubleGate::SetSyringes() {
    if (leftSyringes.empty() || rightSyringes.empty())
        throw engine::DataError(gameObject().Name(), "DoubleGate.leftSyringes/rightSyringes",
                                "each side needs at least one syringe");
    ChangeSyringeLiqColor(firstGateOptions.injectionOption, leftSyringes);
    ChangeSyringeLiqColor(secondGateOptions.injectionOption, rightSyringes);
}

const std::vector<Syringe*>& DoubleGate::GetSyringes(bool second) const {
    return second ? rightSyringes : leftSyringes;
}

InjectionOption DoubleGate::GetInjectedOption(bool second) const {
    return second ? secondGateOptions.injectionOption : firstGateOptions.injectionOption;
}

engine::SpriteRenderer* DoubleGate::GetGateSprite(bool second) const {
    return second ? secondGateOptions.animalSprite : firstGateOptions.animalSprite;
}
