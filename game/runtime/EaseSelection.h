#pragma once
// The ease of an animated setting: a library ease, one of LerpManager's preset curves, or a curve
// of the setting's own. Applied to a tween by TweenExtensions::SetEase.
#include <memory>
#include <variant>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "game/runtime/EaseOptions.h"
#include "game/runtime/PresetAnimationCurves.h"

class EaseSelection {
public:
    /// A library ease, a preset curve or a curve of its own: the constructor sets `easeOption`.
    EaseSelection(engine::Ease ease);
    EaseSelection(PresetAnimationCurves preset);
    EaseSelection(engine::AnimationCurve curve);

    /// What GetEase answers: a library ease, or an animation curve.
    using Result = std::variant<engine::Ease, std::shared_ptr<const engine::AnimationCurve>>;

    /// The preset curve (looked up in LerpManager at each call), the library ease, or the own curve.
    /// Throws std::logic_error when the curve it needs is missing.
    Result GetEase() const;

    EaseOptions easeOption = EaseOptions::TweenEases;
    engine::Ease ease = engine::Ease::Linear;
    PresetAnimationCurves presetAnimationCurve = PresetAnimationCurves::Out1Bounce;
    /// May be empty (nullptr).
    std::shared_ptr<const engine::AnimationCurve> animationCurve;
};
