#pragma once
// A scene event: a parameterless event whose listeners (bound by the scene or added by code) are
// called in the order they were added.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class SceneEvent {
public:
    using Listener = std::function<void()>;

    /// Adds a listener at the end; returns an id for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.push_back({++_lastId, std::move(listener)});
        return _lastId;
    }
    /// Removes the listener with this id (unknown ids are ignored).
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    /// Number of listeners.
    std::size_t ListenerCount() const { return _listeners.size(); }

    /// Calls every listener in order. A listener that throws is logged and the others still run;
    /// listeners added or removed meanwhile take effect from the next Invoke.
    void Invoke() const {
        std::vector<Entry> snapshot = _listeners;
        for (const Entry& e : snapshot) {
            try {
                e.call();
            } catch (const std::exception& error) {
                Log::Write(std::string("scene event listener: ") + error.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> _listeners;
    int _lastId = 0;
};

} // namespace engine
