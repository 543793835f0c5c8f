/*
 * Resolves a setting to a library ease or a shared curve, with easeOption alone deciding which
 * field is read. Code that changes the public fields must keep the option and its field in step.
 */
#include "game/runtime/EaseSelection.h"

#include <stdexcept>

#include "game/runtime/LerpManager.h"

EaseSelection::EaseSelection(engine::Ease e) : easeOption(EaseOptions::TweenEases), ease(e) {}

EaseSelection::EaseSelection(PresetAnimationCurves preset)
    : easeOption(EaseOptions::LerpManagerCurves), presetAnimationCurve(preset) {}

EaseSelection::EaseSelection(engine::AnimationCurve curve)
    : easeOption(EaseOptions::CustomAnimationCurve),
      animationCurve(std::make_shared<const engine::AnimationCurve>(std::move(curve))) {}

EaseSelection::Result EaseSelection::GetEase() const {
    // The preset is copied into a new curve, so the result does not depend on LerpManager's list
    // afterwards.
    if (easeOption == EaseOptions::LerpManagerCurves)
        return std::make_shared<const engine::AnimationCurve>(
            LerpManager::PresetToAnimationCurve(presetAnimationCurve));
    if (easeOption == EaseOptions::TweenEases) return ease;
    if (!animationCurve) throw std::logic_error("EaseSelection: easeOption CustomAnimationCurve has no animationCurve");
    return animationCurve;
}
