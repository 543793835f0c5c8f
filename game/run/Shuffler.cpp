/*
 * Drives the rig: it tosses the mutant between two beds on taps, slows down for injections and
 * hands the mutant over to the arena. A tap runs Shuffle, the bed's throw callback runs
 * ThrowMoment, and the jump started there calls PlacedMoment on its way and Landing when it
 * completes. An injection lies between PrepareToInject and Continue and may overlap a jump, so
 * _toStatus and _beforeGateStatus keep where the mutant belongs while mutantStatus says Injecting.
 * ToFinal is the last state, as SetMutantStatus lets nothing replace it.
 */
#include "game/run/Shuffler.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/mutant/Mutant.h"
#include "game/run/Bed.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/LerpManager.h"
#include "game/runtime/extensions/TweenExtensions.h"

using engine::Tween;
using engine::Tweens;
using engine::Vector3;
using VornTemplate::Extensions::TweenExtensions;

engine::Weak<Shuffler> Shuffler::Instance;

namespace {

engine::Transform* MainCameraNode() {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? &camera->transform() : nullptr;
}

const char* SideOf(Shuffler::MutantStatus thrower) {
    return thrower == Shuffler::MutantStatus::RightThrower ? "Right" : "Left";
}

} // namespace

void Shuffler::Awake() {
    _mutant = GetComponentInChildren<Mutant>();
    _follower = GetComponent<engine::PathFollower>();
    Instance = this;
}

void Shuffler::OnDestroy() {
    // A newer rig may have taken the slot by now, so only the rig that still holds it clears it.
    if (Instance.Get() == this) Instance.Reset();
    if (GameManager* manager = GameManager::instance.Get(); manager && _gameEndedListener)
        manager->onGameEnded.RemoveListener(_gameEndedListener);
}

void Shuffler::Start() {
    if (!leftBed || !rightBed) throw engine::DataError(gameObject().Name(), "Shuffler.leftBed/rightBed", "is not set");
    if (!_follower) throw engine::DataError(gameObject().Name(), "Shuffler", "needs a PathFollower on the rig");
    // The start is no change a player sees: the trace begins with the first toss.
    mutantStatus = mutantStartStatus;
    _toStatus = mutantStartStatus;
    // Taken before anything slows the rig: SlowDownTween computes both of its speeds from this
    // value, not from the current one.
    _startFollowerSpeed = _follower->speed;
    Bed* startBed = mutantStartStatus == MutantStatus::RightThrower ? rightBed : leftBed;
    engine::Weak<Bed> bed(startBed);
    // The part of a jump left after the placed moment, so the first sink lasts as long as later
    // ones: 0.5 s with whenToPlayPlaced at 0.8 would give 0.1 s.
    const float sink = shuffleDuration * (1.0f - whenToPlayPlaced);
    Tweens::DelayedCall(
        waitBeforeFirstPlaced,
        [bed, sink] {
            if (Bed* b = bed.Get()) b->Placed(sink);
        },
        /*ignoreTimeScale=*/false);
    if (engine::Transform* camera = MainCameraNode()) _camStartLocal = camera->LocalPosition();
    if (GameManager* manager = GameManager::instance.Get()) {
        engine::Weak<Shuffler> self(this);
        _gameEndedListener = manager->onGameEnded.AddListener([self] {
            if (Shuffler* s = self.Get()) s->StopAtGameEnd();
        });
    }
}

// Starts from the current speed, because the game may end while an injection has the rig slowed.
void Shuffler::StopAtGameEnd() {
    engine::Weak<engine::PathFollower> follower(_follower);
    Tweens::To(
        [follower](float v) {
            if (engine::PathFollower* f = follower.Get()) f->speed = v;
        },
        _follower->speed, 0.0f, slowDownDuration)
        .SetEase(slowDownTweenEase)
        .SetTarget(gameObject());
}

void Shuffler::Update() {
    // A quick tap on PLAY goes down and up in one frame: the press that started play is no toss.
    if (engine::Input::GetMouseButtonDown(0) && GameManager::gameStatus == GameManager::GameStatus::Play &&
        engine::Time::FrameCount() != GameManager::playStartFrame && CanShuffle())
        Shuffle();
    // On a bed, not in flight nor handed over: once still, the ragdoll rides the rig unsimulated.
    if (CanShuffle() || mutantStatus == MutantStatus::Injecting) _mutant->RestOnceStill(engine::Time::DeltaTime());
}

bool Shuffler::CanShuffle() const {
    return mutantStatus == MutantStatus::LeftThrower || mutantStatus == MutantStatus::RightThrower;
}

void Shuffler::SetMutantStatus(MutantStatus status) {
    // A landing or a recovery that finishes after the hand-over must not give the mutant back to a
    // bed, where taps would toss it again.
    if (mutantStatus == MutantStatus::ToFinal && status != MutantStatus::ToFinal) return;
    bool changed = status != mutantStatus;
    mutantStatus = status;
    if (changed) GameTrace::Write("mutant", engine::EnumName(status));
}

void Shuffler::Shuffle() {
    // Kept because the status changes to InAir at once, which blocks further taps even before the
    // bed has let go.
    const MutantStatus from = mutantStatus;
    // The bed bends under it from the tap on.
    _mutant->Wake();
    SetMutantStatus(MutantStatus::InAir);
    Bed* source = leftBed;
    Bed* destination = rightBed;
    _toStatus = MutantStatus::RightThrower;
    if (from == MutantStatus::RightThrower) {
        source = rightBed;
        destination = leftBed;
        _toStatus = MutantStatus::LeftThrower;
    }
    // A toss ends the look at an injection: the camera comes back at once, not after its wait, so it
    // never stays on the thrower the mutant leaves.
    if (CameraManager* camera = CameraManager::Instance.Get();
        camera && glm::distance(camera->transform().LocalPosition(), _camStartLocal) > 0.01f)
        CameraManager::MoveOnlyPos(_camStartLocal, cameraMoveDuration, nullptr, /*local=*/true);
    // A local position, so the jump keeps its aim while the rig moves along the path.
    const Vector3 target = destination->myTarget->LocalPosition();
    engine::Weak<Shuffler> self(this);
    // The jump starts from the bed's callback, not from the tap: with the bed's defaults 0.35 x
    // 0.25 / 4, about 0.022 s later. The sequence is kept for ShuffleTweenLetsInject.
    _bedThrowSeq = source->Throw([self, from, target] {
        if (Shuffler* s = self.Get()) s->ThrowMoment(from, target);
    });
}

void Shuffler::ThrowMoment(MutantStatus from, Vector3 target) {
    if (!shuffleEase) throw engine::DataError(gameObject().Name(), "Shuffler.shuffleEase", "is not set");
    GameTrace::Write("throw", SideOf(from));
    GameSound::Play("toss");
    _mutant->HoldForToss(shuffleDuration);
    engine::Transform& node = _mutant->transform();
    engine::Weak<Shuffler> self(this);
    engine::Sequence jump = Tweens::LocalJump(node, target, shuffleJumpPower, 1, shuffleDuration);
    jump.OnUpdate([self] {
        if (Shuffler* s = self.Get()) s->_mutant->Hips()->SetPosition(s->_mutant->transform().Position());
    });
    TweenExtensions::SetEase(jump, *shuffleEase);
    TweenExtensions::CallbackAtTime(
        jump, whenToPlayPlaced,
        [self] {
            if (Shuffler* s = self.Get()) s->PlacedMoment();
        },
        /*includeLoops=*/true, /*ignoreTimeScale=*/false);
    jump.OnComplete([self, from, jump] {
        Shuffler* s = self.Get();
        if (!s) return;
        s->Landing(from);
        // Kept for its queries only while it is the last jump.
        if (!(s->_shuffleTween == jump)) jump.Kill();
    });
    // With auto-kill off, a finished jump can still be queried but has to be killed by hand. A
    // completed predecessor goes here; one still playing kills itself on completion, as it is no
    // longer _shuffleTween.
    jump.SetTarget(node).SetAutoKill(false);
    if (_shuffleTween.IsComplete()) _shuffleTween.Kill();
    _shuffleTween = jump;
}

void Shuffler::PlacedMoment() {
    // Chosen by _toStatus, since mutantStatus says Injecting when a gate was met in flight.
    Bed* destination = _toStatus == MutantStatus::LeftThrower ? leftBed : rightBed;
    destination->Placed(shuffleDuration * (1.0f - whenToPlayPlaced));
    if (!smokeVFX) return;
    Vector3 local = transform().InverseTransformPoint(_mutant->CenterOfMass());
    local.y -= 0.25f;
    smokeVFX->transform().SetLocalPosition(local);
    smokeVFX->Clear();
    smokeVFX->Play();
}

void Shuffler::Landing(MutantStatus from) {
    const MutantStatus landed =
        from == MutantStatus::RightThrower ? MutantStatus::LeftThrower : MutantStatus::RightThrower;
    GameTrace::Write("land", SideOf(landed));
    GameSound::Play("land");
    // During an injection the status stays until Continue restores _beforeGateStatus, which
    // PrepareToInject took from _toStatus for a mutant in flight and which therefore already names
    // this bed.
    if (mutantStatus != MutantStatus::Injecting) SetMutantStatus(landed);
    _mutant->ReleaseOnBed();
}

bool Shuffler::ShuffleTweenLetsInject() const {
    // Judges the bed's throw, not the jump: with no throw playing, injection is allowed; otherwise
    // only from a fraction of its length on, such as 0.15 s of 0.25 s for a threshold of 0.6.
    if (!_bedThrowSeq.IsActive() || !_bedThrowSeq.IsPlaying()) return true;
    return _bedThrowSeq.ElapsedPercentage(true) >= moreThanInAirCanInject;
}

Bed* Shuffler::GetClosestThrowingBed() const {
    const Vector3 hips = _mutant->Hips()->Position();
    const float left = glm::distance(hips, leftBed->transform().Position());
    const float right = glm::distance(hips, rightBed->transform().Position());
    return left < right ? leftBed : rightBed;
}

Tween Shuffler::SlowDownTween(bool status, engine::Transform* camTo, float delayBeforeCamMove) {
    // Both directions run between fixed ends: with a start speed of 10 and slowDownToPercent at
    // 0.3, slowing goes from 10 to 3 and recovery from 3 to 10, whatever the speed is at the call.
    const float s0 = _startFollowerSpeed;
    const float ss = s0 * slowDownToPercent;
    Vector3 goal = _camStartLocal;
    if (status && camTo) goal = camTo->LocalPosition() + offsetFromTarget;
    if (CameraManager::Instance) {
        engine::Sequence camera = Tweens::NewSequence();
        // The delay holds back the camera only; the speed tween below starts without it and is the
        // one returned, so a caller's OnComplete does not wait for the camera.
        camera.AppendInterval(delayBeforeCamMove);
        camera.Append(CameraManager::MoveOnlyPos(goal, cameraMoveDuration, nullptr, /*local=*/true));
    }
    engine::Weak<engine::PathFollower> follower(_follower);
    return Tweens::To(
               [follower](float v) {
                   if (engine::PathFollower* f = follower.Get()) f->speed = v;
               },
               status ? s0 : ss, status ? ss : s0, slowDownDuration)
        .SetEase(slowDownTweenEase)
        .SetTarget(gameObject());
}

void Shuffler::PrepareToInject() {
    // A second gate met during an injection must not record Injecting as the status to return to,
    // or taps would stay blocked after Continue. In flight the destination counts: a toss from
    // left to right records RightThrower.
    if (mutantStatus != MutantStatus::Injecting)
        _beforeGateStatus = mutantStatus == MutantStatus::InAir ? _toStatus : mutantStatus;
    // The camera moves in on the thrower the mutant rests on or flies to, where the part changes;
    // the one nearest to it in the air is mostly the one it has just left.
    Bed* focus = _beforeGateStatus == MutantStatus::LeftThrower    ? leftBed
                 : _beforeGateStatus == MutantStatus::RightThrower ? rightBed
                                                                   : GetClosestThrowingBed();
    SlowDownTween(true, focus->myTarget, 0.0f);
    SetMutantStatus(MutantStatus::Injecting);
}

void Shuffler::Continue() {
    // After the hand-over the rig stays stopped and the camera belongs to the arena.
    if (mutantStatus == MutantStatus::ToFinal) return;
    engine::Weak<Shuffler> self(this);
    // The status changes on completion, so after an injection taps count again only once the rig
    // is back at its start speed.
    SlowDownTween(false, nullptr, waitBeforeCamReturn).OnComplete([self] {
        if (Shuffler* s = self.Get()) s->SetMutantStatus(s->_beforeGateStatus);
    });
}

void Shuffler::ToFinal(engine::Transform& toTransform, std::function<void()> callback) {
    engine::Weak<engine::PathFollower> follower(_follower);
    Tweens::To(
        [follower](float v) {
            if (engine::PathFollower* f = follower.Get()) f->speed = v;
        },
        _follower->speed, 0.0f, 0.25f)
        .SetTarget(gameObject());
    // Set before the jump is looked at, so no tap can start another toss while the last one is
    // still in the air.
    SetMutantStatus(MutantStatus::ToFinal);
    engine::Weak<engine::GameObject> to(&toTransform.gameObject());
    if (!_shuffleTween.IsActive() || !_shuffleTween.IsPlaying()) {
        FinalThrow(toTransform, std::move(callback));
        return;
    }
    // The landing step does not run: the hand-over makes the hips physical itself.
    engine::Weak<Shuffler> self(this);
    _shuffleTween.OnComplete([self, to, callback] {
        LerpManager::WaitForAFrame([self, to, callback] {
            Shuffler* s = self.Get();
            engine::GameObject* t = to.Get();
            if (!s || !t) return;
            s->SetMutantStatus(MutantStatus::ToFinal);
            s->FinalThrow(t->transform(), callback);
        });
    });
}

void Shuffler::FinalThrow(engine::Transform& toTransform, std::function<void()> callback) {
    _mutant->ReadyForFinalThrow();
    engine::Weak<Mutant> mutant(_mutant);
    engine::Weak<engine::GameObject> to(&toTransform.gameObject());
    // The bed nearest to the hips does the throw; with its defaults the callback comes 0.75 x 0.5
    // = 0.375 s later. If the mutant or the target is gone by then, the caller's callback is not
    // passed on.
    GetClosestThrowingBed()->FinalThrow([mutant, to, callback = std::move(callback)] {
        Mutant* m = mutant.Get();
        engine::GameObject* t = to.Get();
        if (m && t) m->ToFinalFight(t->transform(), callback);
    });
}
