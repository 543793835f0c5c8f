/*
 * Sums the lengths of late and of on-time frames, each kind clearing the other's sum, and moves
 * the render scale one step when a sum fills.
 */
#include "engine/platform/AdaptiveRenderScale.h"

#include <algorithm>

namespace engine {

bool AdaptiveRenderScale::Frame(double secondsSinceLast) {
    // At the default budget the limit is 12 x 1.25 / 60 = 0.25 s; a longer gap leaves both sums
    // untouched.
    if (secondsSinceLast <= 0.0 || secondsSinceLast > kStallBudgets * _budget) return false;
    if (secondsSinceLast > _budget) {
        _late += secondsSinceLast;
        _onTime = 0.0;
    } else {
        _onTime += secondsSinceLast;
        _late = 0.0;
    }
    const float before = _scale;
    if (_late >= kSlowSeconds) {
        _scale = std::max(kMin, _scale - kStep);
        _late = 0.0;
    } else if (_onTime >= kQuickSeconds) {
        _scale = std::min(1.0f, _scale + kStep);
        _onTime = 0.0;
    }
    return _scale != before;
}

void AdaptiveRenderScale::SetBudget(double seconds) {
    _budget = seconds > 0.0 ? seconds : kDefaultBudgetSeconds;
    _late = _onTime = 0.0;
}

} // namespace engine
