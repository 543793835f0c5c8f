#include "game/runtime/utils/InputUtilities.h"

#include "engine/core/Input.h"
#include "engine/tween/Tweens.h"

namespace VornTemplate::Utils {

void InputUtilities::ClickWithoutDrag(std::function<void()> onSuccessfulClick, float waitTime, float checkAfterElapsed,
                                      bool requireInput) {
    if (requireInput && !engine::Input::GetMouseButtonDown(0)) return;
    // The watch is a delayed call that does nothing itself; its updates look at the pointer.
    engine::Tween watch = engine::Tweens::DelayedCall(
        waitTime, [] {}, true);
    watch.OnUpdate([watch, onSuccessfulClick = std::move(onSuccessfulClick), checkAfterElapsed] {
        if (engine::Input::GetMouseButtonUp(0)) {
            if (onSuccessfulClick) onSuccessfulClick();
            watch.Kill();
        } else if (engine::Input::GetMouseButton(0) && watch.ElapsedPercentage(true) > checkAfterElapsed) {
            watch.Kill();
        }
    });
}

} // namespace VornTemplate::Utils
