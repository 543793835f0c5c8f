#include "engine/core/DecodedCache.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/DataError.h"
#include "engine/core/FileContents.h"
#include "engine/core/Log.h"

#ifndef CHIMERA_DECODED_CACHE_DIR
#define CHIMERA_DECODED_CACHE_DIR ""
#endif
#ifndef CHIMERA_DEFAULT_ASSETS
#define CHIMERA_DEFAULT_ASSETS "assets"
#endif

namespace engine {

namespace {

// Raise when a payload's layout changes: older files then read as stale instead of as garbage.
constexpr std::uint32_t formatVersion = 1;
constexpr char magic[4] = {'C', 'H', 'D', 'C'};

struct Header {
    char magic[4];
    std::uint32_t version;
    DecodedCache::Kind kind;
    std::uint32_t unused;
    std::uint64_t sourceSize;
    std::uint64_t sourceHash;
    std::uint64_t payloadSize;
    std::uint64_t payloadHash;
};

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;

std::uint64_t RotateLeft(std::uint64_t x, int by) { return (x << by) | (x >> (64 - by)); }

struct Folders {
    std::filesystem::path assets, cache;
};

Folders& TheFolders() {
    static Folders folders = [] {
        Folders f{std::filesystem::absolute(CHIMERA_DEFAULT_ASSETS).lexically_normal(), CHIMERA_DECODED_CACHE_DIR};
        if (const char* env = std::getenv("CHIMERA_DECODED_CACHE")) f.cache = env;
        return f;
    }();
    return folders;
}

} // namespace

std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size) {
    // Four independent lanes of multiply-rotate rounds over 8-byte words: several bytes a cycle.
    std::uint64_t lanes[4] = {prime1 + prime2, prime2, 0, 0 - prime1};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, data + i + 8 * k, 8);
            lanes[k] = RotateLeft(lanes[k] + word * prime2, 31) * prime1;
        }
    std::uint64_t h = static_cast<std::uint64_t>(size) * prime3;
    for (std::uint64_t lane : lanes) h = RotateLeft(h ^ (RotateLeft(lane * prime2, 31) * prime1), 27) * prime1 + prime3;
    for (; i < size; ++i) h = RotateLeft(h ^ (data[i] * prime3), 11) * prime1;
    h ^= h >> 33;
    h *= prime2;
    h ^= h >> 29;
    h *= prime3;
    h ^= h >> 32;
    return h;
}

std::size_t CacheReader::Count(std::size_t size) {
    auto count = Get<std::uint64_t>();
    if (size && count > (_bytes.Size() - _at) / size) throw DataError(_file, "", "an array runs past the end");
    return static_cast<std::size_t>(count);
}

const std::uint8_t* CacheReader::Take(std::size_t size) {
    if (size > _bytes.Size() - _at) throw DataError(_file, "", "it ends early");
    const std::uint8_t* p = _bytes.Data() + _at;
    _at += size;
    return p;
}

const std::filesystem::path& DecodedCache::Root() { return TheFolders().cache; }
const std::filesystem::path& DecodedCache::AssetsRoot() { return TheFolders().assets; }

void DecodedCache::SetFolders(std::filesystem::path assets, std::filesystem::path cache) {
    TheFolders() = {std::filesystem::absolute(assets).lexically_normal(), std::move(cache)};
}

std::filesystem::path DecodedCache::FileOf(const std::filesystem::path& source) {
    if (Root().empty()) return {};
    std::error_code ec;
    std::filesystem::path relative =
        std::filesystem::absolute(source, ec).lexically_normal().lexically_relative(AssetsRoot());
    if (ec || relative.empty() || *relative.begin() == "..") return {};
    return Root() / (relative.string() + ".decoded");
}

std::optional<CacheReader> DecodedCache::Open(const std::filesystem::path& source, Kind kind) {
    std::filesystem::path file = FileOf(source);
    if (file.empty()) return std::nullopt;
    // Mapped, not read: the payload is copied once, into what it decodes to. Cache files are only
    // ever replaced whole.
    std::optional<MappedFile> bytes = MappedFile::Open(file);
    if (!bytes) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> sourceBytes = ReadFileBytes(source);
    // A missing source is the loader's to report.
    if (!sourceBytes) return std::nullopt;

    Header h{};
    if (bytes->Size() < sizeof h) {
        Damaged(file.string(), source, "it is shorter than its header");
        return std::nullopt;
    }
    std::memcpy(&h, bytes->Data(), sizeof h);
    if (std::memcmp(h.magic, magic, sizeof magic) != 0 || h.kind != kind) {
        Damaged(file.string(), source, "it is not a decoded cache file of this kind");
        return std::nullopt;
    }
    if (h.version != formatVersion || h.sourceSize != sourceBytes->size() ||
        h.sourceHash != ContentHash(sourceBytes->data(), sourceBytes->size())) {
        Log::Write("decoded cache: " + file.string() + " was made from another version of " + source.string() +
                   " or by another build; decoding the source");
        return std::nullopt;
    }
    if (h.payloadSize != bytes->Size() - sizeof h ||
        h.payloadHash != ContentHash(bytes->Data() + sizeof h, bytes->Size() - sizeof h)) {
        Damaged(file.string(), source, "its contents do not match their hash");
        return std::nullopt;
    }
    return CacheReader(std::move(*bytes), sizeof h, file.string());
}

void DecodedCache::Damaged(const std::string& cacheFile, const std::filesystem::path& source, const std::string& why) {
    Log::Write("decoded cache: " + cacheFile + " is damaged (" + why + "); decoding " + source.string());
}

bool DecodedCache::Write(const std::filesystem::path& cacheFile, const std::vector<std::uint8_t>& sourceBytes,
                         Kind kind, const CacheWriter& payload) {
    const std::vector<std::uint8_t>& p = payload.Bytes();
    Header h{};
    std::memcpy(h.magic, magic, sizeof magic);
    h.version = formatVersion;
    h.kind = kind;
    h.sourceSize = sourceBytes.size();
    h.sourceHash = ContentHash(sourceBytes.data(), sourceBytes.size());
    h.payloadSize = p.size();
    h.payloadHash = ContentHash(p.data(), p.size());
    std::error_code ec;
    std::filesystem::create_directories(cacheFile.parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    std::filesystem::path partial = cacheFile;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
        if (!out) {
            Log::Write("decoded cache: cannot write " + partial.string());
            return false;
        }
    }
    std::filesystem::rename(partial, cacheFile, ec);
    if (ec) Log::Write("decoded cache: cannot write " + cacheFile.string() + " (" + ec.message() + ")");
    return !ec;
}

} // namespace engine
