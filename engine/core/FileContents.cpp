#include "engine/core/FileContents.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

template <typename Buffer> std::optional<Buffer> Read(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return std::nullopt;
    Buffer bytes;
    // The size is a hint: the file may change between the look and the read, so read to its end.
    auto size = std::filesystem::file_size(file, ec);
    bytes.resize(ec ? 0 : static_cast<std::size_t>(size));
    std::size_t length = std::fread(bytes.data(), 1, bytes.size(), in.get());
    bytes.resize(length);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    if (std::ferror(in.get())) return std::nullopt;
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
    return Read<std::vector<std::uint8_t>>(file);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) { return Read<std::string>(file); }

} // namespace engine
