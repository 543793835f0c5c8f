#pragma once
// Plays an animator controller on the bones under its object: each layer plays a state or
// cross-fades between two, bone by bone; a higher layer overrides the bones of its mask by its
// weight. Bones are the ordinary scene nodes named by the clips (the first of a name, depth first),
// found under this object when the controller is set, so tweens, rigid bodies and the animator move the same nodes. A
// disabled animator writes nothing. Events of the clips the playheads cross are called on the components of this object
// that handle them (AnimationEventReceiver), in clip-time order, after the pose is written. The frame advances every
// enabled animator after the tweens (AnimModule).
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {

class AnimModule;
class SkinnedMeshRenderer;

class Animator : public Component {
public:
    /// The default start time of Play and CrossFade: Play keeps a state that already plays where it
    /// is and starts any other from 0; CrossFade starts its state from 0.
    static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    /// The controller played (none: a bare animator that does nothing). Setting it finds the bones
    /// again, takes their present placement as the rest pose, and puts every layer in its default
    /// state from 0 with no trigger set.
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Finds the bones again (after the hierarchy changed), keeping what plays.
    void Rebind();

    /// Playback speed of every layer and fade, 0 or more (below 0 counts as 0).
    float speed = 1.0f;
    /// Advance in unscaled time instead of game time.
    bool unscaledTime = false;

    /// Plays `state` on `layer` (-1: the first layer that has it) from `normalizedTime` (its
    /// length's fraction), at once, ending any cross-fade. An unknown state logs one line and
    /// changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kDefaultTime);
    /// Fades from what `layer` shows now into `state` from `normalizedTimeOffset`, over
    /// `normalizedTransitionDuration` lengths of the state being left (0: plays at once). Until the
    /// fade ends, the state left stays the current one and `state` is the next.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kDefaultTime);
    /// CrossFade over `seconds` of playback (at the animator's speed 1) instead of a fraction.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTimeOffset = kDefaultTime);
    /// Sets or clears a trigger; a set trigger waits until a transition it starts takes it.
    /// An unknown name logs one line.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    /// The state `layer` plays (during a fade, the one being left) and the one it fades into
    /// (empty when not fading).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Whether the current state of `layer` is `state` ("Name" or "Layer.Name").
    bool IsCurrentState(int layer, std::string_view state) const {
        return GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
    bool HasState(std::string_view state, int layer = -1) const;

    /// Layers of the controller; a layer's index by name (-1: none); a layer's weight, 0..1.
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// Advances by `deltaTime` seconds (times `speed`): transitions, playheads, the pose written to
    /// the bones, then the events crossed. The frame calls it; nothing happens while disabled.
    void Advance(float deltaTime);
    /// Bones found (nodes the clips animate), for checks.
    int BoneCount() const { return static_cast<int>(_bones.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimModule;

    struct Playing {
        int state = -1;
        /// Seconds into the state at its own speed; grows past its length.
        double time = 0.0;
    };
    struct LayerRun {
        Playing current, next;
        bool fading = false;
        /// The fade starts from the pose the layer held when an earlier fade was cut short.
        bool frozen = false;
        double fadeElapsed = 0.0, fadeLength = 0.0;
        float weight = 1.0f;
    };
    struct Bone {
        Weak<GameObject> object;
        Transform* node = nullptr;
        /// Which of position, rotation, scale (bits 0, 1, 2) some clip animates.
        std::uint8_t animated = 0;
    };
    struct Morph {
        Weak<GameObject> object;
        SkinnedMeshRenderer* renderer = nullptr;
        int first = 0, count = 0;
    };
    struct PoseEntry {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        /// How much of each property the pose holds, 0..1 (0: nothing sampled it).
        float cover[3] = {0.0f, 0.0f, 0.0f};
    };
    struct Binding {
        const AnimationClip::Curve* curve = nullptr;
        int slot = 0;
    };
    struct PendingEvent {
        double at; // fraction of this advance
        const AnimationEvent* event;
    };

    void Bind(bool resetState);
    bool Resolve(std::string_view state, int layer, int& layerIndex, int& stateIndex, const char* call) const;
    const AnimatorController::State* StateOf(int layer, int state) const;
    const AnimationClip* ClipOf(int layer, int state) const;
    double StateLength(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, const Playing& p) const;
    int LatestState(const LayerRun& run) const { return run.fading ? run.next.state : run.current.state; }
    void PlayState(int layer, int state, float normalizedTime);
    /// The seconds of a fade `normalizedLength` long out of what `layer` plays now.
    double FadeSeconds(int layer, float normalizedLength) const;
    void CrossFadeState(int layer, int state, double seconds, float normalizedOffset);
    void StartTransitions(bool triggered);
    bool TransitionReady(const AnimatorController::Transition& t) const;
    void MovePlayhead(int layer, Playing& p, double step, bool collectEvents);
    void SampleState(int layer, const Playing& p, int buffer);
    void Mix(int into, int other, float w);
    void ApplyLayer(int layer);
    void WritePose();
    void FireEvents();
    PoseEntry* Pose(int buffer) { return _poses.data() + static_cast<size_t>(buffer) * _bones.size(); }
    float* Weights(int buffer) { return _weights.data() + static_cast<size_t>(buffer) * _weightStride; }

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerRun> _layers;
    std::vector<char> _triggers;
    std::vector<Bone> _bones;
    std::vector<Morph> _morphs;
    /// Per clip of the controller: its bindings in `_bindings` [first, first + count).
    std::vector<std::pair<int, int>> _clipBindings;
    std::vector<Binding> _bindings;
    /// Per layer, per bone then per morph: 1 inside its mask, 0 outside.
    std::vector<float> _masks;
    /// The poses, one buffer after another: rest, final, then per layer its result, the state it
    /// fades into, and the pose frozen when a fade was cut short.
    std::vector<PoseEntry> _poses;
    /// Blend-shape weights per buffer in the same order: every morph's weights, then one cover per morph.
    std::vector<float> _weights;
    size_t _weightStride = 0, _weightCount = 0;
    std::vector<PendingEvent> _pending;
    AnimModule* _module = nullptr;
};

} // namespace engine
