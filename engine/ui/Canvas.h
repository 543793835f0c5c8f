#pragma once
// A canvas: the root of an interface, covering the screen and scaling with it from a reference
// resolution (scale = 2 ^ lerp(log2(w / refW), log2(h / refH), match)).
#include <vector>

#include "engine/ui/UINode.h"

namespace engine {

class Canvas : public Component {
public:
    /// The design size in canvas units (portrait phone by default).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 follows the width, 1 the height, between blends them.
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw in ascending order.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's size in canvas units for the current screen.
    Vector2 Size() const;

    /// Lays out every layout group of every canvas now.
    static void ForceUpdateCanvases();
    /// The enabled canvases of the current scene, in drawing order. The list is the engine's own,
    /// valid until the next call.
    static const std::vector<Canvas*>& All();
};

} // namespace engine
