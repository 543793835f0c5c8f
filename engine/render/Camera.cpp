/*
 * Picks the main camera and converts points between the world and the screen. Both conversions use
 * the same view and projection matrices, and the projection takes its angle from DrawnFieldOfView,
 * so a widened view moves drawn and picked points alike. Nothing is cached: each call reads the
 * node and the screen size afresh.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace engine {

Camera* Camera::Main() {
    for (const Scene::Gathered& g : Engine::Current().scene->GatherOf<Camera>())
        if (auto* c = static_cast<Camera*>(g.component); c->isMain) return c;
    return nullptr;
}

float Camera::Aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    int w = Screen::Width(), h = Screen::Height();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    Matrix4 placement = glm::translate(Matrix4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
    return glm::inverse(placement);
}

float Camera::DrawnFieldOfView() const {
    const float aspect = Aspect();
    if (keepWidthBelowAspect <= 0.0f || aspect >= keepWidthBelowAspect) return fieldOfView;
    // The same half-width of view: tan(h/2) = aspect * tan(v/2) at both shapes.
    const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * keepWidthBelowAspect;
    // With a field of 60 degrees kept below 0.5625, a picture of 0.45 gets 2 * atan(0.577 * 0.5625
    // / 0.45), about 71.6 degrees. The cap stays clear of 180, where the projection breaks down;
    // at the cap the width is no longer kept.
    return std::min(glm::degrees(2.0f * std::atan(halfWidth / aspect)), 170.0f);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(DrawnFieldOfView()), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    // w equals the distance ahead here, so it is zero in the camera's own plane. Behind the camera
    // it is negative and x and y come out mirrored: check z before using them.
    if (clip.w == 0.0f) return Vector3(0.0f, 0.0f, view.z);
    Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float nx = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    float ny = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    Matrix4 inverseProjection = glm::inverse(ProjectionMatrix());
    Vector4 dir = inverseProjection * Vector4(nx, ny, 1.0f, 1.0f);
    Vector3 ray = Vector3(dir) / dir.w;
    // Scaling the ray to z = 1 first makes `screen.z` a depth along the forward axis, not a length
    // along the ray.
    Vector3 view = ray / ray.z * screen.z;
    return Vector3(glm::inverse(WorldToCameraMatrix()) * Vector4(view, 1.0f));
}

} // namespace engine
