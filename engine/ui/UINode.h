#pragma once
// An interface node: the rectangle of an interface element, placed in its parent node's rectangle
// by anchors (0..1 of the parent), a pivot (0..1 of itself), an anchored position and a size delta,
// in canvas units (reference pixels), y up. The scene node's local scale scales it about the pivot.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas;

class UINode : public Component {
public:
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    /// The pivot's offset from the anchors' reference point, canvas units.
    Vector2 anchoredPosition{0.0f};
    /// The size beyond the distance between the anchors, canvas units.
    Vector2 sizeDelta{100.0f};

    /// Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();

    /// The rectangle in the parent node's space, before this node's scale.
    Rect LocalRect() const;
    /// The rectangle on screen in pixels (origin bottom-left), all scales applied.
    Rect ScreenRect() const;
    /// The canvas this node belongs to (nearest ancestor), or nullptr.
    Canvas* GetCanvas() const;
    /// The parent node, or nullptr at a canvas root.
    UINode* ParentNode() const;

private:
    struct Placement {
        Vector2 origin; // screen position of the local rect's (0, 0)
        Vector2 scale;  // screen pixels per local unit
    };
    /// Where this node's own space lies on screen.
    Placement ScreenPlacement() const;
};

} // namespace engine
