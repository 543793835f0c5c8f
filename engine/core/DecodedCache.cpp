#include "engine/core/DecodedCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/core/DataError.h"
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

struct SourceDigest {
    std::uint64_t size, hash;
};

// A source's size and ContentHash, read a piece at a time: a source is only hashed, so it needs no
// buffer of its own size.
std::optional<SourceDigest> DigestOf(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return std::nullopt;
    ContentHasher hasher;
    std::uint64_t size = 0;
    std::uint8_t chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0; size += n) hasher.Add(chunk, n);
    if (std::ferror(in.get())) return std::nullopt;
    return SourceDigest{size, hasher.Value()};
}

} // namespace

std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size) {
    ContentHasher hasher;
    hasher.Add(data, size);
    return hasher.Value();
}

// Four independent lanes of multiply-rotate rounds over 8-byte words: several bytes a cycle.
ContentHasher::ContentHasher() : _lanes{prime1 + prime2, prime2, 0, 0 - prime1} {}

void ContentHasher::Add(const std::uint8_t* data, std::size_t size) {
    _size += size;
    auto block = [this](const std::uint8_t* b) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, b + 8 * k, 8);
            _lanes[k] = RotateLeft(_lanes[k] + word * prime2, 31) * prime1;
        }
    };
    if (_pendingSize > 0) {
        std::size_t take = std::min(size, sizeof _pending - _pendingSize);
        std::memcpy(_pending + _pendingSize, data, take);
        _pendingSize += take;
        data += take;
        size -= take;
        if (_pendingSize < sizeof _pending) return;
        block(_pending);
        _pendingSize = 0;
    }
    for (; size >= 32; data += 32, size -= 32) block(data);
    if (size > 0) std::memcpy(_pending, data, size);
    _pendingSize = size;
}

std::uint64_t ContentHasher::Value() const {
    std::uint64_t h = _size * prime3;
    for (std::uint64_t lane : _lanes)
        h = RotateLeft(h ^ (RotateLeft(lane * prime2, 31) * prime1), 27) * prime1 + prime3;
    for (std::size_t i = 0; i < _pendingSize; ++i) h = RotateLeft(h ^ (_pending[i] * prime3), 11) * prime1;
    h ^= h >> 33;
    h *= prime2;
    h ^= h >> 29;
    h *= prime3;
    h ^= h >> 32;
    return h;
}

std::size_t CacheReader::Count(std::size_t size) {
    auto count = Get<std::uint64_t>();
    if (size && count > (_size - _at) / size) throw DataError(_file, "", "an array runs past the end");
    return static_cast<std::size_t>(count);
}

const std::uint8_t* CacheReader::Take(std::size_t size) {
    if (size > _size - _at) throw DataError(_file, "", "it ends early");
    const std::uint8_t* p = _data + _at;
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
    // A missing source is the loader's to report.
    std::optional<SourceDigest> digest = DigestOf(source);
    if (!digest) return std::nullopt;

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
    if (h.version != formatVersion || h.sourceSize != digest->size || h.sourceHash != digest->hash) {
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
