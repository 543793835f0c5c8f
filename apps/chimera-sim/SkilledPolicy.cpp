#include "apps/chimera-sim/SkilledPolicy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/hazards/Blade.h"
#include "game/hazards/HealPickup.h"
#include "game/hazards/SwingingObstacle.h"
#include "game/mutant/Mutant.h"
#include "game/run/Gate.h"
#include "game/run/GateInside.h"
#include "game/run/Shuffler.h"

namespace {

using Shape = SkilledPolicy::Shape;
using Status = Shuffler::MutantStatus;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
// A toss as the player has learnt it: the mutant leaves about a frame after the tap, flies the
// jump's straight line and arc, and lands on the other thrower 27 frames after the tap.
constexpr int kAirFrames = 27;
static_assert(2 * (kAirFrames + 1) <= 64, "a meeting keeps a bit for each side and phase of a toss");
constexpr float kLeaveFrames = 1.5f;
constexpr float kFlightFrames = 25.2f;
// Taps in the fight: about eight a second, as fast as a thumb keeps up for a few seconds.
constexpr double kFightTapGap = 0.125;

// What things are worth to the player.
constexpr float kHazard = -20.0f;
constexpr float kPickupWhenCut = 6.0f;
constexpr float kNewAnimal = 1.0f;
constexpr float kBackToHuman = 0.2f;
// A tap for nothing costs a little, so the mutant rests when nothing calls for a toss.
constexpr float kTapCost = 0.05f;
// A gate holds the mutant on its side while it injects, with the rig slowed: one with a blade close
// behind it on that side is a trap, worth avoiding.
constexpr float kTrappingGate = -8.0f;
constexpr float kTrapDistance = 5.0f;
constexpr float kTrapHalfWidth = 1.2f;
// How far a piece reaches beyond its body's middle, and the feet below the shins' middles.
constexpr Vector2 kPieceReach{0.2f, 0.2f};
constexpr float kFeetReach = 0.15f;
// How far a flying mutant's limbs reach behind its hips, across the road.
constexpr float kTrailingLimbs = 0.3f;
// Room a careful player leaves around a blade, across and along the road, world units.
constexpr float kHazardMargin = 0.15f;
constexpr float kMutantHalfDepth = 0.3f;
// A gate reacts to the trunk: the hips and a little about them.
constexpr Vector2 kTrunkLow{-0.2f, -0.2f};
constexpr Vector2 kTrunkHigh{0.2f, 0.4f};

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

// The trigger's shape across the road now (`box` or `sphere` is the collider as its kind), or none for
// a kind the planner does not know.
bool ShapeOf(const engine::Collider& collider, const engine::BoxCollider* box, const engine::SphereCollider* sphere,
             Shape& shape, float& z, float& halfDepth) {
    const engine::Transform& t = collider.transform();
    Vector3 scale = t.LossyScale();
    if (box) {
        Vector3 half = box->Size() * scale * 0.5f;
        Vector3 centre = t.TransformPoint(box->Center());
        shape = {Flat(centre), Flat(t.Right()) * half.x, Flat(t.Up()) * half.y};
        z = centre.z;
        halfDepth = std::fabs(t.Forward().z) * half.z + std::fabs(t.Right().z) * half.x + std::fabs(t.Up().z) * half.y;
        return true;
    }
    if (sphere) {
        float r = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
        Vector3 centre = t.TransformPoint(sphere->Center());
        shape = {Flat(centre), {r, 0.0f}, {0.0f, r}};
        z = centre.z;
        halfDepth = r;
        return true;
    }
    return false;
}

// What a collider's shape is made from besides its node: a box's size or a sphere's radius (as x),
// and the centre.
std::pair<Vector3, Vector3> Dimensions(const engine::BoxCollider* box, const engine::SphereCollider* sphere) {
    if (box) return {box->Size(), box->Center()};
    if (sphere) return {Vector3(sphere->Radius(), 0.0f, 0.0f), sphere->Center()};
    return {Vector3(0.0f), Vector3(0.0f)};
}

// The shape with `by` more room on every side.
Shape Grown(Shape s, float by) {
    auto grow = [by](Vector2 half) {
        float len = glm::length(half);
        return len > 1e-6f ? half * ((len + by) / len) : half;
    };
    return {s.centre, grow(s.halfX), grow(s.halfY)};
}

// Something spinning in place covers the disc it turns in.
Shape Disc(const Shape& s) {
    float r = std::max(glm::length(s.halfX), glm::length(s.halfY));
    return {s.centre, {r, 0.0f}, {0.0f, r}};
}

// The seconds after which a moving hazard repeats itself; 0 for one that does not move.
float Cycle(const engine::Collider& collider) {
    if (auto* swing = collider.gameObject().GetComponentInParent<SwingingObstacle>(true))
        return 2.0f * (swing->toZRotDuration + 2.0f * swing->delayBetweenLoops);
    if (auto* blade = collider.gameObject().GetComponentInParent<Blade>(true))
        return blade->WaitTime() + 2.0f * (blade->rotateDuration + blade->waitBeforeZeroRot);
    return 0.0f;
}

// What injecting `option` gives the mutant now: nothing when the gate would refuse it.
float GateValue(Mutant& mutant, const InjectionOption& option) {
    for (const Mutant::PartInfo& slot : mutant.PartInfosList()) {
        if (slot.injectionOption.part() != option.part()) continue;
        if (slot.injectionOption.mutantAnimal() == option.mutantAnimal()) return 0.0f;
        break;
    }
    bool whole = false;
    for (BoneRigidInfo* bone : mutant.GetBoneRigidInfos(option.part())) whole = whole || !bone->IsCut();
    if (!whole) return 0.0f;
    return option.mutantAnimal() == MutantAnimals::Human ? kBackToHuman : kNewAnimal;
}

bool AnyCut(const Mutant& mutant) {
    return std::any_of(mutant.boneRigidInfos.begin(), mutant.boneRigidInfos.end(),
                       [](const BoneRigidInfo& bone) { return bone.IsCut(); });
}

// The mutant's hips in `phase` frames of a toss from where it rests at `rest` to the other thrower;
// phase 0 is at rest.
Vector2 TossAt(int phase, Vector2 rest, float jumpHeight) {
    if (phase == 0) return rest;
    float f = std::clamp((static_cast<float>(phase) - kLeaveFrames) / kFlightFrames, 0.0f, 1.0f);
    return {rest.x - 2.0f * rest.x * f, rest.y + 4.0f * jumpHeight * f * (1.0f - f)};
}

} // namespace

bool SkilledPolicy::Shape::Touches(Vector2 low, Vector2 high) const { return Prepare().Touches(low, high); }

SkilledPolicy::Shape::Prepared SkilledPolicy::Shape::Prepare() const {
    // Separating axes: the box's two and the shape's two.
    Prepared p;
    p.centre = centre;
    const Vector2 axes[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, halfX, halfY};
    for (size_t i = 0; i < 4; ++i) {
        Vector2 axis = axes[i];
        float len = glm::length(axis);
        if (len < 1e-6f) continue;
        axis /= len;
        p.axis[i] = axis;
        p.reach[i] = std::fabs(glm::dot(halfX, axis)) + std::fabs(glm::dot(halfY, axis));
        p.used[i] = true;
    }
    return p;
}

bool SkilledPolicy::Shape::Prepared::Touches(Vector2 low, Vector2 high) const {
    Vector2 boxCentre = (low + high) * 0.5f;
    Vector2 boxHalf = (high - low) * 0.5f;
    Vector2 d = centre - boxCentre;
    for (size_t i = 0; i < 4; ++i) {
        if (!used[i]) continue;
        float boxReach = boxHalf.x * std::fabs(axis[i].x) + boxHalf.y * std::fabs(axis[i].y);
        if (std::fabs(glm::dot(d, axis[i])) > reach[i] + boxReach) return false;
    }
    return true;
}

void SkilledPolicy::Watch() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->levelObjectsSpawner) return;
    const LevelObjectsSpawner& spawner = *manager->levelObjectsSpawner;
    _watching = true;
    auto add = [this](engine::Transform* parent, Watched::Kind kind) {
        for (engine::Transform* root : parent->Children())
            for (engine::Collider* collider : root->gameObject().GetComponentsInChildren<engine::Collider>()) {
                if (!collider->IsTrigger()) continue;
                if (kind == Watched::Kind::Gate && !collider->gameObject().GetComponent<GateInside>()) continue;
                Watched w;
                w.collider = collider;
                w.box = dynamic_cast<const engine::BoxCollider*>(collider);
                w.sphere = dynamic_cast<const engine::SphereCollider*>(collider);
                w.kind = kind;
                w.period = static_cast<int>(std::lround(Cycle(*collider) / kFrame));
                if (kind == Watched::Kind::Gate) {
                    w.gate = collider->gameObject().GetComponentInParent<Gate>(true);
                    w.secondSide = collider->gameObject().GetComponent<GateInside>()->imSecond;
                }
                _watched.push_back(std::move(w));
            }
    };
    add(spawner.gateParent, Watched::Kind::Gate);
    add(spawner.healPickupsParent, Watched::Kind::Pickup);
    add(spawner.obstaclesParent, Watched::Kind::Hazard);
}

void SkilledPolicy::Observe() {
    const std::uint64_t now = engine::Transform::MoveClock();
    for (Watched& w : _watched) {
        engine::Collider* collider = w.collider.Get();
        if (!collider) continue;
        // Most of the road stands still: a collider of the same dimensions on a node that has not
        // moved has the shape it had.
        auto [size, centre] = Dimensions(w.box, w.sphere);
        if (!w.seen.empty() && !collider->transform().MovedSince(w.shapeRead) && size == w.sizeRead &&
            centre == w.centreRead) {
            if (w.period != 0) w.seen.push_back(w.seen.back());
            continue;
        }
        w.shapeRead = now;
        w.sizeRead = size;
        w.centreRead = centre;
        Shape shape;
        if (!ShapeOf(*collider, w.box, w.sphere, shape, w.z, w.halfDepth)) continue;
        if (w.kind == Watched::Kind::Hazard && w.period == 0) shape = Disc(shape);
        // Only what moves needs its past: the rest is as it stands.
        if (w.period == 0 && !w.seen.empty()) w.seen.back() = shape;
        else w.seen.push_back(shape);
    }
    ++_frame;
}

bool SkilledPolicy::LocksIntoDanger(const Watched& gate) const {
    float laneX = gate.seen.back().centre.x;
    for (const Watched& w : _watched) {
        if (w.kind != Watched::Kind::Hazard || w.seen.empty()) continue;
        engine::Collider* collider = w.collider.Get();
        if (!collider || !collider->gameObject().ActiveInHierarchy()) continue;
        if (w.z <= gate.z || w.z > gate.z + kTrapDistance) continue;
        // A swinging hazard may reach either side; the others, only their own.
        bool swings = collider->gameObject().GetComponentInParent<SwingingObstacle>(true) != nullptr;
        if (swings || std::fabs(w.seen.back().centre.x - laneX) < kTrapHalfWidth) return true;
    }
    return false;
}

bool SkilledPolicy::TossNow(int side) {
    Shuffler* run = Shuffler::Instance.Get();
    Mutant* mutant = run->PlayerMutant();
    auto* follower = run->GetComponent<engine::PathFollower>();
    float speed = std::max(follower ? follower->speed : 0.0f, 0.5f);
    Vector3 hips = mutant->Hips()->Position();
    Vector2 rest = Flat(hips);
    const bool cut = AnyCut(*mutant);

    // Where the hips are in each phase of a toss from either side: the same for every frame ahead.
    const float jumpHeight = run->shuffleJumpPower;
    std::array<std::array<Vector2, kAirFrames + 1>, 2> hipsAt;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p <= kAirFrames; ++p)
            hipsAt[s][p] = TossAt(p, {(s == 0 ? -1.0f : 1.0f) * std::fabs(rest.x), rest.y}, jumpHeight);
    // Which of those places a shape touches: the bit of side s and phase p is s * (kAirFrames + 1) + p.
    auto touchedPlaces = [&](const Shape& whole, bool trunkOnly) {
        const Shape::Prepared shape = whole.Prepare();
        std::uint64_t places = 0;
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p <= kAirFrames; ++p) {
                Vector2 low = hipsAt[s][p] + (trunkOnly ? kTrunkLow : _bodyLow);
                Vector2 high = hipsAt[s][p] + (trunkOnly ? kTrunkHigh : _bodyHigh);
                // In flight the limbs trail behind the hips, towards the thrower left.
                if (!trunkOnly && p > 0) {
                    if (s == 0) low.x -= kTrailingLimbs;
                    else high.x += kTrailingLimbs;
                }
                if (shape.Touches(low, high)) places |= std::uint64_t{1} << (s * (kAirFrames + 1) + p);
            }
        return places;
    };

    // What meets the mutant in each frame ahead, where it will be then.
    std::array<std::vector<Meeting>, kHorizon>& byFrame = _byFrame;
    for (std::vector<Meeting>& meetings : byFrame) meetings.clear();
    const float sight = speed * static_cast<float>(kHorizon) * kFrame;
    for (const Watched& w : _watched) {
        // Only what lies within the look-ahead, or is still being passed.
        const float ahead = w.z - hips.z;
        const float margin = w.halfDepth + kMutantHalfDepth + kHazardMargin;
        if (w.seen.empty() || ahead < -margin || ahead > sight + margin) continue;
        engine::Collider* collider = w.collider.Get();
        if (!collider || !collider->gameObject().ActiveInHierarchy()) continue;
        float value = kHazard;
        float reach = w.halfDepth + kMutantHalfDepth + kHazardMargin;
        if (w.kind == Watched::Kind::Pickup) {
            value = cut ? kPickupWhenCut : 0.0f;
            reach = 0.0f;
        } else if (w.kind == Watched::Kind::Gate) {
            Gate* gate = w.gate.Get();
            if (!gate || gate->Collided()) continue;
            value = GateValue(*mutant, gate->GetInjectedOption(w.secondSide));
            if (value > 0.0f && LocksIntoDanger(w)) value = kTrappingGate;
            reach = 0.0f;
        }
        if (value == 0.0f) continue;
        float middle = (w.z - hips.z) / speed / kFrame;
        float spread = reach / speed / kFrame;
        int first = std::max(0, static_cast<int>(std::ceil(middle - spread)));
        int last = std::min(kHorizon - 1, static_cast<int>(std::floor(middle + spread)));
        if (reach == 0.0f) first = last = static_cast<int>(std::lround(middle));
        // Frames in a row mostly meet the same shape: its places are worked out once.
        size_t shapeAt = w.seen.size();
        std::uint64_t places = 0;
        for (int k = first; k <= last; ++k) {
            if (k < 0 || k >= kHorizon) continue;
            // A moving hazard will stand as it stood one cycle before.
            int back = w.period > 0 ? w.period - k : 0;
            int at = static_cast<int>(w.seen.size()) - 1 - std::max(back, 0);
            if (static_cast<size_t>(std::max(at, 0)) != shapeAt) {
                shapeAt = static_cast<size_t>(std::max(at, 0));
                Shape shape = w.seen[shapeAt];
                if (value < 0.0f) shape = Grown(shape, kHazardMargin);
                places = touchedPlaces(shape, w.kind == Watched::Kind::Gate);
            }
            byFrame[k].push_back({places, value});
        }
    }
    // Best worth from frame k on, for each side (0 left, 1 right) and toss phase (0 at rest); beyond
    // the horizon everything is worth 0.
    using Row = std::array<std::array<float, kAirFrames + 1>, 2>;
    Row next{};
    Row here{};
    for (int k = kHorizon - 1; k >= 0; --k) {
        // What each place is worth in frame k: the values of what meets it there, added in their order.
        Row worth{};
        for (const Meeting& m : byFrame[k])
            for (std::uint64_t places = m.places; places; places &= places - 1) {
                const int place = std::countr_zero(places);
                worth[static_cast<size_t>(place / (kAirFrames + 1))][static_cast<size_t>(place % (kAirFrames + 1))] +=
                    m.value;
            }
        for (size_t s = 0; s < 2; ++s) {
            // At rest: stay, or tap and leave; in the air: fly on; landed: at rest on the other side.
            here[s][0] = worth[s][0] + std::max(next[s][0], next[s][1] - kTapCost);
            for (size_t p = 1; p < kAirFrames; ++p) here[s][p] = worth[s][p] + next[s][p + 1];
            here[s][kAirFrames] = worth[s][kAirFrames] + next[1 - s][0];
        }
        next = here;
    }
    int s = side < 0 ? 0 : 1;
    return here[s][1] - kTapCost > here[s][0] + 1e-4f;
}

int SkilledPolicy::FightTaps(double frameTime) {
    if (frameTime - _lastTap < kFightTapGap) return 0;
    _lastTap = frameTime;
    return 1;
}

int SkilledPolicy::Taps(double frameTime) {
    Shuffler* run = Shuffler::Instance.Get();
    Mutant* mutant = run ? run->PlayerMutant() : nullptr;
    if (!mutant || GameManager::gameStatus != GameManager::GameStatus::Play) return 0;
    if (!_watching) Watch();
    Observe();
    if (run->mutantStatus == Status::ToFinal) return FightTaps(frameTime);
    if (run->mutantStatus != Status::LeftThrower && run->mutantStatus != Status::RightThrower) return 0;

    // The body as it rests now, about its hips: the pieces it still has.
    Vector3 hips = mutant->Hips()->Position();
    Vector2 low{0.0f}, high{0.0f};
    for (engine::RigidBody* body : mutant->RagdollRigidBodies()) {
        if (!body->gameObject().ActiveInHierarchy()) continue;
        Vector2 p = Flat(body->Position() - hips);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Bodies sit at the pieces' middles: a piece reaches beyond, the feet furthest.
    _bodyLow = low - kPieceReach - Vector2(0.0f, kFeetReach);
    _bodyHigh = high + kPieceReach;

    if (!TossNow(run->mutantStatus == Status::LeftThrower ? -1 : 1)) return 0;
    _lastTap = frameTime;
    return 1;
}
