/*
 * Runs one mutant's side of the arena fight, from the first idle pause to the finishing blow.
 * CalculatePlayableAnims must come after Awake and Start, since it uses the mutant and the enemy
 * flag found there; it arms the timer that Update runs down before cross-fading into an attack.
 * The clip's event leads to DealDamage, which lowers the opponent's health through its Damage. A
 * fatal hit makes the enemy call the arena's ToPunch, or makes the player fail the level. FinalHit
 * arms _canFinalPunch, and the finishing clip's event spends it to launch the enemy.
 */
#include "game/final/MutantFightHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "game/final/Final.h"
#include "game/final/HealthBar.h"
#include "game/flow/GameManager.h"
#include "game/mutant/EnemyMutant.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/extensions/ListExtensions.h"
#include "game/runtime/utils/ParticleUtilities.h"
#include "game/ui/UIManager.h"

using namespace engine;
using VornTemplate::Extensions::ListExtensions;
using VornTemplate::Utils::ParticleUtilities;

namespace {

std::string Amount(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

MutantFightHelper::MutantFightHelper() {
    OnAnimationEvent("DealDamage", &MutantFightHelper::DealDamageEvent);
    OnAnimationEvent("Uppercut", &MutantFightHelper::Uppercut);
}

void MutantFightHelper::Awake() { _mutant = GetComponent<Mutant>(); }

void MutantFightHelper::Start() { _isEnemyMutant = GetComponent<EnemyMutant>() != nullptr; }

void MutantFightHelper::SetAttackSpeed(float value) {
    _attackSpeed = value;
    if (Animator* animator = _mutant->BodyAnimator()) animator->speed = value;
}

void MutantFightHelper::SetTimer() {
    // The sum must be above zero: Update treats a timer at or below zero as not armed, so a zero
    // pause with a zero cross-fade would end the attack loop.
    _timer = Random::Range(waitBeforeAnimPlay.x, waitBeforeAnimPlay.y) + crossFadeDuration;
}

// One cut bone is enough to lose the whole part: with a single arm cut, every attack whose name
// contains "Arms" goes.
void MutantFightHelper::RemoveFromPlayableList(Parts part) {
    bool cut = false;
    for (BoneRigidInfo* bone : _mutant->GetBoneRigidInfos(part)) cut |= bone->IsCut();
    if (!cut) return;
    const std::string name(engine::EnumName(part));
    std::erase_if(playableAnimNames, [&](const std::string& anim) { return anim.find(name) != std::string::npos; });
}

void MutantFightHelper::CalculatePlayableAnims() {
    RemoveFromPlayableList(Parts::Head);
    RemoveFromPlayableList(Parts::Arms);
    RemoveFromPlayableList(Parts::Legs);
    _fightStarted = true;
    const LevelInfo& level = GameManager::currentLevelInfo;
    SetAttackSpeed(defaultAttackSpeed * (_isEnemyMutant ? level.enemyMutantSpeedMultiplier : 1.0f));
    _attackPower = defaultAttackPower * (_isEnemyMutant ? level.enemyMutantPowerMultiplier : 1.0f);
    SetTimer();
}

void MutantFightHelper::Update() {
    Animator* animator = _mutant->BodyAnimator();
    if (!_fightStarted || !animator || !animator->IsCurrentState(0, "Idle")) return;
    if (_timer <= 0.0f) return;
    // The timer runs only in "Idle", so an attack under way is not cut short, and it runs faster
    // with the attack speed: a pause of 0.25 lasts 0.125 seconds at speed 2. At speed 0 it stands
    // still, so the division by the speed below is not reached.
    _timer -= engine::Time::DeltaTime() * _attackSpeed;
    if (_timer > 0.0f) return;
    const std::string attack = ListExtensions::GetRandomElementOrDefault(playableAnimNames);
    if (!attack.empty()) animator->CrossFade(attack, crossFadeDuration / _attackSpeed, 0);
    SetTimer();
}

void MutantFightHelper::DealDamageEvent(const AnimationEvent& event) {
    DealDamage(event.intParameter, event.floatParameter);
}

// The bone search only finds a place for the effect and the number; damage is dealt even when no
// bone matches. The first bone on the striking side that has colliders is used, and its last
// collider gives the spot.
void MutantFightHelper::DealDamage(int part, float side) {
    const Parts striking = static_cast<Parts>(part);
    const auto direction = static_cast<PartDirection>(static_cast<int>(side));
    std::optional<Vector3> hitAt;
    for (BoneRigidInfo* bone : _mutant->GetBoneRigidInfos(striking)) {
        if (bone->partDirection != direction || bone->colliders.empty()) continue;
        Transform& node = bone->colliders.back()->transform();
        const float m = vfxPlayForwardMultiplier;
        // With the default factor of 0.25 the offset is 0.25 for the head, 0.25 * 2 * 0.25 = 0.125
        // for arms and 0.0625 for legs.
        Vector3 at = node.Position();
        if (striking == Parts::Head) at += node.Forward() * m;
        else if (striking == Parts::Arms) at += node.Up() * m * 2.0f * m;
        else at += node.Up() * m * m;
        hitAt = at;
        if (hitVFXPooler) ParticleUtilities::PlayParticle(*hitVFXPooler, node, at, Vector3(hitVFXScaleMultiplier));
        break;
    }
    MutantFightHelper* opponent = _targetMutant ? _targetMutant->MutantFightHelper() : nullptr;
    if (!opponent) return;
    // Damage ignores a hit on a fighter who is dead or not fighting; comparing the health before
    // and after keeps a number from showing for such a hit.
    const float healthBefore = opponent->Health();
    opponent->Damage(striking == Parts::Arms ? _attackPower * 0.25f : _attackPower);
    if (hitAt && opponent->Health() < healthBefore) ShowHitNumber(healthBefore - opponent->Health(), *hitAt);
    // A finishing head or leg clip also arrives here: Damage has no effect on the dead opponent,
    // but isDead still holds, so the code goes on to the launch.
    if (!opponent->isDead()) return;
    SetAttackSpeed(1.0f);
    _fightStarted = false;
    if (_canFinalPunch) {
        _canFinalPunch = false;
        if (Final* arena = Final::instance.Get()) arena->FinalHit();
    }
}

void MutantFightHelper::ShowHitNumber(float amount, Vector3 at) const {
    if (hitNumberFontSize <= 0.0f) return;
    Camera* camera = Camera::Main();
    GameObject* go = GameObject::Create("Hit Number");
    go->transform().SetPosition(at);
    // Facing the camera, as a sticker on its glass would.
    if (camera) go->transform().SetRotation(camera->transform().Rotation());
    auto* text = go->AddComponent<WorldText>();
    text->SetText(std::to_string(static_cast<int>(std::lround(amount))));
    text->SetFontSize(hitNumberFontSize);
    text->SetColor(hitNumberColor);
    Tweens::Move(go->transform(), at + Vector3(0.0f, hitNumberRise, 0.0f), hitNumberSeconds).SetEase(Ease::OutCubic);
    // The setter holds the text weakly, so a fade step after the object is gone does nothing.
    Weak<WorldText> weak(text);
    const Color color = hitNumberColor;
    Tweens::To(
        [weak, color](float a) {
            if (WorldText* t = weak.Get()) t->SetColor(Color(color.r, color.g, color.b, color.a * a));
        },
        1.0f, 0.0f, hitNumberSeconds)
        .SetEase(Ease::InQuad)
        .SetTarget(*go);
    Destroy(go, hitNumberSeconds);
}

void MutantFightHelper::Damage(float amount) {
    if (_health <= 0.0f || !_fightStarted) return;
    _health -= amount;
    GameTrace::Write("damage", std::string(_isEnemyMutant ? "enemy " : "player ") + Amount(amount) + " " +
                                   Amount(std::max(_health, 0.0f)));
    GameSound::Play(_isEnemyMutant ? "hit" : "hurt");
    if (!_isEnemyMutant) GameSound::Vibrate(hitTakenVibrationMs);
    if (healthBar) healthBar->Damaged(_health / 100.0f);
    if (!_isEnemyMutant) {
        if (Camera* camera = Camera::Main()) Tweens::ShakePosition(camera->transform(), 0.05f, 0.02f, 100, 90.0f, true);
        // Strictly below half: 50 left does not trigger it, 49 does, and so does each later hit.
        if (_health / 100.0f < 0.5f)
            if (::MutantCutHelper* cut = _mutant->MutantCutHelper()) cut->DoImage(false);
    }
    Animator* animator = _mutant->BodyAnimator();
    // Health may end below zero, for example 3 - 5 = -2, while the trace shows 0. _isDead is set
    // before the arena is told, and the attacker's DealDamage reads it as soon as this call
    // returns.
    if (_health <= 0.0f) {
        _isDead = true;
        _fightStarted = false;
        _mutant->SetRagdollActiveness(_isEnemyMutant);
        if (_isEnemyMutant) {
            if (Final* arena = Final::instance.Get()) arena->ToPunch();
        } else {
            if (animator) animator->SetEnabled(false);
            _mutant->SetRagdollActiveness(true);
            GameTrace::Write("fail-reason", "knocked-out");
            UIManager::ShowFailReason("knocked out in the fight");
            GameManager::Fail(0.5f);
        }
    }
    if (animator && !animator->IsCurrentState(1, "Head Hit")) animator->SetTrigger("HeadHit");
}

void MutantFightHelper::FinalHit() {
    // An arm attack is replaced by "Uppercut", whose clip reports through Uppercut(); a head or
    // leg attack reports through its DealDamage event.
    const std::string picked = ListExtensions::GetRandomElementOrDefault(playableAnimNames);
    // With no attack left there is no clip to land the blow: the uppercut always has one.
    const bool uppercut = picked.empty() || picked.find("Arms") != std::string::npos;
    GameSound::Play("windup");
    if (Animator* animator = _mutant->BodyAnimator())
        animator->CrossFade(uppercut ? "Uppercut" : picked, crossFadeDuration, 0);
    _canFinalPunch = true;
}

void MutantFightHelper::Uppercut() {
    // Ordinary clips find the flag unset; clearing it before the call keeps a second event from
    // launching the enemy again.
    if (!_canFinalPunch) return;
    _canFinalPunch = false;
    if (Final* arena = Final::instance.Get()) arena->FinalHit();
}
