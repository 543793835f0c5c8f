#pragma once
// Where the callout of the cube the enemy rests on stands: over the cube, as near it as it can be
// while it covers neither the success panel's card and buttons nor the cube's own labels, and on
// the screen. The panel comes up at the same moment, and the cube may project anywhere behind it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {
class GameObject;
}

class CubeCallout {
public:
    /// Canvas units kept between the callout and what it must not cover.
    static constexpr float margin = 16.0f;
    /// The pop-in's OutBack overshoots the text's size by about a tenth before it settles.
    static constexpr float popInPeak = 1.1f;

    /// The anchored y (canvas units from the screen's middle, y up) of a floating text `text` at
    /// `fontSize` called out over the world point `over` of `cube`, clear of the success panel and
    /// of the cube's labels as the main camera sees them; just over the point (RequestTextManager's
    /// PlayYOver) without a camera or an interface to lay it out in.
    static float PlayY(const std::string& text, float fontSize, engine::Vector3 over, const engine::GameObject& cube);

    /// The anchor's height nearest `wanted` at which `box` (the text's extent about its anchor, which
    /// stands at x 0) overlaps no rectangle of `keepOut`, within a screen `canvasHeight` tall centred
    /// on 0, a `margin` from what it moves clear of; `wanted`, kept on the screen, when no height is
    /// clear. Canvas units, y up.
    static float ClearHeight(float wanted, const engine::Rect& box, const std::vector<engine::Rect>& keepOut,
                             float canvasHeight);
};
