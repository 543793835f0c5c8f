#include "game/hazards/Blade.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/extensions/TweenExtensions.h"
#include "game/runtime/extensions/VectorExtensions.h"

using VornTemplate::Extensions::TweenExtensions;

void Blade::Awake() {
    if (oneSidedBlade) oneSidedBlade->gameObject().SetActive(false);
    if (twoSidedBlade) twoSidedBlade->gameObject().SetActive(false);
    Obstacle::Awake();
}

// The cycle turns this node, not the placed root: the root keeps the level's placement rotation
// (the right-hand blades face the road by it), which a turn of the root to (0, 0, rotateToZ) would lose.
void Blade::Start() {
    _waitTime = VornTemplate::Extensions::VectorExtensions::GetRandomBetweenXY(waitTimeRange);
    Rotate();
}

void Blade::SetBladeRotation(bool status) {
    engine::Transform* chosen = status ? oneSidedBlade : twoSidedBlade;
    if (!chosen)
        throw engine::DataError(gameObject().Name(), status ? "Blade.oneSidedBlade" : "Blade.twoSidedBlade",
                                "is not set");
    _bladeTransform = chosen;
    chosen->gameObject().SetActive(true);
    chosen->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, status ? rotateToZ : 0.0f));
}

void Blade::Rotate() {
    if (!rotateEase) throw engine::DataError(gameObject().Name(), "Blade.rotateEase", "is not set");
    engine::Tween turn = engine::Tweens::LocalRotate(transform(), engine::Vector3(0.0f, 0.0f, rotateToZ),
                                                     rotateDuration, engine::RotateMode::Fast);
    TweenExtensions::SetEase(turn, *rotateEase);
    engine::Sequence cycle = engine::Tweens::NewSequence().SetTarget(transform());
    cycle.AppendInterval(_waitTime);
    cycle.Append(TweenExtensions::SetLoopsWithDelay(turn, waitBeforeZeroRot, 2, engine::LoopType::Yoyo, false));
    cycle.SetLoops(-1, engine::LoopType::Restart);
}
