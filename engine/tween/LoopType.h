#pragma once
#include <cstdint>

namespace engine {

/// How a tween or sequence plays its loops: again from the start values, or every second loop
/// backwards in time (the ease mirrored).
enum class LoopType : std::uint8_t { Restart, Yoyo };

/// How a rotation turns: Fast takes each Euler axis the short way within 360 degrees;
/// FastBeyond360 turns by the full difference of the angles as given (720 turns twice).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

} // namespace engine
