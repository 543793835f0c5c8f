// The game data file "Game Info", read as the game reads it and as chimera-sim check reads it.
#include <cstdint>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/levels/GameInfo.h"
#include "game/levels/LevelCheck.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzScratch::Engine();
    fuzzing::FuzzScratch::Write("Game Info.json", data, size);
    engine::LogCapture quiet;
    try {
        engine::Resources::Load<GameInfo>("Game Info");
    } catch (const engine::DataError&) {}
    try {
        LevelCheck::CheckGameInfo(engine::Resources::LoadJson("Game Info"),
                                  engine::Resources::FileOf("Game Info", ".json").string());
    } catch (const engine::DataError&) {}
    return 0;
}
