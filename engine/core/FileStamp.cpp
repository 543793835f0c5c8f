/*
 * Turns one stat call into a comparable stamp, following a symbolic link to the file it names.
 */
#include "engine/core/FileStamp.h"

#include <sys/stat.h>

namespace engine {

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& file) {
    struct stat s {};
    if (::stat(file.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(s.st_dev);
    stamp.inode = static_cast<std::uint64_t>(s.st_ino);
    stamp.size = static_cast<std::uint64_t>(s.st_size);
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005.
    stamp.modified = static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec;
    return stamp;
}

} // namespace engine
