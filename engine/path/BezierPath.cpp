/*
 * Keeps a curve's control points in the object's local space and answers queries along it in world
 * space. Edits raise a version number, and Vertices rebuilds the sampled path only when a query
 * finds that number or the spacing changed. Distance queries become a time from 0 to 1 first, then
 * go through the time queries, which apply the transform.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void BezierPath::SetPoints(std::vector<Vector3> points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        throw std::invalid_argument("a Bezier path needs 3n + 1 points (n >= 1), got " + std::to_string(points.size()));
    _points = std::move(points);
    Changed(true);
}

Vector3 BezierPath::GetPoint(int index) const {
    if (index < 0 || index >= NumPoints())
        throw std::out_of_range("the path has no point " + std::to_string(index) + " (it has " +
                                std::to_string(NumPoints()) + ")");
    return _points[static_cast<size_t>(index)];
}

void BezierPath::MovePoint(int index, Vector3 position, bool notify) {
    // GetPoint also checks the index, so a bad one throws before anything is written.
    Vector3 delta = position - GetPoint(index);
    _points[static_cast<size_t>(index)] = position;
    if (IsAnchor(index)) {
        // The neighbours shift by the same delta, which keeps the curve's shape around the anchor:
        // moving anchor 3 by (1, 0, 0) moves points 2 and 4 by (1, 0, 0) too.
        if (index - 1 >= 0) _points[static_cast<size_t>(index - 1)] += delta;
        if (index + 1 < NumPoints()) _points[static_cast<size_t>(index + 1)] += delta;
    }
    Changed(notify);
}

int BezierPath::AddChangeListener(std::function<void()> listener) {
    _listeners.push_back({++_lastListener, std::move(listener)});
    return _lastListener;
}

void BezierPath::RemoveChangeListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void BezierPath::NotifyChanged() {
    // A copy, so a listener may add or remove listeners while it runs. One removed in this round
    // is still called.
    auto listeners = _listeners;
    for (const Listener& l : listeners) l.call();
}

void BezierPath::Changed(bool notify) {
    // Raised even without notice, so a silent edit still rebuilds the vertices.
    ++_version;
    if (notify) NotifyChanged();
}

const VertexPath& BezierPath::Vertices() const {
    if (_builtVersion != _version || _builtSpacing != vertexSpacing) {
        // The object's up is the local Y axis.
        _vertices = VertexPath(_points, vertexSpacing, Vector3(0, 1, 0));
        _builtVersion = _version;
        _builtSpacing = vertexSpacing;
    }
    return _vertices;
}

float BezierPath::Scale() const {
    Vector3 s = transform().LossyScale();
    // The mean stands in for uneven scales, so Length is exact only for a uniform one: (1, 2, 3)
    // counts as 2.
    return (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
}

float BezierPath::Length() const { return Vertices().Length() * Scale(); }

Vector3 BezierPath::GetPointAtTime(float t) const {
    return transform().TransformPoint(Vertices().PointAtTime(VertexPath::WrapTime(t)));
}

Quaternion BezierPath::GetRotationAtTime(float t) const {
    return transform().Rotation() * Vertices().RotationAtTime(VertexPath::WrapTime(t));
}

Vector3 BezierPath::GetDirectionAtTime(float t) const {
    return Normalized(transform().TransformDirection(Vertices().TangentAtTime(VertexPath::WrapTime(t))));
}

float BezierPath::TimeAtDistance(float distance, EndOfPath end) const {
    float length = Length();
    if (length <= 0.0f) return 0.0f;
    // With a length of 10, distance 12 gives 1.2, which Loop wraps and the other modes clamp to 1.
    float t = distance / length;
    return end == EndOfPath::Loop ? VertexPath::WrapTime(t) : std::clamp(t, 0.0f, 1.0f);
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPath end) const {
    return GetPointAtTime(TimeAtDistance(distance, end));
}

Quaternion BezierPath::GetRotationAtDistance(float distance, EndOfPath end) const {
    return GetRotationAtTime(TimeAtDistance(distance, end));
}

} // namespace engine
