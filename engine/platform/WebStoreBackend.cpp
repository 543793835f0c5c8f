/*
 * Keeps integers in the page's local storage as decimal text, one entry a key, through small
 * JavaScript functions that pass UTF-8 strings to and from C++. Load parses the prefixed entries
 * strictly and moves unreadable ones out of the way. It also remembers what it read in `_saved`,
 * which Save compares against so that it writes only changes. Load must come first: it finds out
 * whether storage can be used and which keys Save has to leave alone.
 */
#include "engine/platform/WebStoreBackend.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// Text handed from the page to C++ lives on the heap; these take it back.
std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

// clang-format off
// Whether the page may read local storage at all; a full one (or one of no room) refuses writes only.
EM_JS(int, chimera_storage_available, (), {
    try { return typeof localStorage.length === "number" ? 1 : 0; }
    catch (e) { return 0; }
});
// The keys come back without the prefix, joined by line breaks, so a key that itself holds a line
// break is left out: it would read as two.
EM_JS(char*, chimera_storage_keys, (const char* prefix), {
    var p = UTF8ToString(prefix), keys = [];
    for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k !== null && k.indexOf(p) === 0 && k.indexOf("\n") < 0) keys.push(k.substring(p.length));
    }
    var s = keys.join("\n"), n = lengthBytesUTF8(s) + 1, out = _malloc(n);
    stringToUTF8(s, out, n);
    return out;
});
EM_JS(char*, chimera_storage_get, (const char* key), {
    var v = localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1, out = _malloc(n);
    stringToUTF8(v, out, n);
    return out;
});
EM_JS(int, chimera_storage_set, (const char* key, const char* value), {
    try { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; }
    catch (e) { return 0; }
});
EM_JS(void, chimera_storage_remove, (const char* key), { localStorage.removeItem(UTF8ToString(key)); });
// The player is told on the page, where the page shows it.
EM_JS(void, chimera_storage_notice, (const char* text), {
    if (Module.storageNotice) Module.storageNotice(UTF8ToString(text));
});
// clang-format on

bool Has(const std::string& key) {
    // A stored empty text still comes back as a buffer holding its terminator, so only a missing
    // key gives null. Take would make the two look alike.
    char* value = chimera_storage_get(key.c_str());
    std::free(value);
    return value != nullptr;
}

} // namespace

namespace engine {

std::map<std::string, std::int32_t> WebStoreBackend::Load() {
    std::map<std::string, std::int32_t> values;
    if (!chimera_storage_available()) {
        _unavailable = true;
        Log::Write("store: the page's local storage is unavailable; values last until the page closes");
        TellOnce("The browser keeps no progress for this page (a private window?): it lasts until the page closes.");
        return values;
    }
    // The whole list is taken before the loop, because moving entries aside changes what local
    // storage holds and how it numbers its keys.
    std::istringstream keys(Take(chimera_storage_keys(kPrefix)));
    for (std::string key; std::getline(keys, key);) {
        if (key.empty()) continue;
        std::string entry = kPrefix + key;
        std::string text = Take(chimera_storage_get(entry.c_str()));
        std::int64_t v = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        std::string problem;
        // Parsing in 64 bits tells a number that is too large from text that is no number:
        // 3000000000 parses but exceeds 2147483647, while "12x" stops before its end and "+5"
        // fails at once.
        if (error == std::errc::result_out_of_range || (error == std::errc() && (v < INT32_MIN || v > INT32_MAX)))
            problem = "is outside the 32-bit range";
        else if (error != std::errc() || end != text.data() + text.size() || text.empty())
            problem = "is not an integer";
        if (problem.empty()) {
            values[key] = static_cast<std::int32_t>(v);
            continue;
        }
        // Set the unreadable value aside under a free name, so nothing is lost.
        std::string aside;
        // For the key "coins" this tries "chimera-unreadable:coins", then
        // "chimera-unreadable:coins.1" and so on. None of these starts with "chimera:", so a later
        // Load does not pick them up.
        for (int n = 0;; ++n) {
            aside = kAsidePrefix + key + (n == 0 ? "" : "." + std::to_string(n));
            if (!Has(aside)) break;
        }
        // The copy is written before the original is removed, so a refused write loses nothing.
        if (chimera_storage_set(aside.c_str(), text.c_str())) {
            chimera_storage_remove(entry.c_str());
            Log::Write("store: local storage value \"" + entry + "\" " + problem + "; moved aside to \"" + aside +
                       "\"");
        } else {
            // Left where it is: Save skips keys it did not load, so it is never written over.
            Log::Write("store: local storage value \"" + entry + "\" " + problem +
                       " and could not be moved aside; it is left as it is");
            _blocked.insert(key);
        }
    }
    _saved = values;
    return values;
}

void WebStoreBackend::TellOnce(const char* text) {
    if (_told) return;
    _told = true;
    chimera_storage_notice(text);
}

void WebStoreBackend::Save(const std::map<std::string, std::int32_t>& values) {
    if (_unavailable) return;
    for (const auto& [key, value] : values) {
        if (_blocked.count(key)) continue;
        auto it = _saved.find(key);
        if (it != _saved.end() && it->second == value) continue;
        std::string entry = kPrefix + key;
        if (!chimera_storage_set(entry.c_str(), std::to_string(value).c_str())) {
            if (!_told)
                Log::Write("store: cannot write \"" + entry +
                           "\" to local storage (full?); the game plays on with its progress in memory");
            TellOnce("The browser's storage is full: progress is kept only until the page closes.");
            // `_saved` is left as it was, so the next Save tries this key again. The loop goes on,
            // since a shorter value may still fit.
            continue;
        }
        _saved[key] = value;
    }
}

} // namespace engine
