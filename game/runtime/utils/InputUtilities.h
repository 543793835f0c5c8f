#pragma once
// Pointer helpers.
#include <functional>

namespace VornTemplate::Utils {

class InputUtilities {
public:
    /// Watches one short press: calls `onSuccessfulClick` when the pointer is released before
    /// `checkAfterElapsed` (0..1) of `waitTime` seconds of unscaled time have passed while held.
    /// With `requireInput`, it only starts on a frame where the pointer was pressed.
    static void ClickWithoutDrag(std::function<void()> onSuccessfulClick, float waitTime = 0.3f,
                                 float checkAfterElapsed = 0.5f, bool requireInput = true);
};

} // namespace VornTemplate::Utils
