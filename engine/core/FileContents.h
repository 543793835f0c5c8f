#pragma once
// A whole file's bytes in one read. Reading through stream iterators costs a call a byte, which the
// browser build pays many times over (each call crosses its exception wrappers), so the loaders of
// models, pictures, fonts and data read through this.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The bytes of `file`; empty when it is missing, not a regular file or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);
/// The same as text.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

} // namespace engine
