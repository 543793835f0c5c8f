#pragma once
// The run's controller, on the rig that the path follower carries along the road. A tap tosses the
// mutant from the thrower it rests on to the other one; it keeps the mutant's status, slows the rig
// and moves the camera in while a gate injects, and brings the rig to a stop when the game ends. The
// beds' targets, the mutant and the main camera share the rig's frame, so local positions copy
// between them.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class ParticleSystem;
class PathFollower;
class Transform;
} // namespace engine

class Bed;
class Mutant;

class Shuffler : public engine::Component {
public:
    enum class MutantStatus : std::int32_t { InAir = 0, LeftThrower = 1, RightThrower = 2, Injecting = 3, ToFinal = 4 };

    // Settings.
    /// The thrower the mutant starts on: LeftThrower or RightThrower (anything else never shuffles).
    MutantStatus mutantStartStatus = MutantStatus::InAir;
    /// Seconds before the start thrower sinks under the mutant.
    float waitBeforeFirstPlaced = 0.125f;
    Bed* leftBed = nullptr;
    Bed* rightBed = nullptr;
    /// Seconds S of a shuffle's jump.
    float shuffleDuration = 0.0f;
    /// Height of the jump's arc, rig units.
    float shuffleJumpPower = 0.0f;
    /// Share 0..1 of the jump at which the destination starts to sink and the smoke plays.
    float whenToPlayPlaced = 0.8f;
    /// Share 0..1 of the throw sequence from which a gate may inject again.
    float moreThanInAirCanInject = 0.75f;
    /// Smoke played under the mutant at each landing; a direct child of the rig.
    engine::ParticleSystem* smokeVFX = nullptr;
    /// Ease of the jump; required.
    std::optional<EaseSelection> shuffleEase;
    /// The rig's speed while a gate injects, as a share of the cruising speed.
    float slowDownToPercent = 1.0f;
    /// Ease of every speed change and of the stop at the end.
    engine::Ease slowDownTweenEase = engine::Ease::OutQuad;
    /// Seconds of those speed changes.
    float slowDownDuration = 0.1f;
    /// Camera offset, while a gate injects, from the target of the thrower the mutant rests on or flies to.
    engine::Vector3 offsetFromTarget{0.0f, 2.0f, -2.0f};
    /// Seconds before the camera goes back after an injection.
    float waitBeforeCamReturn = 1.0f;
    /// Seconds of each camera move.
    float cameraMoveDuration = 0.25f;

    /// The current status. Change it through the Shuffler's own steps.
    MutantStatus mutantStatus = MutantStatus::InAir;

    /// The scene's Shuffler, set at creation.
    static engine::Weak<Shuffler> Instance;

    /// The player's mutant: the first one on the rig or among its children.
    Mutant* PlayerMutant() const { return _mutant; }

    /// False while the last throw sequence plays and has not yet passed moreThanInAirCanInject.
    bool ShuffleTweenLetsInject() const;

    /// Slows the rig, moves the camera in towards the closest thrower and sets Injecting, remembering
    /// the thrower status to return to (the one flown to when met in flight).
    void PrepareToInject();
    /// Speeds the rig up again, brings the camera back after waitBeforeCamReturn, and restores the
    /// remembered status when the speed is back; nothing once the mutant is handed to the arena.
    void Continue();
    /// Ends the run: stops the rig over 0.25 s, sets ToFinal (taps are ignored from then on) and, at
    /// once or one frame after a jump in flight lands, has the thrower nearer to the mutant's hips
    /// throw it into the arena towards `toTransform` (Mutant::ToFinalFight takes it from the throw
    /// moment). `callback` fires when the mutant stands there, fight-ready.
    void ToFinal(engine::Transform& toTransform, std::function<void()> callback);
    /// The thrower nearer to the mutant's hips; the right one on a tie.
    Bed* GetClosestThrowingBed() const;
    /// Slows down (`status` true) or speeds up the rig over slowDownDuration and moves the camera
    /// (after `delayBeforeCamMove` seconds) near `camTo`, or back to its start with none. Returns the speed tween.
    engine::Tween SlowDownTween(bool status, engine::Transform* camTo = nullptr, float delayBeforeCamMove = 0.0f);

    /// The last jump (kept after it completes) and the last throw sequence.
    engine::Tween ShuffleTween() const { return _shuffleTween; }
    engine::Sequence BedThrowSeq() const { return _bedThrowSeq; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CanShuffle() const;
    void Shuffle();
    void ThrowMoment(MutantStatus from, engine::Vector3 target);
    void PlacedMoment();
    void Landing(MutantStatus from);
    void StopAtGameEnd();
    void FinalThrow(engine::Transform& toTransform, std::function<void()> callback);
    /// Every change of the status goes through here: the trace sees it, and the hand-over to the
    /// arena is never undone.
    void SetMutantStatus(MutantStatus status);

    Mutant* _mutant = nullptr;
    engine::PathFollower* _follower = nullptr;
    MutantStatus _beforeGateStatus = MutantStatus::InAir;
    MutantStatus _toStatus = MutantStatus::InAir;
    engine::Tween _shuffleTween;
    engine::Sequence _bedThrowSeq;
    engine::Vector3 _camStartLocal{0.0f};
    float _startFollowerSpeed = 0.0f;
    int _gameEndedListener = 0;
};

template <> struct engine::EnumNames<Shuffler::MutantStatus> {
    static constexpr std::pair<std::string_view, Shuffler::MutantStatus> values[] = {
        {"InAir", Shuffler::MutantStatus::InAir},
        {"LeftThrower", Shuffler::MutantStatus::LeftThrower},
        {"RightThrower", Shuffler::MutantStatus::RightThrower},
        {"Injecting", Shuffler::MutantStatus::Injecting},
        {"ToFinal", Shuffler::MutantStatus::ToFinal}};
};
