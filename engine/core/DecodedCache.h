#pragma once
// Decoded copies of the shipped pictures and models, made at build time beside the build (the
// decoded-cache tool), so that a process reads them instead of decoding PNG and glTF again. The PNG and
// glTF files stay what artists edit: a cache file holds the size and the content hash of the source it
// was made from, and a hash of its own contents, and is used only when both still match. A stale or
// damaged cache file is never used: the loader says so in the log and decodes the source. Cache files
// are made and read on the same machine (native byte order, one format version).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/MappedFile.h"

namespace engine {

/// A 64-bit hash of bytes, to tell one file's contents from another's (not against an adversary).
std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size);

/// ContentHash of bytes given piece by piece, so that a file is hashed as it is read.
class ContentHasher {
public:
    ContentHasher();
    void Add(const std::uint8_t* data, std::size_t size);
    /// ContentHash of all the bytes added so far, in their order.
    std::uint64_t Value() const;

private:
    // Whole 32-byte blocks go into the lanes; the bytes of a block not yet whole wait here.
    std::uint64_t _lanes[4];
    std::uint8_t _pending[32];
    std::size_t _pendingSize = 0;
    std::uint64_t _size = 0;
};

/// The payload of a cache file in the making: plain values, arrays of them and strings, in order.
class CacheWriter {
public:
    template <class T> void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        _bytes.insert(_bytes.end(), p, p + sizeof(T));
    }
    template <class T> void PutArray(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put<std::uint64_t>(values.size());
        const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
        _bytes.insert(_bytes.end(), p, p + values.size() * sizeof(T));
    }
    void PutString(const std::string& text) { PutArray(std::vector<char>(text.begin(), text.end())); }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

/// Reads a payload back in the order it was written; a read past its end throws DataError on the file.
class CacheReader {
public:
    /// Reads from `start` of a mapped cache file, or of bytes in memory.
    CacheReader(MappedFile bytes, std::size_t start, std::string file)
        : _mapped(std::move(bytes)), _data(_mapped.Data()), _size(_mapped.Size()), _at(start), _file(std::move(file)) {}
    CacheReader(std::vector<std::uint8_t> bytes, std::size_t start, std::string file)
        : _owned(std::move(bytes)), _data(_owned.data()), _size(_owned.size()), _at(start), _file(std::move(file)) {}
    // A moved mapping or vector keeps its bytes where they were, so the view stays good.
    CacheReader(CacheReader&&) = default;

    template <class T> T Get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, Take(sizeof(T)), sizeof(T));
        return value;
    }
    template <class T> std::vector<T> GetArray() {
        static_assert(std::is_trivially_copyable_v<T>);
        auto count = Count(sizeof(T));
        std::vector<T> values(count);
        if (count) std::memcpy(values.data(), Take(count * sizeof(T)), count * sizeof(T));
        return values;
    }
    std::string GetString() {
        auto count = Count(1);
        const auto* p = reinterpret_cast<const char*>(Take(count));
        return std::string(p, p + count);
    }
    /// The count of an array of `size`-byte items, checked against what is left.
    std::size_t Count(std::size_t size);
    /// Whether every byte was read.
    bool AtEnd() const { return _at == _size; }
    const std::string& File() const { return _file; }

private:
    const std::uint8_t* Take(std::size_t size);
    MappedFile _mapped;
    std::vector<std::uint8_t> _owned;
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at;
    std::string _file;
};

class DecodedCache {
public:
    /// What a cache file holds.
    enum class Kind : std::uint32_t { Image = 1, Model = 2 };

    /// The folder that mirrors the assets folder with the cache files; empty: no cache (the browser
    /// build, or a build without one). $CHIMERA_DECODED_CACHE, else the one the build made.
    static const std::filesystem::path& Root();
    /// The assets folder the cache mirrors: the one the build was made from.
    static const std::filesystem::path& AssetsRoot();
    /// Points the cache at another pair of folders (tests); an empty `cache` turns it off.
    static void SetFolders(std::filesystem::path assets, std::filesystem::path cache);

    /// The cache file of a source file under the assets folder; empty for any other file.
    static std::filesystem::path FileOf(const std::filesystem::path& source);
    /// What `parse` reads from the cache of `source` when there is one made from these very bytes and it
    /// is whole. A missing cache reads as empty without a word; a stale or damaged one (`parse` throwing
    /// or leaving bytes unread included) as empty with a log line.
    template <class T, class Parse>
    static std::optional<T> Read(const std::filesystem::path& source, Kind kind, Parse parse) {
        std::optional<CacheReader> reader = Open(source, kind);
        if (!reader) return std::nullopt;
        try {
            T value = parse(*reader);
            if (reader->AtEnd()) return value;
            Damaged(reader->File(), source, "bytes are left after its contents");
        } catch (const std::exception& e) {
            Damaged(reader->File(), source, e.what());
        }
        return std::nullopt;
    }
    /// Writes the cache file of `source` (its bytes `sourceBytes`) holding `payload`; false and a log
    /// line when it cannot be written.
    static bool Write(const std::filesystem::path& cacheFile, const std::vector<std::uint8_t>& sourceBytes, Kind kind,
                      const CacheWriter& payload);

private:
    static std::optional<CacheReader> Open(const std::filesystem::path& source, Kind kind);
    static void Damaged(const std::string& cacheFile, const std::filesystem::path& source, const std::string& why);
};

} // namespace engine
