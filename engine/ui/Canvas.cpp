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

const std::vector<Canvas*>& Canvas::All() {
    // Asked every frame: kept, so a steady frame allocates nothing.
    static thread_local std::vector<Canvas*> out;
    out.clear();
    for (const Scene::Gathered& g : Engine::Current().scene->GatherOf<Canvas>())
        if (g.component->IsAwake()) out.push_back(static_cast<Canvas*>(g.component));
    // Stable by sorting order; the canvases are few, and this sort needs no buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> canvases = All(); // Arrange may ask for the list again
    for (Canvas* c : canvases)
        for (LayoutGroup* g : c->gameObject().GetComponentsInChildren<LayoutGroup>()) g->Arrange();
}

} // namespace engine
