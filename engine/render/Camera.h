#pragma once
// A camera: a left-handed perspective view along its node's forward (+Z) axis. The main camera is
// the first active, enabled camera marked main, in hierarchy order.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ViewVolume.h"

namespace engine {

class Camera : public Component {
public:
    /// The main camera of the current scene, or nullptr.
    static Camera* Main();

    /// Vertical field of view in degrees (1..179).
    float fieldOfView = 60.0f;
    /// Distances of the near and far planes, world units (0 < near < far).
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Fills the screen where nothing is drawn and there is no sky.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Whether this camera counts as the main one.
    bool isMain = true;
    /// Width over height; 0 follows the screen.
    float aspectOverride = 0.0f;
    /// On a picture narrower than this (width over height; 0: never), the view widens upwards and
    /// downwards so that it keeps the width of view it has at this shape: what fits the width of
    /// one phone fits the width of a taller one. Wider pictures keep `fieldOfView` and see more at
    /// the sides.
    float keepWidthBelowAspect = 0.0f;

    /// Width over height of the picture.
    float Aspect() const;
    /// The vertical field of view drawn, degrees: `fieldOfView`, widened on a picture narrower than
    /// `keepWidthBelowAspect`.
    float DrawnFieldOfView() const;
    /// World to view (left-handed, +Z ahead), ignoring the node's scale.
    Matrix4 WorldToCameraMatrix() const;
    /// View to clip (depth -1..1).
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    /// The six planes of the view volume (left, right, bottom, top, near, far), normals inwards.
    std::array<Plane, 6> ViewVolumePlanes() const { return ViewVolume::PlanesOf(ViewProjectionMatrix()); }
    /// A world point in screen pixels (origin bottom-left); z is the distance ahead of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at screen pixels (x, y) and `z` units ahead of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

} // namespace engine
