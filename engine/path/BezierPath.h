#pragma once
// A Bezier path on a scene object: cubic segments whose points live in the object's local space,
// anchors at 0, 3, 6 ... with their two controls beside them. Sampling goes through the vertex path
// (rebuilt whenever the points change) and the object's current placement, so it answers in world space.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/path/VertexPath.h"

namespace engine {

class BezierPath : public Component {
public:
    /// What sampling does with a distance beyond the ends.
    enum class EndOfPath { Loop, Stop };

    /// Distance between the vertex path's vertices, local units (> 0).
    float vertexSpacing = 0.1f;

    /// Replaces every point (3n + 1 of them, n >= 1, local space); notifies the listeners.
    void SetPoints(std::vector<Vector3> points);
    /// Every point in local space, anchors and controls in path order.
    const std::vector<Vector3>& Points() const { return _points; }
    /// Number of points (3n + 1).
    int NumPoints() const { return static_cast<int>(_points.size()); }
    /// Number of cubic segments (n).
    int NumSegments() const { return _points.empty() ? 0 : (NumPoints() - 1) / 3; }
    /// Whether point `index` is an anchor (0, 3, 6 ...) rather than a control.
    static bool IsAnchor(int index) { return index % 3 == 0; }
    /// Point `index` in local space; throws std::out_of_range for a missing one.
    Vector3 GetPoint(int index) const;

    /// Moves point `index` to `position` (local space). An anchor carries its controls along by the
    /// same offset. `notify` false is a silent move: the sampling sees it, the listeners are not told.
    void MovePoint(int index, Vector3 position, bool notify = true);

    /// Adds a change listener (called after every notified change); returns its id.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);
    /// Tells the listeners that the path changed.
    void NotifyChanged();
    /// Counts every change of the points, silent or not.
    std::uint64_t Version() const { return _version; }

    /// The sampled path in local space (rebuilt on first use after a change).
    const VertexPath& Vertices() const;
    /// Arc length in world units (local length times the object's scale, taken as uniform).
    float Length() const;

    /// World point and rotation at time t; a time beyond 0..1 wraps around (1.25 is 0.25).
    Vector3 GetPointAtTime(float t) const;
    Quaternion GetRotationAtTime(float t) const;
    /// World unit direction of travel at time t (same wrap rule).
    Vector3 GetDirectionAtTime(float t) const;
    /// The same by world distance from the start; beyond the ends it loops or stops.
    Vector3 GetPointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Quaternion GetRotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    /// The time of a world distance under the end rule.
    float TimeAtDistance(float distance, EndOfPath end) const;

private:
    void Changed(bool notify);
    float Scale() const;

    std::vector<Vector3> _points{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2), Vector3(0, 0, 3)};
    std::uint64_t _version = 0;
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> _listeners;
    int _lastListener = 0;
    mutable VertexPath _vertices;
    mutable std::uint64_t _builtVersion = ~std::uint64_t(0);
    mutable float _builtSpacing = 0.0f;
};

} // namespace engine
