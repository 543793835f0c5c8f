#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(std::max(1, Screen::Width()));
    float h = static_cast<float>(std::max(1, Screen::Height()));
    float lw = std::log2(w / std::max(1.0f, referenceResolution.x));
    float lh = std::log2(h / std::max(1.0f, referenceResolution.y));
    return std::exp2(Lerp(lw, lh, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

Vector2 Canvas::Size() const {
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (Component* c : Engine::Current().scene->LiveComponents())
        if (auto* canvas = dynamic_cast<Canvas*>(c)) out.push_back(canvas);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : All())
        for (LayoutGroup* g : c->gameObject().GetComponentsInChildren<LayoutGroup>()) g->Arrange();
}

} // namespace engine
