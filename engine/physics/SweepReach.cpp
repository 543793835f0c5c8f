#include "engine/physics/SweepReach.h"

#include <algorithm>

namespace engine {

namespace {

// Bullet's search reports a hit once its shapes come within 1 mm; the rest is room for rounding.
constexpr btScalar kReach = 0.001f + 0.004f;

// The closest distance between the segments p1-q1 and p2-q2.
btScalar SegmentDistance(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    constexpr btScalar tiny = 1e-12f;
    btScalar s = 0.0f, t = 0.0f;
    if (a <= tiny && e <= tiny) return r.length();
    if (a <= tiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= tiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length();
}

// No more than the distance from the segment to the box of `half` extents about `placement`: the gap
// between the box and the segment's own box in the box's frame.
btScalar BoxDistanceBelow(const btVector3& from, const btVector3& to, const btTransform& placement,
                          const btVector3& half) {
    const btVector3 a = placement.invXform(from), b = placement.invXform(to);
    btVector3 low = a, high = a;
    low.setMin(b);
    high.setMax(b);
    btVector3 gap(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i) gap[i] = std::max({btScalar(0), low[i] - half[i], -half[i] - high[i]});
    return gap.length();
}

} // namespace

bool SweepMayReach(const btVector3& from, const btVector3& to, btScalar radius, const btCollisionObject& other) {
    const btCollisionShape& shape = *other.getCollisionShape();
    const btTransform& placement = other.getWorldTransform();
    btScalar apart;
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        apart = SegmentDistance(from, to, placement.getOrigin(), placement.getOrigin()) - sphere.getRadius();
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        // A capsule is its axis grown by its radius (its whole radius is its margin).
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 axis(0.0f, 0.0f, 0.0f);
        axis[capsule.getUpAxis()] = capsule.getHalfHeight();
        apart = SegmentDistance(from, to, placement * axis, placement * -axis) - capsule.getRadius();
        break;
    }
    case BOX_SHAPE_PROXYTYPE: {
        // The margin rounds the corners inside these extents.
        const auto& box = static_cast<const btBoxShape&>(shape);
        apart = BoxDistanceBelow(from, to, placement, box.getHalfExtentsWithMargin());
        break;
    }
    default:
        return true;
    }
    return apart - radius <= kReach;
}

} // namespace engine
