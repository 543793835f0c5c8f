#include "tests/fuzz/FuzzScratch.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzzing {

namespace fs = std::filesystem;

const fs::path& FuzzScratch::Root() {
    static const fs::path root = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("chimera-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    // Left behind by a crash, the folder shows what was being read; after a clean run it goes
    // (registered once the folder's name exists, so it runs while the name still does).
    static const bool cleanup = std::atexit([] { fs::remove_all(root); }) == 0;
    (void)cleanup;
    return root;
}

fs::path FuzzScratch::Write(const fs::path& relative, const std::uint8_t* data, std::size_t size) {
    fs::path file = Root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

engine::Engine& FuzzScratch::Engine() {
    static const std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineOptions options;
        options.store = std::make_unique<engine::MemoryStoreBackend>();
        options.resourcesRoot = Root();
        return std::make_unique<engine::Engine>(std::move(options));
    }();
    return *engine;
}

} // namespace fuzzing
