/*
 * Turns mask pictures into per-subject visibility figures. TallyMask counts the pixels of one mask
 * value and their extent, and SubjectViewOf divides such counts into shares and a screen box. Both
 * work only on their arguments.
 */
#include "engine/render/ViewMeasure.h"

#include <algorithm>

namespace engine {

MaskTally TallyMask(const std::vector<std::uint8_t>& rgba, int width, int height, std::uint8_t value, int x0, int y0,
                    int x1, int y1) {
    MaskTally t;
    // The extent starts inverted, so with no match min stays at width and height and max at -1;
    // check pixels before using it.
    t.minX = width;
    t.minY = height;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = x0; x < x1; ++x) {
            // Only the first of a pixel's four bytes is compared.
            if (row[static_cast<std::size_t>(x) * 4] != value) continue;
            ++t.pixels;
            t.minX = std::min(t.minX, x);
            t.maxX = std::max(t.maxX, x);
            t.minY = std::min(t.minY, y);
            t.maxY = std::max(t.maxY, y);
        }
    }
    return t;
}

SubjectView SubjectViewOf(const MaskTally& inFrame, const MaskTally& alone, long widePixels, long wideInside, int width,
                          int height) {
    SubjectView v;
    v.present = widePixels > 0 || alone.pixels > 0;
    if (!v.present) return v;
    // With no wide pixels the subject counts as fully on screen; 50 wide pixels with 20 inside
    // give 0.4.
    v.onScreen =
        widePixels > 0 ? std::min(1.0f, static_cast<float>(wideInside) / static_cast<float>(widePixels)) : 1.0f;
    // Guards the division and keeps an empty tally's inverted extent out of the box.
    if (alone.pixels > 0) {
        v.visible = std::min(1.0f, static_cast<float>(inFrame.pixels) / static_cast<float>(alone.pixels));
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Rows count up from the bottom; the box's y goes down from the top.
        v.box = Vector4(static_cast<float>(alone.minX) / w, 1.0f - static_cast<float>(alone.maxY + 1) / h,
                        static_cast<float>(alone.maxX + 1) / w, 1.0f - static_cast<float>(alone.minY) / h);
    }
    return v;
}

} // namespace engine
