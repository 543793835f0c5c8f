/*
 * Finds a height for the callout in two steps. PlayY collects the rectangles to avoid, from the
 * success panel's images and the cube's labels, and brings them from pixels into canvas units
 * about the screen's middle. ClearHeight then works on plain numbers alone: it tries the wanted
 * height and the heights just above and below each rectangle, and takes the nearest that is clear.
 * Only the height changes, never the sideways position.
 */
#include "game/final/CubeCallout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIImage.h"
#include "game/ui/RequestTextManager.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

/// The text's extent about its anchor as the callout widget lays it out (the bundled font, centred),
/// at the pop-in's peak.
Rect TextBox(const std::string& text, float fontSize) {
    const std::vector<GlyphQuad> quads = Font::Default()->Layout(text, fontSize, Rect{}, TextAlignment::Center, false);
    if (quads.empty()) return Rect{};
    Vector2 low = quads.front().rect.min, high = quads.front().rect.Max();
    for (const GlyphQuad& q : quads) {
        low = glm::min(low, q.rect.min);
        high = glm::max(high, q.rect.Max());
    }
    return Rect{low * CubeCallout::popInPeak, (high - low) * CubeCallout::popInPeak};
}

/// The screen rectangle of a world box as `camera` sees it, in pixels; false when part of it lies
/// behind the camera.
bool ScreenRectOf(const Camera& camera, const Bounds& bounds, Rect& out) {
    // Starts inside out, so that the first corner sets both ends.
    Vector2 low(INFINITY), high(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the signs: corner 5, binary 101, is +x, -y, +z.
        const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const Vector3 p = camera.WorldToScreenPoint(bounds.center + bounds.extents * sign);
        // A point behind the camera has no meaningful place on the screen, so one such corner
        // rules out the whole box, and PlayY then leaves that label out.
        if (p.z <= 0.0f) return false;
        low = glm::min(low, Vector2(p));
        high = glm::max(high, Vector2(p));
    }
    out = Rect{low, high - low};
    return true;
}

} // namespace

float CubeCallout::PlayY(const std::string& text, float fontSize, Vector3 over, const GameObject& cube) {
    const float wanted = RequestTextManager::PlayYOver(over);
    const Camera* camera = Camera::Main();
    UIManager* ui = UIManager::Instance.Get();
    const Canvas* canvas = ui ? ui->GetComponent<Canvas>() : nullptr;
    if (!camera || !canvas || canvas->ScaleFactor() <= 0.0f) return wanted;
    const float scale = canvas->ScaleFactor();
    const Vector2 middle(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f);
    // At a scale of 2 on a 1080 by 1920 screen, the pixel (740, 960) becomes (100, 0).
    auto toCanvas = [&](const Rect& pixels) { return Rect{(pixels.min - middle) / scale, pixels.size / scale}; };

    std::vector<Rect> keepOut;
    if (GameObject* panel = ui->successPanel.Get()) {
        // The card and the buttons; not a dim stretched over the whole screen.
        const Rect screen{Vector2(0.0f), middle * 2.0f};
        for (const UIImage* image : panel->GetComponentsInChildren<UIImage>(true)) {
            const UINode* node = image->gameObject().GetComponent<UINode>();
            if (!node) continue;
            const Rect r = node->ScreenRect();
            const bool coversScreen = r.min.x <= screen.min.x && r.min.y <= screen.min.y &&
                                      r.Max().x >= screen.Max().x && r.Max().y >= screen.Max().y;
            if (!coversScreen) keepOut.push_back(toCanvas(r));
        }
    }
    for (const WorldText* label : cube.GetComponentsInChildren<WorldText>()) {
        Rect r;
        if (ScreenRectOf(*camera, label->GetBounds(), r)) keepOut.push_back(toCanvas(r));
    }
    return ClearHeight(wanted, TextBox(text, fontSize), keepOut, middle.y * 2.0f / scale);
}

float CubeCallout::ClearHeight(float wanted, const Rect& box, const std::vector<Rect>& keepOut, float canvasHeight) {
    // The anchor's range that keeps the whole box on the screen: for a canvas 1920 tall and a box
    // from -80 to 120 it is -880 to 840.
    const float lowest = -canvasHeight * 0.5f - box.min.y, highest = canvasHeight * 0.5f - box.Max().y;
    if (lowest > highest) return wanted; // taller than the screen: nowhere is better
    auto at = [&](float y) { return Rect{box.min + Vector2(0.0f, y), box.size}; };
    auto clear = [&](float y) {
        return y >= lowest && y <= highest &&
               std::none_of(keepOut.begin(), keepOut.end(), [&](const Rect& r) { return Overlap(at(y), r); });
    };
    // The nearest height is the wanted one, or just above or just below something in the way.
    std::vector<float> candidates{std::clamp(wanted, lowest, highest)};
    for (const Rect& r : keepOut) {
        // For a rectangle from 100 to 300 and a box from -80 to 120, the anchor goes to 300 + 16 +
        // 80 = 396 above it or 100 - 16 - 120 = -36 below it.
        candidates.push_back(r.Max().y + margin - box.min.y);
        candidates.push_back(r.min.y - margin - box.Max().y);
    }
    // The clamped wanted height stands as the fallback when nothing is clear. On a tie the earlier
    // candidate stays, so above wins over below for the same rectangle.
    float best = candidates.front();
    bool found = false;
    for (float y : candidates)
        if (clear(y) && (!found || std::abs(y - wanted) < std::abs(best - wanted))) {
            best = y;
            found = true;
        }
    return best;
}
