// The slicing file of a sprite sheet ("<sheet>.sprites.json"), over a picture of the shipped sheet's size.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzScratch::Engine();
    // Decoded once and kept, so that each run reads only the slicing file.
    static const std::shared_ptr<const engine::Image> picture = [] {
        engine::Image(1024, 256, std::vector<std::uint8_t>(1024 * 256 * 4, 128))
            .SavePng(fuzzing::FuzzScratch::Root() / "Sheet.png");
        return engine::Resources::LoadImage("Sheet");
    }();
    fuzzing::FuzzScratch::Write("Sheet.sprites.json", data, size);
    engine::LogCapture quiet;
    try {
        engine::Resources::LoadAllSprites("Sheet");
    } catch (const engine::DataError&) {}
    return 0;
}
