#pragma once
// The store in the browser (Emscripten only): each value in the page's local storage under
// "chimera:" and its key, as decimal text. A value that cannot be read (not a whole integer, or
// outside the 32-bit range) is moved aside to "chimera-unreadable:" and its key and logged, never
// overwritten; without local storage (a private window may refuse it) or with it full, the values
// last this page only (the store keeps them in memory) and the player is told so once.
#include <set>
#include <string>

#include "engine/core/Store.h"

namespace engine {

class WebStoreBackend : public StoreBackend {
public:
    /// The prefix of the store's entries in local storage, and of the entries set aside.
    static constexpr const char* kPrefix = "chimera:";
    static constexpr const char* kAsidePrefix = "chimera-unreadable:";

    std::map<std::string, std::int32_t> Load() override;
    void Save(const std::map<std::string, std::int32_t>& values) override;

private:
    /// Tells the player, the first time only, that progress lasts this page only.
    void TellOnce(const char* text);

    bool _unavailable = false; // logged once at load
    bool _told = false;
    std::map<std::string, std::int32_t> _saved; // what local storage holds, so unchanged values are not rewritten
    std::set<std::string> _blocked;             // unreadable and not movable: never written over
};

} // namespace engine
