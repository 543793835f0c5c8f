/*
 * Sizes a drawing buffer by limiting the pixel ratio, first on its own, then by total area.
 */
#include "engine/platform/DrawingBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

DrawingBuffer DrawingBuffer::For(double cssWidth, double cssHeight, double devicePixelRatio) {
    cssWidth = std::max(1.0, cssWidth);
    cssHeight = std::max(1.0, cssHeight);
    const double wanted = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    double ratio = std::min(wanted, kMaxPixelRatio);
    const double pixels = cssWidth * cssHeight * ratio * ratio;
    // Area grows with the ratio squared, hence the root: 1000 x 1000 at ratio 2 wants 4e6 pixels,
    // so the ratio drops to about 1.58 and each side to 1581.
    if (pixels > kMaxPixels) ratio *= std::sqrt(kMaxPixels / pixels);
    DrawingBuffer b;
    b.width = std::max(1, static_cast<int>(std::floor(cssWidth * ratio + 0.5)));
    b.height = std::max(1, static_cast<int>(std::floor(cssHeight * ratio + 0.5)));
    b.capped = ratio < wanted - 1e-9;
    return b;
}

} // namespace engine
