#pragma once
#include "engine/core/Math.h"

namespace VornTemplate::Extensions {

class ColorExtensions {
public:
    /// The colour with its alpha replaced by `a`.
    static engine::Color WithA(engine::Color color, float a) {
        color.a = a;
        return color;
    }
};

} // namespace VornTemplate::Extensions
