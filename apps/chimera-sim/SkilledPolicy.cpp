#include "apps/chimera-sim/SkilledPolicy.h"

#include "game/final/Final.h"

namespace {
// Taps a second in the fight: as fast as a thumb goes.
constexpr double kFightTapGap = 0.1;
} // namespace

int SkilledPolicy::Taps(double frameTime) {
    // First cut: taps fast from start to end; the look-ahead comes next.
    if (!Final::instance.Get() || frameTime - _lastTap < kFightTapGap) return 0;
    _lastTap = frameTime;
    return 1;
}
