#pragma once
// An interface node: the rectangle of an interface element, placed in its parent node's rectangle
// by anchors (0..1 of the parent), a pivot (0..1 of itself), an anchored position and a size delta,
// in canvas units (reference pixels), y up. The scene node's local scale scales it about the pivot.
#include <cstdint>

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

    /// While one lives, each node works out its parent, rectangle and placement once and answers
    /// from that: the draw list asks a node and its ancestors again and again, and nothing moves the
    /// interface while the list is built. The engine's thread only.
    class LayoutPass {
    public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };

private:
    struct Placement {
        Vector2 origin; // screen position of the local rect's (0, 0)
        Vector2 scale;  // screen pixels per local unit
    };
    /// Where this node's own space lies on screen.
    Placement ScreenPlacement() const;

    Rect WorkOutLocalRect() const;
    Placement WorkOutScreenPlacement() const;

    // What this node worked out in the layout pass numbered `pass` (0: none yet).
    struct Memo {
        std::uint32_t pass = 0;
        bool hasParent = false, hasLocal = false, hasPlacement = false;
        UINode* parent = nullptr;
        Rect local;
        Placement placement;
    };
    /// The memo of the pass under way, or nullptr outside a pass.
    Memo* PassMemo() const;
    mutable Memo _memo;
};

} // namespace engine
