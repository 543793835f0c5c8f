#pragma once
// How much of each measured subject (a renderer's viewMask, 1 or 2) the player sees in a frame, from
// mask pictures the backend draws: the whole frame with every draw as cover and each subject's draws
// as its mask value, the subject drawn alone, and the subject drawn alone through a view three times
// as wide and high, whose middle third is the screen.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The subjects a frame can measure: viewMask 1 and 2.
inline constexpr int kViewSubjects = 2;

struct SubjectView {
    /// Whether any of its pixels was drawn (on the screen or off it).
    bool present = false;
    /// The share of its on-screen pixels, drawn alone, that still show in the whole frame.
    float visible = 0.0f;
    /// The share of its projected pixels that fall inside the screen.
    float onScreen = 0.0f;
    /// Its drawn extent on the screen: x0, y0, x1, y1 in 0..1, y down.
    Vector4 box{0.0f};
};

struct ViewMeasure {
    std::array<SubjectView, kViewSubjects> subjects{};
};

/// The pixels of one mask value in an RGBA picture (rows from the bottom, as GL reads them), within
/// the columns [x0, x1) and rows [y0, y1), and the extent they cover.
struct MaskTally {
    long pixels = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // in rows from the bottom, inclusive
};
MaskTally TallyMask(const std::vector<std::uint8_t>& rgba, int width, int height, std::uint8_t value, int x0, int y0,
                    int x1, int y1);

/// One subject's view from its three tallies: in the whole frame, alone, and alone through the wide
/// view (`wideInside` its pixels within the wide picture's middle third).
SubjectView SubjectViewOf(const MaskTally& inFrame, const MaskTally& alone, long widePixels, long wideInside, int width,
                          int height);

} // namespace engine
