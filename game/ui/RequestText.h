#pragma once
// A floating request text ("FIGHT!"): a large word that pops in, holds and bursts away, then goes
// back to its pool. Every animation runs in unscaled time, so it plays at full speed whatever the
// time scale. Sits on the root of the widget template, beside its interface text.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "game/runtime/EaseSelection.h"

class Poolable;

namespace engine {
class UINode;
class UIText;
} // namespace engine

class RequestText : public engine::Component {
public:
    /// The text shown (taken at creation).
    engine::UIText* textLabel() const { return _textLabel.Get(); }
    /// Factors on the text colour for the underlay and the outline colours.
    float underlayDarkerPercent = 0.75f;
    float outlineDarkerPercent = 0.5f;
    EaseSelection inEase{engine::Ease::OutBack};
    EaseSelection outEase{engine::Ease::OutQuart};
    /// Seconds: the length given to an early, animated close (it takes half of it).
    float justCloseDuration = 0.25f;

    /// Shows `text` in `textColor` (white when absent) at `fontSize` and anchored y `playY`: pops in
    /// over tweenDuration / 2, holds `stayDuration`, bursts out over tweenDuration / 2 and returns
    /// to its pool. Returns the whole animation (unscaled seconds).
    engine::Sequence PlayText(const std::string& text, std::optional<engine::Color> textColor, float tweenDuration,
                              float stayDuration, float fontSize, float playY, bool underlay);
    /// Ends the widget early: `instant` hides it at once and leaves it taken; otherwise it bursts
    /// out over justCloseDuration / 2 from where it is, returns to its pool, then runs `callback`.
    void Close(std::function<void()> callback, bool instant);

    void Awake() override;
    void Start() override;

private:
    /// Scale to 5 and fade out over d / 2 with outEase, then back to the pool.
    engine::Sequence ClosePart(float d);

    engine::Weak<engine::UIText> _textLabel;
    engine::Weak<engine::UINode> _widgetNode;
    engine::Sequence _seq;
    engine::Weak<Poolable> _poolable;
};
