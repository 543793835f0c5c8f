#pragma once
// Weak handles to engine objects: they read empty once the object is destroyed, so nothing dangles.
#include <memory>

#include "engine/core/Assert.h"

namespace engine {

/// Base of everything the engine destroys: carries the token that weak handles watch.
class Object {
public:
    Object() : _token(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// The token weak handles hold; it expires when the object is deleted.
    std::weak_ptr<void> Token() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

/// A handle to an engine object that reads empty (nullptr) after the object is destroyed.
template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : _ptr(object) {
        if (object) _token = static_cast<const Object*>(object)->Token();
    }

    /// The object, or nullptr once it is destroyed (or when never set).
    T* Get() const { return _ptr && !_token.expired() ? _ptr : nullptr; }
    /// The object, which must be there: check with Get() or bool first where it may not be.
    T* operator->() const {
        CHIMERA_ASSERT(Get() != nullptr, "dereferencing an empty or destroyed weak handle");
        return Get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    void Reset() { *this = Weak(); }

private:
    T* _ptr = nullptr;
    std::weak_ptr<void> _token;
};

} // namespace engine
