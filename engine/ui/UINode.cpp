#include "engine/ui/UINode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UINode::StretchToParent() {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    anchoredPosition = Vector2(0.0f);
    sizeDelta = Vector2(0.0f);
}

// The layout is structural: a hidden panel still places its children, so inactive nodes count.
Canvas* UINode::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

namespace {
std::uint32_t g_pass = 0; // the number of the last pass begun
bool g_passOpen = false;
} // namespace

UINode::LayoutPass::LayoutPass() {
    g_passOpen = true;
    ++g_pass;
    if (g_pass == 0) ++g_pass; // 0 marks a memo of no pass
}

UINode::LayoutPass::~LayoutPass() { g_passOpen = false; }

UINode::Memo* UINode::PassMemo() const {
    if (!g_passOpen) return nullptr;
    if (_memo.pass != g_pass) _memo = Memo{g_pass};
    return &_memo;
}

UINode* UINode::ParentNode() const {
    Memo* memo = PassMemo();
    if (memo && memo->hasParent) return memo->parent;
    UINode* parent = nullptr;
    if (!gameObject().GetComponent<Canvas>())
        if (Transform* p = transform().Parent()) parent = p->gameObject().GetComponentInParent<UINode>(true);
    if (memo) memo->hasParent = true, memo->parent = parent;
    return parent;
}

Rect UINode::LocalRect() const {
    Memo* memo = PassMemo();
    if (memo && memo->hasLocal) return memo->local;
    Rect r = WorkOutLocalRect();
    if (memo) memo->hasLocal = true, memo->local = r;
    return r;
}

UINode::Placement UINode::ScreenPlacement() const {
    Memo* memo = PassMemo();
    if (memo && memo->hasPlacement) return memo->placement;
    Placement p = WorkOutScreenPlacement();
    if (memo) memo->hasPlacement = true, memo->placement = p;
    return p;
}

Rect UINode::WorkOutLocalRect() const {
    Rect parent;
    if (UINode* p = ParentNode()) {
        parent = p->LocalRect();
        parent.min = Vector2(0.0f); // the parent's own space starts at its rect's corner
    } else if (Canvas* c = GetCanvas()) {
        parent.size = c->Size();
    }
    if (gameObject().GetComponent<Canvas>()) return parent; // a canvas covers the screen
    Vector2 anchorLo = parent.min + parent.size * anchorMin;
    Vector2 anchorHi = parent.min + parent.size * anchorMax;
    // The pivot sits at its spot within the anchor box, moved by the anchored position.
    Vector2 pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    Vector2 size = (anchorHi - anchorLo) + sizeDelta;
    return Rect{pivotPoint - size * pivot, size};
}

UINode::Placement UINode::WorkOutScreenPlacement() const {
    UINode* p = ParentNode();
    if (!p) {
        Canvas* c = GetCanvas();
        float s = c ? c->ScaleFactor() : 1.0f;
        return {Vector2(0.0f), Vector2(s)};
    }
    Placement parent = p->ScreenPlacement();
    Rect pr = p->LocalRect();
    Vector2 pivotPoint = pr.min + pr.size * p->pivot;
    Vector3 ls = p->transform().LocalScale();
    // The parent's scale acts about its pivot; its children live in its rect's space.
    Vector2 scale = parent.scale * Vector2(ls.x, ls.y);
    Vector2 pivotScreen = parent.origin + parent.scale * pivotPoint;
    Vector2 cornerScreen = pivotScreen - scale * (pr.size * p->pivot);
    return {cornerScreen, scale};
}

Rect UINode::ScreenRect() const {
    Placement place = ScreenPlacement();
    Rect r = LocalRect();
    Vector3 ls = gameObject().GetComponent<Canvas>() ? Vector3(1.0f) : transform().LocalScale();
    Vector2 pivotLocal = r.min + r.size * pivot;
    Vector2 pivotScreen = place.origin + place.scale * pivotLocal;
    Vector2 size = r.size * place.scale * Vector2(ls.x, ls.y);
    Vector2 lo = pivotScreen - size * pivot;
    return Rect{lo, size};
}

} // namespace engine
