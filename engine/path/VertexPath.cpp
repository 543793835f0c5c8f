/*
 * Turns a chain of cubic Bezier segments into a polyline with a vertex about every `spacing` units
 * of arc length, then answers queries by time along that length. The constructor does the costly
 * work once: it walks the curve in fine steps and fills four parallel arrays of points, tangents,
 * ups and distances. Each time query goes through Locate, which turns t into a vertex index and a
 * fraction, and blends the two neighbouring entries. An empty path answers with fixed defaults.
 */
#include "engine/path/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Euler.h"

namespace engine {

namespace {

// The most walking steps of one segment (8 a vertex, so two million vertices): a road of 1000 units
// at spacing 0.1 takes 80,000; past this the path's memory would outgrow what any scene holds.
constexpr int kMostSteps = 16'000'000;

Vector3 Cubic(const Vector3* p, float t) {
    float u = 1.0f - t;
    return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

Vector3 CubicDerivative(const Vector3* p, float t) {
    float u = 1.0f - t;
    return 3.0f * u * u * (p[1] - p[0]) + 6.0f * u * t * (p[2] - p[1]) + 3.0f * t * t * (p[3] - p[2]);
}

// Removes from `up` its part along the tangent, leaving a perpendicular. Where the path runs along
// `up` almost nothing remains, so the previous vertex's up is flattened instead, which avoids a
// sudden roll. A path that starts vertical has no other previous up: tangent (0,1,0) then takes
// the cross product, (0,0,-1).
Vector3 UpFor(Vector3 tangent, Vector3 up, Vector3 previous) {
    Vector3 u = up - glm::dot(up, tangent) * tangent;
    if (glm::length(u) < 1e-4f) u = previous - glm::dot(previous, tangent) * tangent;
    u = Normalized(u);
    return u == Vector3(0.0f) ? Normalized(glm::cross(tangent, Vector3(1, 0, 0))) : u;
}

} // namespace

VertexPath::VertexPath(const std::vector<Vector3>& points, float spacing, Vector3 up) {
    // Accepts 4, 7, 10... points. The size test comes first because size() - 1 would wrap around
    // on an empty vector.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        throw std::invalid_argument("a Bezier path needs 3n + 1 points (n >= 1), got " + std::to_string(points.size()));
    // Written as a negation so that NaN is refused too.
    if (!(spacing > 0.0f)) throw std::invalid_argument("the vertex spacing must be above 0");
    up = Normalized(up);

    // Walk each segment finely, and emit a vertex every `spacing` of arc length along the walk.
    const size_t segments = (points.size() - 1) / 3;
    Vector3 previousUp = up;
    auto emit = [&](Vector3 p, Vector3 derivative, float distance) {
        Vector3 tangent = Normalized(derivative);
        // The derivative vanishes where a control lies on its anchor, so the last direction is
        // kept.
        if (tangent == Vector3(0.0f)) tangent = _tangents.empty() ? Vector3(0, 0, 1) : _tangents.back();
        previousUp = UpFor(tangent, up, previousUp);
        _points.push_back(p);
        _tangents.push_back(tangent);
        _ups.push_back(previousUp);
        _distances.push_back(distance);
    };

    float travelled = 0.0f;
    float nextAt = spacing;
    emit(points[0], CubicDerivative(points.data(), 0.0f), 0.0f);
    for (size_t s = 0; s < segments; ++s) {
        const Vector3* p = points.data() + s * 3;
        // The control polygon is never shorter than the curve, so its length bounds the steps
        // needed: hull 10 at spacing 0.5 gives 160.
        float hull = glm::distance(p[0], p[1]) + glm::distance(p[1], p[2]) + glm::distance(p[2], p[3]);
        // Compared before it becomes an int: a hull of no number or too long for the walk is refused.
        float walk = std::ceil(hull / spacing * 8.0f);
        if (!(walk <= static_cast<float>(kMostSteps)))
            throw std::invalid_argument("a Bezier segment of hull " + std::to_string(hull) + " at spacing " +
                                        std::to_string(spacing) + " takes more than " + std::to_string(kMostSteps) +
                                        " steps");
        int steps = std::max(8, static_cast<int>(walk));
        Vector3 last = p[0];
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Vector3 q = Cubic(p, t);
            float step = glm::distance(last, q);
            // One step may cross several marks. With travelled 0.9, step 0.3 and nextAt 1.0, f is
            // 1/3. Neither counter restarts at a segment, so the spacing runs on across anchors.
            while (step > 0.0f && travelled + step >= nextAt) {
                float f = (nextAt - travelled) / step;
                float tAt = (static_cast<float>(i - 1) + f) / static_cast<float>(steps);
                emit(last + (q - last) * f, CubicDerivative(p, tAt), nextAt);
                nextAt += spacing;
            }
            travelled += step;
            last = q;
        }
    }
    // The end point itself, unless the last even vertex already lies on it.
    const Vector3* lastSegment = points.data() + (segments - 1) * 3;
    // Length 10.2 at spacing 0.5 leaves 0.2 after the vertex at 10.0, so a shorter last span is
    // added.
    if (travelled - _distances.back() > spacing * 1e-3f)
        emit(points.back(), CubicDerivative(lastSegment, 1.0f), travelled);
    else _points.back() = points.back();
    _length = _distances.back();
}

float VertexPath::WrapTime(float t) {
    // Exactly 1 stays 1, keeping the path's end reachable, while 2 becomes 0.
    if (t >= 0.0f && t <= 1.0f) return t;
    return t - std::floor(t);
}

void VertexPath::Locate(float t, int& index, float& fraction) const {
    if (_points.size() < 2 || _length <= 0.0f) {
        index = 0;
        fraction = 0.0f;
        return;
    }
    float d = std::clamp(t, 0.0f, 1.0f) * _length;
    // Finds the last vertex at or before d. Distances 0, 0.5, 1.0, 1.2 at t = 0.5 give d = 0.6,
    // index 1, fraction 0.2.
    auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    size_t i = it == _distances.begin() ? 0 : static_cast<size_t>(it - _distances.begin()) - 1;
    // At t = 1 the search lands on the last vertex; stepping back one keeps i + 1 valid, with
    // fraction 1.
    i = std::min(i, _points.size() - 2);
    float span = _distances[i + 1] - _distances[i];
    index = static_cast<int>(i);
    fraction = span > 0.0f ? std::clamp((d - _distances[i]) / span, 0.0f, 1.0f) : 0.0f;
}

Vector3 VertexPath::PointAtTime(float t) const {
    if (_points.empty()) return Vector3(0.0f);
    int i;
    float f;
    Locate(t, i, f);
    if (_points.size() < 2) return _points[0];
    return glm::mix(_points[static_cast<size_t>(i)], _points[static_cast<size_t>(i) + 1], f);
}

Vector3 VertexPath::TangentAtTime(float t) const {
    if (_points.empty()) return Vector3(0, 0, 1);
    int i;
    float f;
    Locate(t, i, f);
    if (_points.size() < 2) return _tangents[0];
    // Opposite tangents can cancel to zero when blended; the earlier vertex's then stands in.
    Vector3 v = Normalized(glm::mix(_tangents[static_cast<size_t>(i)], _tangents[static_cast<size_t>(i) + 1], f));
    return v == Vector3(0.0f) ? _tangents[static_cast<size_t>(i)] : v;
}

Vector3 VertexPath::UpAtTime(float t) const {
    if (_points.empty()) return Vector3(0, 1, 0);
    int i;
    float f;
    Locate(t, i, f);
    if (_points.size() < 2) return _ups[0];
    Vector3 v = Normalized(glm::mix(_ups[static_cast<size_t>(i)], _ups[static_cast<size_t>(i) + 1], f));
    return v == Vector3(0.0f) ? _ups[static_cast<size_t>(i)] : v;
}

Quaternion VertexPath::RotationAtTime(float t) const { return LookRotation(TangentAtTime(t), UpAtTime(t)); }

} // namespace engine
