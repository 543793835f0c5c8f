// A level data file ("Levels/1"), read as the game reads it (FileUtils) and as chimera-sim check reads
// it (LevelCheck). The one failure allowed is the DataError that names the file.
#include <cstdint>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/levels/LevelCheck.h"
#include "game/runtime/utils/FileUtils.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzScratch::Engine();
    fuzzing::FuzzScratch::Write("Levels/1.json", data, size);
    engine::LogCapture quiet;
    try {
        VornTemplate::Utils::FileUtils::GetLevelInfo(1);
    } catch (const engine::DataError&) {}
    try {
        LevelCheck::CheckLevel(engine::Resources::LoadJson("Levels/1"),
                               engine::Resources::FileOf("Levels/1", ".json").string());
    } catch (const engine::DataError&) {}
    return 0;
}
