/*
 * Turns the canvases' images and texts into one flat list of screen-space quads, one per image and
 * one per glyph. Build walks the gathered graphics for each canvas and hands each to AddImage or
 * AddText with its node's screen rectangle. A quad shares ownership of its picture or atlas but
 * only points at a text's material, so the list must be used while those texts live.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace {

void AddImage(const UIImage& image, const Rect& screen, std::vector<UIQuad>& out) {
    UIQuad q;
    q.rect = screen;
    q.color = image.color;
    if (const Sprite* s = image.sprite.get(); s && s->image) {
        q.kind = UIQuad::Kind::Picture;
        q.image = s->image;
        float w = static_cast<float>(s->image->Width()), h = static_cast<float>(s->image->Height());
        // The sprite's rect is x, y, width, height in image pixels: (64, 0, 32, 32) in a 128 by 64
        // image gives uv (0.5, 0, 0.75, 0.5).
        q.uv = Vector4(s->rect.x / w, s->rect.y / h, (s->rect.x + s->rect.z) / w, (s->rect.y + s->rect.w) / h);
        if (image.preserveAspect && s->rect.w > 0.0f) {
            float aspect = s->rect.z / s->rect.w;
            Vector2 size = screen.size;
            // A square sprite in a 200 by 100 rectangle: 2 > 1, so the width drops to 100 and the
            // quad is centred with 50 pixels free on each side.
            if (size.x / std::max(1e-6f, size.y) > aspect) size.x = size.y * aspect;
            else size.y = size.x / aspect;
            q.rect = Rect{screen.min + (screen.size - size) * 0.5f, size};
        }
    } else {
        // Screen width over local width carries the canvas and node scales: radius 10 on a node
        // 100 units wide, shown 150 pixels wide, becomes 15. Build skips images without a UINode,
        // which this unchecked lookup relies on.
        q.cornerRadius =
            image.cornerRadius *
            (screen.size.x / std::max(1e-6f, image.gameObject().GetComponent<UINode>()->LocalRect().size.x));
    }
    out.push_back(q);
}

void AddText(const UIText& text, const UINode& node, const Rect& screen, std::vector<UIQuad>& out) {
    Rect local = node.LocalRect();
    // An empty rectangle has no ratio to take, so the scale falls back to 1 instead of dividing by
    // zero.
    Vector2 toScreen = local.size.x > 0.0f && local.size.y > 0.0f ? screen.size / local.size : Vector2(1.0f);
    const Font& font = text.GetFont();
    float lineHeight = font.Ascent() - font.Descent();
    // The font size spans ascent to descent: with ascent 40, descent -10, size 25 and a screen
    // scale of 2, this is 25 / 50 * 2 = 1.
    float pxPerAtlasPx = text.fontSize / std::max(1.0f, lineHeight) * toScreen.y;
    for (const GlyphQuad& g : text.Layout(Rect{Vector2(0.0f), local.size})) {
        UIQuad q;
        q.kind = UIQuad::Kind::Glyph;
        q.rect = Rect{screen.min + g.rect.min * toScreen, g.rect.size * toScreen};
        q.uv = g.uv;
        q.color = text.color;
        q.image = font.Atlas();
        q.material = &text.material;
        q.sdfSpread = font.SdfPadding() * pxPerAtlasPx;
        q.fontSize = text.fontSize * toScreen.y;
        out.push_back(q);
    }
}

} // namespace

void UIDrawList::Build(std::vector<UIQuad>& out) {
    out.clear();
    // Must stand before the first node query and live to the end of the build, so that shared
    // ancestors are worked out once.
    const UINode::LayoutPass pass;
    Scene& scene = *Engine::Current().scene;
    // Images and texts on active objects, in hierarchy order, sorted once per change of the scene.
    const auto& graphics = scene.Gather([](Component& c) {
        if (dynamic_cast<UIImage*>(&c)) return 0;
        if (dynamic_cast<UIText*>(&c)) return 1;
        return -1;
    });
    for (Canvas* canvas : Canvas::All()) {
        // A canvas's subtree is one stretch of the hierarchy order.
        const Transform& root = canvas->transform();
        bool inside = false;
        for (const Scene::Gathered& entry : graphics) {
            auto* g = static_cast<UIGraphic*>(entry.component);
            if (!g->transform().IsChildOf(&root)) {
                // Past the end of this canvas's stretch nothing more can belong to it.
                if (inside) break;
                continue;
            }
            inside = true;
            if (g->color.a <= 0.0f) continue;
            UINode* node = g->gameObject().GetComponent<UINode>();
            if (!node) continue;
            Rect screen = node->ScreenRect();
            if (entry.kind == 0) AddImage(*static_cast<UIImage*>(g), screen, out);
            else AddText(*static_cast<UIText*>(g), *node, screen, out);
        }
    }
}

} // namespace engine
