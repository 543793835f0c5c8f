#pragma once
// A file's bytes mapped read-only into memory: nothing is copied, and a page is read from the system's
// file cache only when it is touched. Meant for files that are replaced whole (written aside and
// renamed), like the decoded cache's: a file cut short in place while mapped faults when read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

class MappedFile {
public:
    /// The file mapped, or none when it is not a regular file or cannot be opened or mapped.
    static std::optional<MappedFile> Open(const std::filesystem::path& file);
    /// No bytes.
    MappedFile() = default;

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const std::uint8_t* Data() const { return _data; }
    std::size_t Size() const { return _size; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    void Unmap();

    const std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
};

} // namespace engine
