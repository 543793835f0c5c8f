#pragma once
// The persistent store: 32-bit integers by key that survive restarts. On desktop a JSON file in the
// user's data folder, written atomically on every change; an unreadable file is set aside, never
// overwritten, and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Where the store's values live between runs.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    /// The saved values; an unreadable save is dealt with (logged, set aside) and reads as empty.
    virtual std::map<std::string, std::int32_t> Load() = 0;
    virtual void Save(const std::map<std::string, std::int32_t>& values) = 0;
};

/// A JSON file, written through a temporary file, flush and rename.
class FileStoreBackend : public StoreBackend {
public:
    /// The most values a store file holds: the game keeps its two level counters and, at most, a
    /// best and its set-aside copy for each of up to 1000 levels; every change rewrites them all, so
    /// a file of more is no save of this game and is set aside as unreadable.
    static constexpr std::size_t maxValues = 4096;
    explicit FileStoreBackend(std::filesystem::path file) : _file(std::move(file)) {}
    /// "$XDG_DATA_HOME/chimera/store.json", or "~/.local/share/chimera/store.json".
    static std::filesystem::path DefaultPath();
    std::map<std::string, std::int32_t> Load() override;
    void Save(const std::map<std::string, std::int32_t>& values) override;
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    bool _blocked = false; // the file could not be set aside: never write over it
};

/// Keeps nothing between runs (tests and tools).
class MemoryStoreBackend : public StoreBackend {
public:
    std::map<std::string, std::int32_t> Load() override { return saved; }
    void Save(const std::map<std::string, std::int32_t>& values) override {
        saved = values;
        ++saves;
    }
    std::map<std::string, std::int32_t> saved;
    int saves = 0;
};

/// The store of one engine.
class StoreState {
public:
    explicit StoreState(std::unique_ptr<StoreBackend> backend);
    std::int32_t GetInt(const std::string& key, std::int32_t fallback) const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetInts(const std::vector<std::pair<std::string, std::int32_t>>& values);
    void Move(const std::string& from, const std::string& to);
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    StoreBackend& Backend() { return *_backend; }

private:
    std::unique_ptr<StoreBackend> _backend;
    std::map<std::string, std::int32_t> _values;
};

/// Static view of the current engine's store.
class Store {
public:
    /// The value under `key`, or `fallback` when it was never written.
    static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
    /// Writes a value; it is saved at once.
    static void SetInt(const std::string& key, std::int32_t value);
    /// Writes several values in one save, so that they are kept together or not at all (later pairs win).
    static void SetInts(const std::vector<std::pair<std::string, std::int32_t>>& values);
    /// Moves the value under `from` to `to` in one save: it is kept, under its new key (nothing
    /// when `from` holds none).
    static void Move(const std::string& from, const std::string& to);
    static bool HasKey(const std::string& key);
};

} // namespace engine
