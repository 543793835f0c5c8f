#include "game/run/DoubleGate.h"

void DoubleGate::SetInjectionOptions(InjectionOption firstOption, InjectionOption secondOption) {
    Gate::SetInjectionOptions(firstOption);
    secondGateOptions.injectionOption = secondOption;
    SetSprite(secondGateOptions, secondOption);
}
