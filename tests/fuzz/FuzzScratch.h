#pragma once
// The scratch folder of one fuzzing process: each input is written where its loader reads files, so
// that the fuzzers go through the game's own loading path, file reading included. An engine over the
// folder (memory store) serves the loaders that reach the current engine.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/core/Engine.h"

namespace fuzzing {

class FuzzScratch {
public:
    /// The process's scratch folder (under /dev/shm where there is one), made on first use.
    static const std::filesystem::path& Root();
    /// Writes the input bytes to `relative` under the root and returns the file.
    static std::filesystem::path Write(const std::filesystem::path& relative, const std::uint8_t* data,
                                       std::size_t size);
    /// An engine whose resources folder is the root, made on first use.
    static engine::Engine& Engine();
};

} // namespace fuzzing
