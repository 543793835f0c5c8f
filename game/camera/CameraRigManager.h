#pragma once
// Drives the virtual camera rig that frames the final fight: switches the rig between named framings
// (a follow offset with a world rotation of the rig's node), shakes it through its noise channel,
// can drop its targets, and changes when the rig driver on the main camera updates. It sits on the
// virtual camera's own object; its moves and its shake are static and act on the scene's one manager.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/camera/CameraRigDriver.h"
#include "engine/camera/NoiseProfile.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class FollowOffset;
class NoiseChannel;
class VirtualCamera;
} // namespace engine

class CameraRigManager : public engine::Component {
public:
    /// The framings; their numbers index offsetsRotations.
    enum class Offsets : std::int32_t { BeforePunch = 0, AfterPunch = 1 };

    /// One framing: the rig's follow offset and the world rotation of the manager's node.
    struct OffsetRotation {
        /// A label only: rows are found by their index.
        Offsets offsets = Offsets::BeforePunch;
        engine::Vector3 offset{0.0f};
        /// Euler angles in degrees.
        engine::Vector3 rotation{0.0f};
    };

    /// Row 0 is BeforePunch, row 1 AfterPunch.
    std::vector<OffsetRotation> offsetsRotations;
    /// Played during a shake.
    std::shared_ptr<const engine::NoiseProfile> shakeNoise;
    /// Ease of the gain's return after a shake (none when unset: a shake then is a set-up error).
    std::optional<EaseSelection> shakeFinishEase;
    /// Seconds the gain takes to return after a shake.
    float shakeFinishDuration = 1.0f;

    /// The scene's manager, set at creation.
    static engine::Weak<CameraRigManager> Instance;
    /// The framing of the last completed move.
    static Offsets currentOffset;

    /// Shakes at amplitude gain `intensity` for `duration` seconds, lets the gain fall to 0 over as
    /// long again, then eases it from `intensity` back to its earlier value over shakeFinishDuration
    /// with the earlier noise profile. Ignored while a shake runs.
    static void Shake(float intensity, float duration);
    /// Clears the virtual camera's follow target, and its look-at target too with `emptyLookAt`.
    void EmptyFollowTarget(bool emptyLookAt = false);
    /// The follow offset to the framing's over `duration` seconds; currentOffset follows on completion.
    static engine::Tween MoveOnlyPos(Offsets offset, float duration = _defaultDuration,
                                     engine::Ease ease = engine::Ease::OutSine);
    /// The node's world rotation (fastest path) to the framing's; currentOffset follows on completion.
    static engine::Tween MoveOnlyRot(Offsets offset, float duration = _defaultDuration,
                                     engine::Ease ease = engine::Ease::OutSine);
    /// Both together, then currentOffset.
    static engine::Sequence Move(Offsets offset, float duration = _defaultDuration,
                                 engine::Ease ease = engine::Ease::OutSine);
    /// Sets when the rig driver on the main camera updates; its blends then run in physics steps.
    static void ChangeUpdateMethod(engine::CameraRigDriver::UpdateMethod updateMethod);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr float _defaultDuration = 0.5f;

    /// The scene's manager; a call without one is a set-up error.
    static CameraRigManager& Manager();
    const OffsetRotation& Row(Offsets offset) const;
    engine::FollowOffset& Follow() const;
    engine::NoiseChannel& Noise() const;

    bool _shaking = false;
    engine::Weak<engine::VirtualCamera> _virtualCamera;
    engine::Weak<engine::FollowOffset> _followOffset;
    engine::Weak<engine::NoiseChannel> _noise;
};
