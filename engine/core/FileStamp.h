#pragma once
// What a file looks like on disk without reading it (its identity, size and modification time), so a
// cache of what was made from the file can tell when the file has changed. One stat call.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    /// Modification time, nanoseconds since the epoch (as fine as the file system keeps it).
    std::int64_t modified = 0;

    /// The stamp of a regular file now; empty when it is missing or not a regular file.
    static std::optional<FileStamp> Of(const std::filesystem::path& file);

    bool operator==(const FileStamp&) const = default;
};

} // namespace engine
