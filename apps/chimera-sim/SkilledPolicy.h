#pragma once
// A good player: looks ahead along the road at what the level places, knows the mutant's side and
// how long a toss takes, and taps to take the gates it wants, dodge the obstacles, take pickups when
// a piece is missing, and taps fast in the fight. It reads only what a player could see.
#include "apps/chimera-sim/TapPolicy.h"

class SkilledPolicy : public TapPolicy {
public:
    int Taps(double frameTime) override;

private:
    double _lastTap = -1.0;
};
