#pragma once
// The rig driver on the main camera: each update it makes the highest-priority enabled virtual camera
// live, updates it and writes its view to its own node (and the field of view to its Camera). When
// the live camera changes it blends from the old view to the new one over the default blend; the
// camera blended from keeps updating meanwhile. The first view after enabling is a cut.
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tween/Ease.h"

namespace engine {

class VirtualCamera;

class CameraRigDriver : public Component {
public:
    /// When the cameras update and the view is written.
    enum class UpdateMethod {
        FixedUpdate,  ///< after each physics step (step 2), with the fixed step
        LateUpdate,   ///< once a frame after LateUpdate (step 6), with the frame's game time
        SmartUpdate,  ///< each camera when its targets move: in physics steps or per frame; written per frame
        ManualUpdate, ///< only when ManualUpdate is called
    };
    /// When the blend's clock runs.
    enum class BlendUpdateMethod { FixedUpdate, LateUpdate };
    /// How a change of live camera is blended (a time of 0 cuts).
    struct Blend {
        Ease ease = Ease::InOutSine;
        float time = 2.0f; ///< seconds, >= 0
    };

    UpdateMethod updateMethod = UpdateMethod::SmartUpdate;
    BlendUpdateMethod blendUpdateMethod = BlendUpdateMethod::LateUpdate;
    Blend defaultBlend;

    /// The camera that drives the view now (the one blended to during a blend), or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    /// Whether a blend is under way, how far (0..1, before its ease), and from which camera
    /// (nullptr when from a still view: a blend that was cut short).
    bool IsBlending() const { return _blending; }
    float BlendFraction() const;
    VirtualCamera* BlendingFrom() const { return _blending ? _from.Get() : nullptr; }
    /// The view written last.
    const CameraState& Output() const { return _output; }
    /// Whether it drives `camera` or blends from it.
    bool IsLive(const VirtualCamera& camera) const;

    /// With ManualUpdate: chooses, updates and writes now, over this frame's game time (Time::DeltaTime).
    void ManualUpdate();

    /// The rig module's calls: after a physics step, and after LateUpdate.
    void PhysicsStep(float fixedDeltaTime);
    void LateStep(float deltaTime);

    /// Signs in with the rig (its first view is then a cut) and out again.
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Which { All, PhysicsTargets, FrameTargets };
    void ChooseActive();
    void UpdateCameras(float deltaTime, Which which, std::uint64_t stamp);
    void AdvanceBlend(float deltaTime);
    void Write();

    Weak<VirtualCamera> _active, _from;
    CameraState _fromState, _output;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    float _blendTime = 0.0f;
    Ease _blendEase = Ease::Linear;
};

} // namespace engine
