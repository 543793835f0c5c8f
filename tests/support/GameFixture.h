#pragma once
// The test engine of EngineFixture, with the game's process-wide state restored first, so that every
// test starts as a fresh run of the game.
#include "tests/support/EngineFixture.h"

namespace testing_support {

class GameFixture : public EngineFixture {
protected:
    GameFixture();
};

} // namespace testing_support
