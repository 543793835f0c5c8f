#pragma once
// A Bezier path sampled as a polyline at (nearly) even arc-length spacing, in the path's local space.
// Time t runs 0..1 along the arc length: t = distance / length.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class VertexPath {
public:
    VertexPath() = default;
    /// Samples the cubic segments of `points` (3n + 1 of them, n >= 1) every `spacing` units (> 0);
    /// throws std::invalid_argument for a segment of no finite length or one of more than two million
    /// vertices.
    /// `up` is the local up the rotations keep (the path's own up axis).
    VertexPath(const std::vector<Vector3>& points, float spacing, Vector3 up = Vector3(0, 1, 0));

    /// Total arc length, local units.
    float Length() const { return _length; }
    /// Number of vertices, the start and the end included.
    int VertexCount() const { return static_cast<int>(_points.size()); }
    /// Vertex i, local space.
    Vector3 Point(int i) const { return _points[static_cast<size_t>(i)]; }
    /// Unit tangent at vertex i.
    Vector3 Tangent(int i) const { return _tangents[static_cast<size_t>(i)]; }
    /// Unit up at vertex i, perpendicular to the tangent.
    Vector3 Up(int i) const { return _ups[static_cast<size_t>(i)]; }
    /// Arc length from the start to vertex i.
    float Distance(int i) const { return _distances[static_cast<size_t>(i)]; }

    /// The point, unit tangent, up and rotation at time t, clamped to 0..1 (local space).
    Vector3 PointAtTime(float t) const;
    Vector3 TangentAtTime(float t) const;
    Vector3 UpAtTime(float t) const;
    /// Looks along the tangent with the path's up (Z forward, Y up).
    Quaternion RotationAtTime(float t) const;

    /// The time beyond 0..1 wrapped back into it (1.25 -> 0.25, -0.25 -> 0.75); 0..1 stays as is.
    static float WrapTime(float t);

private:
    /// The vertex before time t and the fraction towards the next one.
    void Locate(float t, int& index, float& fraction) const;

    std::vector<Vector3> _points;
    std::vector<Vector3> _tangents;
    std::vector<Vector3> _ups;
    std::vector<float> _distances;
    float _length = 0.0f;
};

} // namespace engine
