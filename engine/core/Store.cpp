/*
 * Keeps integers by key in memory and hands the whole set to a backend after a change. The static
 * Store calls go to the current engine's StoreState, which loads its map once at construction and
 * answers reads from it. The file backend takes a file as a whole or sets it aside, and saves by
 * renaming a finished temporary file over the old one. Load has to run before Save, because it
 * decides whether saving is blocked.
 */
#include "engine/core/Store.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include <utility>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonParser.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// Empty variables count as unset; with neither set, the file lands in the working directory.
fs::path FileStoreBackend::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "chimera" / "store.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "chimera" / "store.json";
    return fs::path("chimera-store.json");
}

// All or nothing: one bad field rejects the whole file, and the values read before it are dropped.
std::map<std::string, std::int32_t> FileStoreBackend::Load() {
    std::map<std::string, std::int32_t> values;
    std::error_code ec;
    if (!fs::exists(_file, ec)) return values;
    std::string problem;
    try {
        std::optional<nlohmann::json> parsed = JsonParser::ParseFile(_file);
        if (!parsed) throw std::runtime_error("cannot be opened");
        nlohmann::json& j = *parsed;
        if (!j.is_object()) throw std::runtime_error("is not a JSON object");
        if (j.size() > maxValues)
            throw std::runtime_error("holds " + std::to_string(j.size()) + " values, more than " +
                                     std::to_string(maxValues));
        for (auto& [key, value] : j.items()) {
            // A number written as 3.0 is parsed as a float and refused too.
            if (!value.is_number_integer()) throw std::runtime_error("field \"" + key + "\" is not an integer");
            // Compared in the value's own sign: 2^64 - 1 read as signed would be -1.
            bool fits = value.is_number_unsigned() ? std::in_range<std::int32_t>(value.get<std::uint64_t>())
                                                   : std::in_range<std::int32_t>(value.get<std::int64_t>());
            // 2147483647 passes; 2147483648 stops here instead of being narrowed to a wrong value
            // below.
            if (!fits) throw std::runtime_error("field \"" + key + "\" is outside the 32-bit range");
            values[key] = value.get<std::int32_t>();
        }
        return values;
    } catch (const DataError& e) {
        problem = (e.field.empty() ? "" : "field \"" + e.field + "\" ") + e.problem;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Set the unreadable file aside under a free name, so nothing is lost.
    fs::path aside;
    // Tries store.json.unreadable, then store.json.unreadable.1, .2 and so on, because a rename
    // onto an existing file would replace an earlier set-aside copy.
    for (int n = 0;; ++n) {
        aside = _file;
        aside += n == 0 ? ".unreadable" : ".unreadable." + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(_file, aside, ec);
    if (ec) {
        // Nothing resets this, so Save does nothing for the rest of this backend's life; values
        // still change in memory.
        _blocked = true;
        Log::Write("store: " + _file.string() + " is unreadable (" + problem + ") and could not be moved aside (" +
                   ec.message() + "); starting empty, changes will not be saved");
    } else {
        Log::Write("store: " + _file.string() + " is unreadable (" + problem + "); moved aside to " + aside.string() +
                   ", starting empty");
    }
    return {};
}

void FileStoreBackend::Save(const std::map<std::string, std::int32_t>& values) {
    if (_blocked) return;
    std::error_code ec;
    // The error is not checked here: if the folder could not be made, the fopen below fails and
    // logs it.
    fs::create_directories(_file.parent_path(), ec);
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    std::string text = j.dump(2) + "\n";
    // The temporary file sits beside the real one, so the rename stays within one folder.
    fs::path temp = _file;
    temp += ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        Log::Write("store: cannot write " + temp.string());
        return;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands left of && so that it runs even after an earlier failure; the fclose below
    // relies on this to release the file.
    ok = std::fflush(f) == 0 && ok;
    // Syncs what fflush handed to the system before the rename, so that a crash does not leave the
    // new name on unwritten data.
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        Log::Write("store: writing " + temp.string() + " failed; the saved values are unchanged");
        fs::remove(temp, ec);
        return;
    }
    fs::rename(temp, _file, ec);
    if (ec) Log::Write("store: cannot replace " + _file.string() + " (" + ec.message() + ")");
}

StoreState::StoreState(std::unique_ptr<StoreBackend> backend) : _backend(std::move(backend)) {
    _values = _backend->Load();
}

// Uses find rather than operator[], so reading an unknown key does not create it and HasKey stays
// false.
std::int32_t StoreState::GetInt(const std::string& key, std::int32_t fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void StoreState::SetInt(const std::string& key, std::int32_t value) { SetInts({{key, value}}); }

void StoreState::SetInts(const std::vector<std::pair<std::string, std::int32_t>>& values) {
    for (const auto& [key, value] : values) _values[key] = value;
    // Saved once after the last pair, so no file holds only some of them.
    _backend->Save(_values);
}

// The value is copied first because erase invalidates the iterator. Erasing before writing also
// keeps the value when both keys are the same. A value already under the new key is overwritten.
void StoreState::Move(const std::string& from, const std::string& to) {
    auto it = _values.find(from);
    if (it == _values.end()) return;
    const std::int32_t value = it->second;
    _values.erase(it);
    _values[to] = value;
    _backend->Save(_values);
}

std::int32_t Store::GetInt(const std::string& key, std::int32_t fallback) {
    return Engine::Current().store.GetInt(key, fallback);
}
void Store::SetInt(const std::string& key, std::int32_t value) { Engine::Current().store.SetInt(key, value); }
void Store::Move(const std::string& from, const std::string& to) { Engine::Current().store.Move(from, to); }
void Store::SetInts(const std::vector<std::pair<std::string, std::int32_t>>& values) {
    Engine::Current().store.SetInts(values);
}
bool Store::HasKey(const std::string& key) { return Engine::Current().store.HasKey(key); }

} // namespace engine
