#pragma once
#include <cstdint>

/// Which kind of ease an EaseSelection holds. Stored as a 32-bit integer; the numbers never change.
enum class EaseOptions : std::int32_t {
    TweenEases = 0,           // the library ease in `ease`
    LerpManagerCurves = 1,    // the preset curve named by `presetAnimationCurve`, from LerpManager
    CustomAnimationCurve = 2, // the curve in `animationCurve`
};
