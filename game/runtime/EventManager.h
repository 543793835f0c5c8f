#pragma once
// A typed publish-and-subscribe bus keyed by the event's type. Listeners are held by pointer and
// must unregister before they go. Registering the same listener twice keeps one entry; a list
// that becomes empty is removed. During a raise, listeners added wait for the next raise and
// listeners removed are not called.
#include <algorithm>
#include <map>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "game/runtime/IEventListener.h"
#include "game/runtime/TypeName.h"

class EventManager {
public:
    /// Adds `listener` to the list kept for T.
    template <class T> static void RegisterListener(IEventListener<T>* listener);
    /// Takes `listener` out of the list kept for T.
    template <class T> static void UnregisterListener(IEventListener<T>* listener);
    /// Hands `event` to every listener registered for T, in the order they registered; with none,
    /// logs "There are no subscribers to " + T's short name.
    template <class T> static void RaiseEvent(const T& event);

    /// Every listener list by event type.
    static inline std::map<std::type_index, std::vector<IBaseEventListener*>> RegisteredListeners;
};

template <class T> void EventManager::RegisterListener(IEventListener<T>* listener) {
    if (!listener) return;
    auto& list = RegisteredListeners[std::type_index(typeid(T))];
    IBaseEventListener* base = listener;
    if (std::find(list.begin(), list.end(), base) == list.end()) list.push_back(base);
}

template <class T> void EventManager::UnregisterListener(IEventListener<T>* listener) {
    auto it = RegisteredListeners.find(std::type_index(typeid(T)));
    if (it == RegisteredListeners.end()) return;
    IBaseEventListener* base = listener;
    std::erase(it->second, base);
    if (it->second.empty()) RegisteredListeners.erase(it);
}

template <class T> void EventManager::RaiseEvent(const T& event) {
    auto it = RegisteredListeners.find(std::type_index(typeid(T)));
    if (it == RegisteredListeners.end() || it->second.empty()) {
        engine::Log::Write("There are no subscribers to " + ShortTypeName<T>());
        return;
    }
    const std::vector<IBaseEventListener*> snapshot = it->second;
    for (IBaseEventListener* base : snapshot) {
        // Still registered? A listener may have left while an earlier one handled the event.
        auto now = RegisteredListeners.find(std::type_index(typeid(T)));
        if (now == RegisteredListeners.end()) return;
        if (std::find(now->second.begin(), now->second.end(), base) == now->second.end()) continue;
        static_cast<IEventListener<T>*>(base)->HandleEvent(event);
    }
}
