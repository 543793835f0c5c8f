/*
 * Runs the end of a level, from the arena's layout to the score. Start places the arena and its
 * row of cubes; TriggerFight sends the player's mutant in, and Arrived and StartFight follow as
 * callbacks, of the run and of the "FIGHT!" text. Update then turns taps into attack speed.
 * ToPunch moves the camera and has the player's final hit struck, and FinalHit launches the enemy
 * as a ragdoll. From then on Update waits for the enemy to slow down, scores the cube under it and
 * reports success once.
 */
#include "game/final/Final.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraRigDriver.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraRigManager.h"
#include "game/final/CubeCallout.h"
#include "game/final/MutantFightHelper.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBest.h"
#include "game/mutant/Mutant.h"
#include "game/run/Shuffler.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/extensions/QuaternionExtensions.h"
#include "game/runtime/utils/FileUtils.h"
#include "game/ui/RequestTextManager.h"
#include "game/ui/UIManager.h"

using namespace engine;
using VornTemplate::Extensions::QuaternionExtensions;

engine::Weak<Final> Final::instance;

namespace {

constexpr const char* kFightScreen = "FightScreen";

// Equal bounds give 0 instead of a division by zero; values outside the bounds are held at 0 or 1.
float InverseLerp01(float a, float b, float v) { return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f); }

// "X1" for the first cube. Appended rather than `"X" + ...`, which GCC 12 at -O3 warns of (-Wrestrict)
// with no fault.
std::string CubeLabel(size_t number) { return std::string("X").append(std::to_string(number)); }

} // namespace

// Null when the cube draws nothing but labels; LayOutCubes then leaves it uncoloured.
Renderer* Final::CubeLook(GameObject& cube) {
    // The cube's own mesh: on its root, or the first drawn mesh under it that is not its label.
    if (Renderer* own = cube.GetComponent<Renderer>()) return own;
    for (Renderer* r : cube.GetComponentsInChildren<Renderer>())
        if (!dynamic_cast<WorldText*>(r)) return r;
    return nullptr;
}

// Compares z alone, walking the cubes from near to far, so height and sideways drift do not
// matter. With cubes 2 deep centred at z 101 and 103, 99.5 is "short", 102 is still "X1", 102.5 is
// "X2" and 104.5 is "beyond". A point in a gap between two cubes counts for the nearer one.
std::string Final::CubeUnder(Vector3 position) const {
    for (size_t i = 0; i < _cubes.size(); ++i) {
        const Transform& cube = _cubes[i]->transform();
        const float half = cube.LossyScale().z * 0.5f;
        const float z = cube.Position().z;
        if (position.z < z - half) return i == 0 ? "short" : CubeLabel(i);
        if (position.z <= z + half) return CubeLabel(i + 1);
    }
    return "beyond";
}

void Final::Awake() {
    instance = this;
    _punchCam = GetComponentInChildren<VirtualCamera>();
    _enemyMutant = GetComponentInChildren<Mutant>();
}

void Final::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// Stops on a missing reference here, because the later steps use these without checking again. The
// tap prompt is optional; it is shrunk to nothing until StartFight pops it in.
void Final::Start() {
    const std::string& name = gameObject().Name();
    if (!finalCubePf.IsSet()) throw DataError(name, "Final.finalCubePf", "is not set");
    if (!playerMutantTo) throw DataError(name, "Final.playerMutantTo", "is not set");
    if (!_punchCam) throw DataError(name, "Final._punchCam", "the arena holds no virtual camera");
    if (!cylinder) throw DataError(name, "Final.cylinder", "is not set");
    // Colours are picked by remainder, which an empty list would turn into a division by zero.
    if (colors.empty()) throw DataError(name, "Final.colors", "is empty");
    if (!_enemyMutant) throw DataError(name, "Final._enemyMutant", "the arena holds no mutant");
    UIManager::OpenClose(kFightScreen, false, false);
    LayOutCubes();
    if (tapTapParent) tapTapParent->SetLocalScale(Vector3(0.0f));
}

void Final::LayOutCubes() {
    const float a = cylinder->LocalScale().z;
    // The arena's origin goes half the cylinder's length past the path's end: a path of 100 and a
    // cylinder of 20 put it at z 110.
    transform().SetPosition({0.0f, 0.0f, GameManager::currentLevelInfo.lengthOfThePath + a * 0.5f});
    Vector3 at = cylinder->LocalPosition();
    // From the cylinder's centre to the first cube's centre: with the cylinder at 0 and 20 long
    // and cubes 2 deep, the first stands at 11, the next at 13.
    at.z += a * 0.5f + finalCubePf.Scale().z * 0.5f;
    for (int i = 0; i < howManyMultiplier; ++i) {
        GameObject* cube = Instantiate(finalCubePf, &transform());
        cube->transform().SetLocalPosition(at);
        for (WorldText* text : cube->GetComponentsInChildren<WorldText>()) {
            // Its size must not follow the cube's scale.
            Transform& node = text->transform();
            Transform* holder = node.Parent();
            // The label gets a scale of one while it hangs on the arena, then goes back to its
            // holder with its world size kept, so its local scale makes up for the cube's.
            node.SetParent(&transform(), true);
            node.SetLocalScale(Vector3(1.0f));
            node.SetParent(holder, true);
            text->SetText(CubeLabel(i + 1));
        }
        if (Renderer* look = CubeLook(*cube))
            look->GetMaterial().SetColor(colors[static_cast<size_t>(i) % colors.size()]);
        at.z += cube->transform().LocalScale().z;
        // Kept in order of distance: index 0 holds "X1". CubeUnder and Rested both count on this.
        _cubes.push_back(cube);
    }
}

// A player who is missing or cannot fight fails the level on the spot, and the fight screen never
// opens. Otherwise the fight waits until the run has brought the mutant to its mark.
void Final::TriggerFight() {
    Shuffler* run = Shuffler::Instance.Get();
    Mutant* player = run ? run->PlayerMutant() : nullptr;
    GameTrace::Write("arena");
    GameSound::Play("arena");
    if (!player || !player->CanFight()) {
        GameTrace::Write("fail-reason", "parts");
        UIManager::ShowFailReason("every part was cut");
        GameManager::Fail(0.0f);
        return;
    }
    // The walk may outlast this object, so the callback holds it weakly and does nothing once it
    // is gone.
    Weak<Final> self(this);
    run->ToFinal(*playerMutantTo, [self] {
        if (Final* f = self.Get()) f->Arrived();
    });
}

// The fight starts from the text's completion, so taps have no effect while "FIGHT!" is still
// showing.
void Final::Arrived() {
    UIManager::OpenClose(kFightScreen, true, false);
    GameSound::Play("fight");
    GameSound::Music("Fight");
    Weak<Final> self(this);
    RequestTextManager::CreateText("FIGHT!", Color(1, 0, 0, 1), 0.5f, 1.5f, 150.0f, 0.0f, true, true)
        .OnComplete([self] {
            if (Final* f = self.Get()) f->StartFight();
        });
}

void Final::StartFight() {
    Shuffler* run = Shuffler::Instance.Get();
    Mutant* player = run ? run->PlayerMutant() : nullptr;
    if (!player) throw DataError(gameObject().Name(), "Final.StartFight", "the run holds no player's mutant");
    GameTrace::Write("fight");
    // Each fighter gets the other as its target before the flag below lets Update change the
    // player's attack speed.
    SetTargetNCalculateAnims(*player, *_enemyMutant);
    SetTargetNCalculateAnims(*_enemyMutant, *player);
    if (tapTapParent) Tweens::Scale(*tapTapParent, 1.0f, 0.25f).SetEase(Ease::OutBack);
    _fightStarted = true;
}

void Final::SetTargetNCalculateAnims(Mutant& fighter, Mutant& opponent) {
    MutantFightHelper* helper = fighter.MutantFightHelper();
    if (!helper) throw DataError(fighter.gameObject().Name(), "MutantFightHelper", "the fighter has none");
    helper->SetTarget(&opponent);
    helper->CalculatePlayableAnims();
}

// Two phases share this method: tapping once the fight has started, and the wait for the enemy to
// come to rest once the final punch has landed.
void Final::Update() {
    if (_fightStarted) {
        Shuffler* run = Shuffler::Instance.Get();
        MutantFightHelper* player = run && run->PlayerMutant() ? run->PlayerMutant()->MutantFightHelper() : nullptr;
        if (player) {
            if (Input::GetMouseButtonDown(0)) {
                if (tapTapParent) {
                    // Ends the pulse of the tap before, or the pop-in from StartFight, and goes
                    // back to full size; otherwise quick taps would each start from a half-grown
                    // prompt.
                    Tweens::Kill(*tapTapParent);
                    tapTapParent->SetLocalScale(Vector3(1.0f));
                    Tweens::Scale(*tapTapParent, toScaleMultiplier, toScaleDuration).SetLoops(2, LoopType::Yoyo);
                }
                player->SetAttackSpeed(player->AttackSpeed() + tapTapIncrease);
            } else {
                // The loss follows the frame's length, so it is the same per second at any frame
                // rate: at a reduce speed of 0.5, a frame of 0.02 s takes off 0.01.
                player->SetAttackSpeed(std::clamp(player->AttackSpeed() - Time::DeltaTime() * tapTapReduceSpeed,
                                                  playerAttackSpeedRange.x, playerAttackSpeedRange.y));
            }
        }
    }
    // One success per attempt: the delayed flow keeps the status at Play for a while.
    if (_finalPunched && !_successCalled && GameManager::gameStatus == GameManager::GameStatus::Play &&
        glm::length(_enemyMutant->Hips()->Velocity()) < lowerThanMagnitudeToSuccess) {
        _successCalled = true;
        const std::string cube = CubeUnder(_enemyMutant->Hips()->Position());
        GameTrace::Write("rest", cube);
        // The higher the cube, the higher its tone: a semitone a multiplier.
        GameSound::Play("cube", std::exp2(static_cast<float>(MultiplierOf(cube)) / 12.0f));
        GameSound::Vibrate(landingVibrationMs);
        Rested(cube);
        GameManager::Success(0.0f);
    }
}

// Reads CubeUnder's names back into numbers: "short" is 0, "X7" is 7, and "beyond" scores as much
// as the last cube. Update feeds the result to the tone, where 0 plays at pitch 1 and 12 at pitch
// 2. Other text makes stoi throw, so new names in CubeUnder need a case here.
int Final::MultiplierOf(const std::string& cube) const {
    if (cube == "short") return 0;
    if (cube == "beyond") return howManyMultiplier;
    return std::stoi(cube.substr(1));
}

void Final::Rested(const std::string& cube) {
    const int multiplier = MultiplierOf(cube);
    // The level file played: past the last one the count goes on but the levels come round again,
    // and a key a count would grow the store without end.
    const std::int32_t level = VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel);
    const LevelBest::Outcome best = LevelBest::Record(level, multiplier, howManyMultiplier);
    GameTrace::Write("best",
                     std::to_string(level) + " " + std::to_string(multiplier) + " " + (best.isNew ? "new" : "kept"));
    std::string line = multiplier > 0 ? CubeLabel(static_cast<size_t>(multiplier)) : std::string("no cube");
    line += best.isNew ? "   NEW BEST!" : "   best " + CubeLabel(static_cast<size_t>(best.best));
    UIManager::ShowResult(line);
    // The cube the enemy lies on calls out its multiplier, in its colour, over it, where the success
    // panel coming up with it leaves room.
    if (multiplier < 1 || cube == "beyond") return;
    // Multipliers count from 1 and the cubes from 0, so "X3" is index 2. The return above keeps
    // out 0, which would wrap round to a huge index.
    const size_t index = static_cast<size_t>(multiplier - 1);
    // The same remainder as in LayOutCubes, so the callout matches its cube.
    Color color = colors[index % colors.size()];
    Vector3 top = _cubes[index]->transform().Position();
    top.y += _cubes[index]->transform().LossyScale().y;
    const std::string callout = CubeLabel(index + 1) + "!";
    constexpr float fontSize = 190.0f;
    RequestTextManager::CreateText(callout, color, 0.4f, 1.4f, fontSize,
                                   CubeCallout::PlayY(callout, fontSize, top, *_cubes[index]), true, true);
}

void Final::ToPunch() {
    Camera* camera = Camera::Main();
    // Taken off its parent with its world pose kept, so that the parent's motion no longer carries
    // it while the tweens below move it in world space.
    if (camera) camera->transform().SetParent(nullptr, true);
    _enemyMutant->PlayAnim("Stun", 1.0f);
    if (stunnedVFX) stunnedVFX->Play();
    GameTrace::Write("punch");
    Sequence seq = Tweens::NewSequence();
    // Without a camera or its manager the sequence simply starts at the callbacks, so the uppercut
    // still comes, only sooner.
    if (camera && CameraManager::Instance) {
        Transform& cam = _punchCam->transform();
        const Vector3 look = glm::normalize(_enemyMutant->Hips()->Position() - cam.Position());
        const Vector3 euler = QuaternionExtensions::ClampEuler(LookRotation(look));
        seq.Append(CameraManager::MoveOnlyRot(euler, 0.75f, nullptr, false));
        seq.Join(CameraManager::Move(cam, 0.75f, nullptr, false));
        // From the fight's long lens to the rig's, which takes the view over from there.
        seq.Join(CameraManager::MoveFieldOfView(_punchCam->fieldOfView, 0.75f));
    }
    Weak<Final> self(this);
    // The rig driver is switched on only after the 0.75 s of moves, so that it and the tweens do
    // not both steer the camera.
    seq.AppendCallback([] {
        if (Camera* c = Camera::Main())
            if (auto* driver = c->GetComponent<CameraRigDriver>()) driver->SetEnabled(true);
    });
    // With a delay of 0.5 the uppercut comes 0.75 + 0.5 = 1.25 s after this call.
    seq.AppendInterval(delayBeforeUppercut);
    seq.AppendCallback([self] {
        Final* f = self.Get();
        if (!f) return;
        // The player is looked up when the callback runs, not held from the start of the sequence,
        // as it may be gone by then.
        Shuffler* run = Shuffler::Instance.Get();
        if (Mutant* player = run ? run->PlayerMutant() : nullptr)
            if (MutantFightHelper* fighter = player->MutantFightHelper()) fighter->FinalHit();
        if (f->stunnedVFX) {
            f->stunnedVFX->Stop();
            f->stunnedVFX->Clear();
        }
    });
    UIManager::OpenClose(kFightScreen, false, false);
}

// Acts on the first call only; a repeat would launch the enemy again in mid-flight.
void Final::FinalHit() {
    if (_finalPunched) return;
    if (finalPunchVFX) finalPunchVFX->Play();
    if (CameraRigManager::Instance) CameraRigManager::Move(CameraRigManager::Offsets::AfterPunch, 0.25f, Ease::OutSine);
    // The animator goes off before the ragdoll comes on, as it would otherwise keep posing the
    // bones that physics is to move.
    if (Animator* animator = _enemyMutant->BodyAnimator()) animator->SetEnabled(false);
    _enemyMutant->SetRagdollActiveness(true);
    // The punch grows with the level: level 25 of 50 gives 0.5. Past the last level the next line
    // draws the strength at random instead.
    float t = InverseLerp01(0.0f, static_cast<float>(GameManager::maxLevel),
                            static_cast<float>(GameManager::GetLevelScNumber()));
    if (GameManager::CurrentLevelCount() > GameManager::maxLevel) t = Random::Value();
    // The upward part is a share of the forward speed, so it sets the steepness of the flight: 0.3
    // with a power of 20 gives 6 up and 20 forward.
    const float forceY = Lerp(forceYRange.x, forceYRange.y, t);
    const float power = Lerp(basePunchPowerRange.x, basePunchPowerRange.y, t);
    // All ragdoll bodies get the same velocity, so the figure sets off as a whole and its joints
    // are not pulled apart.
    for (RigidBody* body : _enemyMutant->RagdollRigidBodies()) body->SetVelocity({0.0f, forceY * power, power});
    GameTrace::Write("launch");
    GameSound::Play("blow");
    GameSound::Play("launch");
    GameSound::Vibrate(punchVibrationMs);
    // Set after the launch, because Update takes a slow enemy for a landed one as soon as this is
    // true.
    _finalPunched = true;
}
