#pragma once
// A mutant's fighter in the arena: an attack loop that waits a random pause in "Idle" and then
// cross-fades into a random attack of a whole body part, the damage its clips deal through their
// DealDamage events, its health with the bar and the hit reaction, and the finishing move. The
// attack speed scales the pause, the cross-fade and the playback; taps raise the player's.
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/InjectionOption.h"

class HealthBar;
class Mutant;
class Pooler;

class MutantFightHelper : public engine::Component, public engine::AnimationEventReceiver {
public:
    // Settings.
    HealthBar* healthBar = nullptr;
    /// Random part of the pause between attacks, seconds at attack speed 1.
    engine::Vector2 waitBeforeAnimPlay{0.0f, 0.0f};
    /// Cross-fade into an attack as a fraction of the state left; also the fixed part of the pause.
    float crossFadeDuration = 0.25f;
    /// The attack states; each name contains the part that performs it: "Arms", "Head" or "Legs".
    std::vector<std::string> playableAnimNames;
    /// Attack power before the level's multiplier (the enemy's only).
    float defaultAttackPower = 5.0f;
    /// Attack speed before the level's multiplier (the enemy's only).
    float defaultAttackSpeed = 1.0f;
    /// Supplies the hit effect.
    Pooler* hitVFXPooler = nullptr;
    /// Offset factor of the hit effect from the striking collider.
    float vfxPlayForwardMultiplier = 0.25f;
    /// Uniform scale of the hit effect.
    float hitVFXScaleMultiplier = 0.3f;
    /// The damage of each landed hit, as a number rising from the hit and fading: its font size
    /// (WorldText units; 0 shows none), colour, rise in world units and seconds.
    float hitNumberFontSize = 0.0f;
    engine::Color hitNumberColor{1.0f, 1.0f, 1.0f, 1.0f};
    float hitNumberRise = 0.6f;
    float hitNumberSeconds = 0.7f;
    /// The pulse of a hit the player's fighter takes, milliseconds.
    int hitTakenVibrationMs = 30;

    MutantFightHelper();

    /// Health left, 100 at start; the fighter is dead at 0 or below.
    float Health() const { return _health; }
    bool isDead() const { return _isDead; }
    /// The attack speed; writing it also sets the animator's playback speed.
    float AttackSpeed() const { return _attackSpeed; }
    void SetAttackSpeed(float value);
    float AttackPower() const { return _attackPower; }
    bool FightStarted() const { return _fightStarted; }

    void SetTarget(Mutant* target) { _targetMutant = target; }
    /// Prunes the attacks of cut parts, takes the level's multipliers and starts the attack loop.
    void CalculatePlayableAnims();
    /// The impact of an attack clip: `part` strikes (a Parts value) from `side` (a PartDirection
    /// value written as a float).
    void DealDamage(int part, float side);
    /// Plays the finishing move: "Uppercut" for an arm attack or when no attack is left, else the
    /// picked attack.
    void FinalHit();
    /// The uppercut clip's impact: the arena launches the enemy.
    void Uppercut();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void DealDamageEvent(const engine::AnimationEvent& event);
    void Damage(float amount);
    void ShowHitNumber(float amount, engine::Vector3 at) const;
    void RemoveFromPlayableList(Parts part);
    void SetTimer();

    Mutant* _mutant = nullptr;
    Mutant* _targetMutant = nullptr;
    float _health = 100.0f;
    float _attackSpeed = 0.0f;
    float _timer = 0.0f;
    bool _isDead = false;
    float _attackPower = 0.0f;
    bool _fightStarted = false;
    bool _isEnemyMutant = false;
    bool _canFinalPunch = false;
};
