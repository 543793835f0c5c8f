#pragma once
// The six planes of a camera's view volume, and the test of a box against them.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

/// A plane: the points p with dot(normal, p) + distance = 0; normal of unit length, pointing inwards.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    /// Signed distance of `p` from the plane, positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 p) const { return glm::dot(normal, p) + distance; }
};

class ViewVolume {
public:
    /// The planes of a view-projection matrix (clip z in -1..1), in the order left, right, bottom, top, near, far.
    static std::array<Plane, 6> PlanesOf(const Matrix4& viewProjection);
    /// Whether the box lies inside or crosses the volume of these planes. Inline: every renderer is
    /// tried against the view and the light each frame.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box) {
        for (const Plane& p : planes) {
            // The box corner furthest along the normal; if even it is outside, the whole box is.
            float reach = glm::dot(glm::abs(p.normal), box.extents);
            if (p.GetDistanceToPoint(box.center) + reach < 0.0f) return false;
        }
        return true;
    }
};

} // namespace engine
