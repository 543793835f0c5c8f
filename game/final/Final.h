#pragma once
// The arena at the end of the road: lays out the multiplier cubes behind the platform, receives the
// player's mutant from its entry trigger, announces the fight, turns taps into the player's attack
// speed, stages the finishing punch when the enemy falls, launches the enemy over the cubes and wins
// the level once it lies still.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Weak.h"

namespace engine {
class ParticleSystem;
class Renderer;
class Transform;
class VirtualCamera;
} // namespace engine

class Mutant;

class Final : public engine::Component {
public:
    /// The arena of the current scene, set at creation.
    static engine::Weak<Final> instance;

    // Settings.
    /// Where the player's mutant is carried for the fight; required.
    engine::Transform* playerMutantTo = nullptr;
    /// Number of multiplier cubes.
    int howManyMultiplier = 10;
    /// Cube colours, by cube index (wrapping); required.
    std::vector<engine::Color> colors;
    /// The multiplier cube, with a world text among its descendants; required.
    engine::ObjectTemplate finalCubePf;
    /// The fighting platform; its local Z scale is its length along the road. Required.
    engine::Transform* cylinder = nullptr;
    /// Seconds between the end of the punch camera's move and the finishing move.
    float delayBeforeUppercut = 0.0f;
    /// The pulses of the finishing blow and of the enemy coming to rest on a cube, milliseconds.
    int punchVibrationMs = 80;
    int landingVibrationMs = 50;
    engine::ParticleSystem* finalPunchVFX = nullptr;
    /// The enemy counts as at rest below this speed, world units per second.
    float lowerThanMagnitudeToSuccess = 0.1f;
    /// Upward share of the launch (minimum, maximum).
    engine::Vector2 forceYRange{0.25f, 1.0f};
    engine::ParticleSystem* stunnedVFX = nullptr;
    /// Launch speed along the road (minimum, maximum), world units per second.
    engine::Vector2 basePunchPowerRange{1.825f, 10.0f};
    /// The tap prompt.
    engine::Transform* tapTapParent = nullptr;
    /// Decay of the player's attack speed between taps, per second.
    float tapTapReduceSpeed = 0.1f;
    /// Attack speed one tap adds.
    float tapTapIncrease = 0.05f;
    /// Bounds of the player's attack speed while it decays; the scene sets them.
    engine::Vector2 playerAttackSpeedRange{0.0f, 0.0f};
    /// Scale of the tap prompt's pulse, and the seconds of its half.
    float toScaleMultiplier = 0.9f;
    float toScaleDuration = 0.25f;

    /// The enemy has been launched.
    bool FinalPunched() const { return _finalPunched; }
    /// The cubes laid out at start, in order.
    const std::vector<engine::GameObject*>& Cubes() const { return _cubes; }
    Mutant* EnemyMutant() const { return _enemyMutant; }
    /// The renderer a cube's colour goes on.
    static engine::Renderer* CubeLook(engine::GameObject& cube);
    /// The label of the cube under `position` ("X1" ...), or "short" before the first and "beyond"
    /// after the last, along the road.
    std::string CubeUnder(engine::Vector3 position) const;

    /// The player's mutant entered the arena.
    void TriggerFight();
    /// The enemy has just died: stage the finishing punch.
    void ToPunch();
    /// The finishing blow lands: launch the enemy.
    void FinalHit();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LayOutCubes();
    void Arrived();
    void StartFight();
    /// The enemy lies still on `cube` (CubeUnder's label): the best is recorded, the result shown
    /// and the cube calls out its multiplier.
    void Rested(const std::string& cube);
    /// The multiplier a rest on `cube` reaches: 0 short of the cubes, the last one's beyond them.
    int MultiplierOf(const std::string& cube) const;
    static void SetTargetNCalculateAnims(Mutant& fighter, Mutant& opponent);

    engine::VirtualCamera* _punchCam = nullptr;
    Mutant* _enemyMutant = nullptr;
    std::vector<engine::GameObject*> _cubes;
    bool _fightStarted = false;
    bool _finalPunched = false;
    bool _successCalled = false;
};
