#pragma once
// A fighter's health on the fight screen: the actual slider shows it at once, the dummy slider
// trails behind it so that a hit reads as a chunk of health draining away.
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class UISlider;
}

class HealthBar : public engine::Component {
public:
    engine::UISlider* actualSlider = nullptr;
    engine::UISlider* dummySlider = nullptr;
    /// Ease of the trailing slider.
    EaseSelection dummyFillEase{engine::Ease::InOutExpo};
    /// Slider value 0..1 shown at zero health.
    float minSliderValue = 0.0f;
    /// Seconds of unscaled time the trailing slider takes to catch up.
    float dummyFillDuration = 0.75f;
    /// Seconds of unscaled time before the trailing slider moves.
    float waitBeforeDummyFill = 0.0f;

    /// Shows `healthNormalized` (health / 100; clamped to 0..1 for the sliders).
    void Damaged(float healthNormalized);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence _fillSeq;
};
