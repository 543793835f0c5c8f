// The store file: whatever it holds, loading gives 32-bit values or sets the file aside; nothing throws.
#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh folder each time: an unreadable file is moved aside under the next free name.
    std::filesystem::remove_all(fuzzing::FuzzScratch::Root() / "store");
    auto file = fuzzing::FuzzScratch::Write("store/store.json", data, size);
    engine::LogCapture quiet;
    engine::FileStoreBackend(file).Load();
    return 0;
}
