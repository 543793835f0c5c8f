// The slicing file of a sprite sheet ("<sheet>.sprites.json"), over a picture of the shipped sheet's size.
#include <chrono>
#include <cstdint>
#include <filesystem>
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
    auto file = fuzzing::FuzzScratch::Write("Sheet.sprites.json", data, size);
    // A new modification time each run: inputs of one length written within one clock tick would
    // otherwise look unchanged to the loader, which keeps the sprites it cut from the last one.
    static long runs = 0;
    std::error_code ignored;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type(std::chrono::seconds(++runs)), ignored);
    engine::LogCapture quiet;
    try {
        engine::Resources::LoadAllSprites("Sheet");
    } catch (const engine::DataError&) {}
    return 0;
}
