#pragma once
// A gate with two sides, left (the first) and right (the second), each with its own option, picture,
// syringes and inside trigger; the side met first decides and the other is then ignored.
#include "game/run/Gate.h"

class DoubleGate : public Gate {
public:
    /// The single-gate dressing with `firstOption`, then the right side with `secondOption`.
    void SetInjectionOptions(InjectionOption firstOption, InjectionOption secondOption);
    using Gate::SetInjectionOptions;

    const GateOptions& SecondGateOptions() const { return secondGateOptions; }
    void SetSecondGateOptions(GateOptions options) { secondGateOptions = options; }

    /// The syringes of each side, set on the template.
    std::vector<Syringe*> leftSyringes;
    std::vector<Syringe*> rightSyringes;

    const std::vector<Syringe*>& GetSyringes(bool second = false) const override;
    InjectionOption GetInjectedOption(bool second = false) const override;
    engine::SpriteRenderer* GetGateSprite(bool second = false) const override;

protected:
    void SetSyringes() override;
    GateOptions secondGateOptions;
};
