#pragma once
// Gives a tall phone's extra height to what the camera looks down on. A camera that keeps a 9:16
// phone's width (Camera::keepWidthBelowAspect) sees more above and below on a taller screen, and
// all it shows stands shorter there. On such a screen this node, the camera's mount, swings the
// camera up around `pivot`, nearer overhead, where a body lying along the view stands taller on the
// screen; the camera turns back up part of the way, so that the road ahead stays in sight and the
// pivot comes lower on the screen, into the room the taller screen adds below. On a screen as wide
// as the kept width or wider, both stay as they were built. It follows the screen's shape each
// frame, and only while the camera rides this node.
//
// The mount sits on the parent's origin, so that local positions given in the parent's frame (the
// camera's own moves) keep their meaning: they swing with it around the pivot.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class TallScreenTilt : public engine::Component {
public:
    /// The point the camera swings around, in the parent's frame.
    engine::Vector3 pivot{0.0f};
    /// The camera, a child of this node; its rotation as built is taken at Start.
    engine::Transform* camera = nullptr;
    /// Degrees the camera swings up around the pivot, and turns back up about its own side axis,
    /// for each degree the taller screen adds to half the camera's height of view.
    float swingPerDegree = 0.0f;
    float lookUpPerDegree = 0.0f;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Quaternion _builtRotation = engine::IdentityRotation();
    float _applied = 0.0f;
};
