#include "apps/chimera-sim/PlayerBody.h"

// The scene carries no mutant yet: every run ends with the plain body, whole.
PlayerBody PlayerBody::Read() { return PlayerBody{}; }
