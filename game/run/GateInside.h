#pragma once
// The inside trigger of one side of a gate: the player's mutant's own body entering it makes the gate
// react for that side. The pieces of its animal parts, and everything else, pass unseen.
#include "engine/core/Component.h"

class Gate;

class GateInside : public engine::Component {
public:
    /// True for the right side of a double gate.
    bool imSecond = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    Gate* _gate = nullptr;
};
