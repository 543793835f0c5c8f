#pragma once
// CHIMERA_ASSERT(condition, message): stops the program at a misuse of the engine (a slot, index or
// state that the caller must get right and that is not checked otherwise). On in development and
// sanitizer builds (CHIMERA_ASSERTS set by the build), compiled out in release builds; the
// condition is not evaluated when off, so it must have no side effects.

namespace engine {

/// Reports a failed assertion on standard error (condition, message, place) and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

} // namespace engine

#if defined(CHIMERA_ASSERTS) && CHIMERA_ASSERTS
#define CHIMERA_ASSERT(condition, message)                                                                             \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define CHIMERA_ASSERT(condition, message) static_cast<void>(0)
#endif
