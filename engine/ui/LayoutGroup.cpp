/*
 * Walks the active children in order, moving a cursor along the main axis and rewriting each
 * node's anchors, pivot and anchored position while its size stays its own. As this runs again on
 * every LateUpdate, positions set on the children elsewhere do not last.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UINode.h"

namespace engine {

void LayoutGroup::Arrange() {
    UINode* self = gameObject().GetComponent<UINode>();
    if (!self) return;
    Rect area = self->LocalRect();
    float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    Vector2 inner(area.size.x - left - right, area.size.y - top - bottom);
    bool horizontal = direction == Direction::Horizontal;
    float cursor = horizontal ? left : top;
    for (Transform* child : transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveSelf()) continue;
        UINode* node = go.GetComponent<UINode>();
        if (!node) continue;
        Vector2 size = node->sizeDelta;
        // Children are placed from the top-left corner of the group, y up.
        node->anchorMin = node->anchorMax = Vector2(0.0f, 1.0f);
        node->pivot = Vector2(0.5f);
        if (horizontal) {
            // With top 10, inner height 100, child height 40 and alignment 0.5, y is -(10 + 30 +
            // 20) = -60, the child's centre measured down from the top edge.
            float y = -(top + (inner.y - size.y) * childAlignment + size.y * 0.5f);
            node->anchoredPosition = Vector2(cursor + size.x * 0.5f, y);
            cursor += size.x + spacing;
        } else {
            float x = left + (inner.x - size.x) * childAlignment + size.x * 0.5f;
            node->anchoredPosition = Vector2(x, -(cursor + size.y * 0.5f));
            cursor += size.y + spacing;
        }
    }
}

} // namespace engine
