/*
 * Resets the game's statics once the EngineFixture base is constructed.
 */
#include "tests/support/GameFixture.h"

#include "game/flow/GameStatics.h"

namespace testing_support {

GameFixture::GameFixture() { GameStatics::Reset(); }

} // namespace testing_support
