#pragma once
// Blends the skinned meshes of one object (the old part) into those of another (the new part) over a
// blend time in game seconds, through the handlers added to it. It lives on the old object, one per
// object, and keeps the final look after the blend until that object is blended into again or the
// converter goes. It advances in its own Update (step 3 of the frame), before the bones are animated
// and drawn.
#include <memory>
#include <vector>

#include "engine/blend/MeshBlendHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {

class GameObject;
class SkinnedMeshRenderer;

class MeshBlendConverter : public Component {
public:
    /// Starts blending `from`'s skinned meshes (its own and its descendants') into `to`'s, with a blend
    /// time of 0 and no handlers; a blend either object was in is ended first, its looks given back.
    static MeshBlendConverter& Begin(GameObject& from, GameObject& to);

    /// The blend time in seconds of game time (>= 0; 0 finishes at the next update).
    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds);

    /// Adds a handler and shows it at once at the current fraction; returns it.
    MeshBlendHandler& AddHandler(std::unique_ptr<MeshBlendHandler> handler);
    template <class H, class... Args> H& AddHandler(Args&&... args) {
        return static_cast<H&>(AddHandler(std::make_unique<H>(std::forward<Args>(args)...)));
    }

    /// How far the blend is, 0..1 (elapsed over blend time).
    float Fraction() const;
    /// Seconds of game time since the blend began.
    float Elapsed() const { return _elapsed; }
    /// Moves the blend to `seconds` (>= 0) since it began and shows it there at once: a still of
    /// the blend (with the converter disabled), or a jump ahead.
    void SetElapsed(float seconds);
    /// Whether the blend has reached its end.
    bool Finished() const { return _finished; }

    /// The object blended from: the converter's own.
    GameObject* From() const { return &gameObject(); }
    /// The object blended into (nullptr once destroyed: the blend then stops where it stands).
    GameObject* To() const { return _to.Get(); }
    /// The skinned meshes of each side, as gathered when the blend began, destroyed ones left out.
    std::vector<SkinnedMeshRenderer*> FromRenderers() const { return Live(_fromRenderers); }
    std::vector<SkinnedMeshRenderer*> ToRenderers() const { return Live(_toRenderers); }

    /// Puts back the old look (every handler reverts) and drops the handlers.
    void End();

    /// Moves the blend on by this frame's game time and shows it.
    void Update() override;
    /// A converter that goes gives the old look back.
    void OnDestroy() override { End(); }

private:
    static std::vector<SkinnedMeshRenderer*> Live(const std::vector<Weak<SkinnedMeshRenderer>>& renderers);
    void ApplyAll();

    Weak<GameObject> _to;
    std::vector<Weak<SkinnedMeshRenderer>> _fromRenderers, _toRenderers;
    std::vector<std::unique_ptr<MeshBlendHandler>> _handlers;
    float _blendTime = 0.0f;
    float _elapsed = 0.0f;
    bool _finished = false;
};

} // namespace engine
