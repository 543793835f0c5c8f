#pragma once
// An axis-aligned box: a centre and half sizes (extents), in whatever space its owner says.
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    /// Half the size on each axis, >= 0.
    Vector3 extents{0.0f};

    Bounds() = default;
    /// A box of this centre and full size.
    Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}
    /// The box from its two corners.
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    /// Grows the box to hold `point`.
    void Encapsulate(Vector3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    bool Contains(Vector3 p) const {
        return glm::all(glm::lessThanEqual(Min(), p)) && glm::all(glm::lessThanEqual(p, Max()));
    }
    /// The axis-aligned box around this box carried through `m` (an affine matrix).
    Bounds Transformed(const Matrix4& m) const {
        Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Matrix4 a = m;
        Vector3 e{0.0f};
        for (int axis = 0; axis < 3; ++axis)
            for (int k = 0; k < 3; ++k) e[axis] += std::abs(a[k][axis]) * extents[k];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

} // namespace engine
