#pragma once
// An interface element of the run that asks for taps (the run's "TAP!"): it hides itself the moment
// the mutant is handed over to the arena, where taps no longer toss, so that nothing on screen asks
// for a tap that does nothing until the fight's own prompt shows.
#include "engine/core/Component.h"

class HidesAtHandOver : public engine::Component {
public:
    void Update() override;
};
