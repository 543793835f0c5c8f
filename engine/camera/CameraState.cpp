/*
 * Mixes two camera views for blending, holding t to 0..1 and normalising the rotation so that
 * rounding cannot leave it off unit length.
 */
#include "engine/camera/CameraState.h"

#include <algorithm>

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraState out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = engine::Lerp(a.fieldOfView, b.fieldOfView, t);
    return out;
}

} // namespace engine
