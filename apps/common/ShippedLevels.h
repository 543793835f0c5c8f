#pragma once
// The number of levels a resources folder holds: maxLevel of its Game Info, read and checked as the
// game reads it, before any engine runs (so that a level asked for on the command line is refused
// before anything starts).
#include <cstdint>
#include <filesystem>

class ShippedLevels {
public:
    /// maxLevel of "Game Info.json" under `resources`; a DataError names the file and the field when
    /// it is missing, unreadable or out of range.
    static std::int32_t Count(const std::filesystem::path& resources);
};
