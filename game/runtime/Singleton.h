#pragma once
// The base of scene-wide services that exist once and are reached from anywhere: T derives from
// Singleton<T>. Instance finds the active T in the scene, or creates one on a new root object
// named "(singleton) " + T's type name; a copy at the root survives scene loads, and a copy that a
// new load brings along removes itself when another copy already exists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/runtime/TypeName.h"

template <class T> class Singleton : public engine::Component {
public:
    /// The one instance of T, found or created on first use; nullptr once the application is quitting.
    static T* Instance();

    /// Set once the application quits (or the engine was asked to quit); never cleared while that
    /// engine runs. A new engine is a new run: it starts with the flag clear.
    static inline bool applicationIsQuitting = false;

    /// Creation step: a copy at the root of its scene is kept across scene loads. Deriving classes
    /// that override it call it first.
    void Awake() override;
    /// Start step: removes this copy's object when a copy on another object already exists.
    void Start() override;
    /// The application is quitting: no more lookups or creations for T.
    void OnApplicationQuit() { applicationIsQuitting = true; }

private:
    static std::vector<T*> ActiveCopies();

    /// Clears applicationIsQuitting when it was set under another engine than the current one.
    static void ForgetOtherRunsQuit();

    static inline engine::Weak<T> _instance;
    /// The serial of the engine under which applicationIsQuitting was seen set (0: not yet seen).
    static inline std::uint64_t _quitEngine = 0;
};

template <class T> std::vector<T*> Singleton<T>::ActiveCopies() {
    std::vector<T*> found;
    for (engine::Transform* root : engine::Engine::Current().scene->Roots())
        for (T* copy : root->gameObject().template GetComponentsInChildren<T>(false)) found.push_back(copy);
    return found;
}

template <class T> void Singleton<T>::ForgetOtherRunsQuit() {
    if (!applicationIsQuitting || !engine::Engine::HasCurrent()) return;
    const std::uint64_t current = engine::Engine::Current().serial;
    if (_quitEngine == 0) _quitEngine = current;
    else if (_quitEngine != current) applicationIsQuitting = false;
}

template <class T> T* Singleton<T>::Instance() {
    ForgetOtherRunsQuit();
    if (!applicationIsQuitting && engine::Engine::HasCurrent() && engine::Engine::Current().quitRequested) {
        applicationIsQuitting = true;
        _quitEngine = engine::Engine::Current().serial;
    }
    if (applicationIsQuitting) return nullptr;
    // While the engine tears its scene down (destructors run) there is nowhere to look or create.
    if (!engine::Engine::Current().scene) return nullptr;
    if (!_instance) {
        std::vector<T*> copies = ActiveCopies();
        _instance = copies.empty() ? nullptr : copies.front();
    }
    if (!_instance) {
        engine::GameObject* object = engine::GameObject::Create("(singleton)");
        _instance = object->AddComponent<T>();
        object->SetName("(singleton) " + FullTypeName<T>());
    }
    return _instance.Get();
}

template <class T> void Singleton<T>::Awake() {
    if (!transform().Parent()) engine::DontDestroyOnLoad(&gameObject());
}

template <class T> void Singleton<T>::Start() {
    for (T* copy : ActiveCopies())
        if (&copy->gameObject() != &gameObject()) {
            engine::Destroy(&gameObject());
            return;
        }
}
