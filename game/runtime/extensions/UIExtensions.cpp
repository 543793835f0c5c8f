#include "game/runtime/extensions/UIExtensions.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace VornTemplate::Extensions {

void UIExtensions::UpdateLayout(engine::LayoutGroup* layoutGroup) {
    engine::Canvas::ForceUpdateCanvases();
    if (!layoutGroup) return;
    // Toggling the group re-runs its layout the way a fresh enable does.
    layoutGroup->SetEnabled(false);
    layoutGroup->SetEnabled(true);
}

} // namespace VornTemplate::Extensions
