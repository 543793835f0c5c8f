/*
 * Both sliders start full; each hit sets one directly and hands the other to _fillSeq, which is
 * replaced when a new hit comes.
 */
#include "game/final/HealthBar.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISlider.h"
#include "game/runtime/extensions/TweenExtensions.h"

using VornTemplate::Extensions::TweenExtensions;

void HealthBar::Awake() {
    if (actualSlider) actualSlider->SetValue(1.0f);
    if (dummySlider) dummySlider->SetValue(1.0f);
}

void HealthBar::OnDestroy() {
    if (_fillSeq.IsActive()) _fillSeq.Kill();
}

void HealthBar::Damaged(float healthNormalized) {
    if (!actualSlider || !dummySlider)
        throw engine::DataError(gameObject().Name(), "HealthBar.actualSlider/dummySlider", "is not set");
    // A trail still running would write to the same slider as the new one. The new fill starts
    // from wherever the slider stands now.
    if (_fillSeq.IsActive() && _fillSeq.IsPlaying()) _fillSeq.Kill();
    const float t = std::clamp(healthNormalized, 0.0f, 1.0f);
    // Maps health onto minSliderValue..1: with a minimum of 0.1, half health shows 0.1 + 0.9 * 0.5
    // = 0.55.
    const float v = minSliderValue + (1.0f - minSliderValue) * t;
    actualSlider->SetValue(v);
    engine::Weak<engine::UISlider> dummy(dummySlider);
    engine::Tween fill = engine::Tweens::To(
        [dummy](float value) {
            if (engine::UISlider* s = dummy.Get()) s->SetValue(value);
        },
        dummySlider->Value(), v, dummyFillDuration);
    TweenExtensions::SetEase(fill, dummyFillEase);
    _fillSeq = engine::Tweens::NewSequence();
    _fillSeq.AppendInterval(waitBeforeDummyFill);
    _fillSeq.Append(fill);
    _fillSeq.SetIgnoreTimeScale(true);
}
