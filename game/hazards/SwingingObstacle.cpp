/*
 * Swings an obstacle to and fro without end. Start checks the ease, sets the first pose and
 * schedules Swing after a random pause; it also subscribes to a CollisionMsgReceiver, if there is
 * one, as a second way to cut.
 */
#include "game/hazards/SwingingObstacle.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/mutant/Mutant.h"
#include "game/runtime/CollisionMsgReceiver.h"
#include "game/runtime/extensions/TweenExtensions.h"
#include "game/runtime/extensions/VectorExtensions.h"

using VornTemplate::Extensions::TweenExtensions;

void SwingingObstacle::Start() {
    if (!swingEase) throw engine::DataError(gameObject().Name(), "SwingingObstacle.swingEase", "is not set");
    // The tween in Swing starts from the current pose, so the obstacle has to stand at one end
    // first. With 75 it then travels 150 degrees, to -75.
    transform().SetEulerAngles(engine::Vector3(0.0f, 0.0f, toZRot));
    float delay = VornTemplate::Extensions::VectorExtensions::GetRandomBetweenXY(delayBeforeSwingRange);
    engine::Tweens::DelayedCall(
        delay, [this] { Swing(); }, true)
        .SetTarget(gameObject());

    if (auto* receiver = gameObject().GetComponent<CollisionMsgReceiver>())
        receiver->onTriggerEnter.push_back([this](engine::Collider& other) {
            // A heavy swing takes whatever it meets: no one-cut rule and no enemy test on this path.
            if (Mutant* mutant = other.gameObject().GetComponentInParent<Mutant>()) CutPlayer(other, *mutant);
        });
}

void SwingingObstacle::Swing() {
    engine::Tween swing = engine::Tweens::Rotate(transform(), engine::Vector3(0.0f, 0.0f, -toZRot), toZRotDuration,
                                                 engine::RotateMode::Fast);
    // The ease is read without a test here because Start throws before scheduling Swing when it is
    // unset.
    TweenExtensions::SetEase(swing, *swingEase);
    TweenExtensions::SetLoopsWithDelay(swing, delayBetweenLoops, -1, engine::LoopType::Yoyo, true);
}
