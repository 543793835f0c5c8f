#pragma once
#include <cstdint>

/// The preset curves of LerpManager; each value is the curve's index in its `animationCurves`.
enum class PresetAnimationCurves : std::int32_t {
    Out1Bounce = 0,
    InTop1Out0Bounce = 1,
};

/// The preset's name ("Out1Bounce"), for messages.
inline const char* PresetAnimationCurveName(PresetAnimationCurves preset) {
    switch (preset) {
    case PresetAnimationCurves::Out1Bounce:
        return "Out1Bounce";
    case PresetAnimationCurves::InTop1Out0Bounce:
        return "InTop1Out0Bounce";
    }
    return "unknown preset";
}
