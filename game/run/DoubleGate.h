#pragma once
// A gate with two sides, left (the first) and right (the second), each with its own option.
#include "game/run/Gate.h"

class DoubleGate : public Gate {
public:
    /// The single-gate dressing with `firstOption`, then the right side with `secondOption`.
    void SetInjectionOptions(InjectionOption firstOption, InjectionOption secondOption);
    using Gate::SetInjectionOptions;

    const GateOptions& SecondGateOptions() const { return secondGateOptions; }
    void SetSecondGateOptions(GateOptions options) { secondGateOptions = options; }

protected:
    GateOptions secondGateOptions;
};
