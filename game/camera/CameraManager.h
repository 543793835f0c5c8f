#pragma once
// Moves the game camera by tweens: to a named place of the scene, to another scene node, or to a
// position or rotation, in world or local coordinates. It sits on the main camera, which the rig
// carries during the run, so local moves are relative to the camera's parent. The moves are static,
// act on the scene's one manager, fill in the default length and ease, and return their tween so
// that callers can place it in their own sequences. Moves are not cancelled by later ones. A place
// may also name a field of view: a move to it by name then turns the lens with the move.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

class CameraManager : public engine::Component {
public:
    /// The named camera places.
    enum class Positions : std::int32_t { Start = 0, Fight = 1 };

    /// One row of the places table: a place, the node whose position and rotation it is, and the
    /// camera's vertical field of view there (degrees; 0 leaves the lens as it is).
    struct PosInfo {
        Positions positions = Positions::Start;
        engine::Transform* posTransform = nullptr;
        float fieldOfView = 0.0f;
    };

    /// Seconds, used when a caller passes a length of exactly 0.
    float defaultDuration = 0.0f;
    /// Used when a caller passes no ease (none when unset: a move then is a set-up error).
    std::optional<EaseSelection> defaultEase;
    /// The named places; the first row of a place is the one used.
    std::vector<PosInfo> posInfos;

    /// The scene's manager, set at creation.
    static engine::Weak<CameraManager> Instance;
    /// The place the last completed move by place name ended at.
    static Positions currentPos;

    /// Position and rotation to `to`'s (each inner tween InOutSine, the whole eased by `ease`).
    static engine::Sequence Move(const engine::Transform& to, float duration = 0.0f,
                                 const EaseSelection* ease = nullptr, bool local = false);
    /// The same to a place, and to its field of view where it names one, eased alike; currentPos
    /// becomes `position` when it completes.
    static engine::Sequence Move(Positions position, float duration = 0.0f, const EaseSelection* ease = nullptr,
                                 bool local = false);
    /// The camera's vertical field of view to `fieldOfView` degrees.
    static engine::Tween MoveFieldOfView(float fieldOfView, float duration = 0.0f, const EaseSelection* ease = nullptr);
    /// Rotation (fastest path) to the place's node's, or to Euler angles `toRot` (degrees).
    static engine::Tween MoveOnlyRot(Positions position, float duration = 0.0f, const EaseSelection* ease = nullptr,
                                     bool local = false);
    static engine::Tween MoveOnlyRot(engine::Vector3 toRot, float duration = 0.0f, const EaseSelection* ease = nullptr,
                                     bool local = false);
    /// Position to the place's node's, or to `toPos`.
    static engine::Tween MoveOnlyPos(Positions position, float duration = 0.0f, const EaseSelection* ease = nullptr,
                                     bool local = false);
    static engine::Tween MoveOnlyPos(engine::Vector3 toPos, float duration = 0.0f, const EaseSelection* ease = nullptr,
                                     bool local = false);

    void Awake() override;
    void OnDestroy() override;

private:
    /// The scene's manager; a move without one is a set-up error.
    static CameraManager& Manager();
    /// The tween `build` makes on the camera over the resolved length (seconds), eased by `ease` or the default.
    static engine::Tween EasedTween(float duration, const EaseSelection* ease,
                                    const std::function<engine::Tween(engine::Transform& camera, float length)>& build);
    /// Position and rotation to `to`'s, and the field of view to `fieldOfView` unless it is 0.
    static engine::Sequence MoveTo(const engine::Transform& to, float fieldOfView, float duration,
                                   const EaseSelection* ease, bool local);
    /// The camera on the manager's object, whose field of view a move turns.
    engine::Camera& Lens() const;
    /// `camera`'s field of view from now to `fieldOfView` over `length` seconds, not eased.
    static engine::Tween LensTween(engine::Camera& camera, float fieldOfView, float length);
    const PosInfo& GetRow(Positions positions) const;
    engine::Transform& GetPosInfo(Positions positions) const;
    engine::Vector3 GetPosInfoPos(Positions positions, bool local = false) const;
    engine::Vector3 GetPosInfoRot(Positions positions, bool local = false) const;
    float ReturnDuration(float duration) const;
    const EaseSelection& ReturnEase(const EaseSelection* ease) const;
};
