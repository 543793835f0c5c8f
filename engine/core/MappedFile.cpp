/*
 * Owns a read-only mapping of a whole file: Open creates it, moves hand it on and leave the source
 * empty, and the last holder unmaps it.
 */
#include "engine/core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace engine {

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<MappedFile> mapped;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        auto size = static_cast<std::size_t>(info.st_size);
        // mmap refuses a length of zero, so an empty file becomes a null pointer with size 0,
        // distinct from the nullopt of a failure.
        if (size == 0) {
            mapped = MappedFile(nullptr, 0);
        } else if (void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0); p != MAP_FAILED) {
            mapped = MappedFile(static_cast<const std::uint8_t*>(p), size);
        }
    }
    // The mapping outlives the descriptor.
    ::close(fd);
    return mapped;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // The old mapping is released before its address is overwritten.
        Unmap();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() {
    // Null means nothing is mapped: default-made, moved from or an empty file.
    if (_data) ::munmap(const_cast<std::uint8_t*>(_data), _size);
    _data = nullptr;
    _size = 0;
}

} // namespace engine
