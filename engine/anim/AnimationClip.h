#pragma once
// A clip: key-framed curves of named nodes (position, rotation, scale, blend-shape weights) over a
// length in seconds, and the events it calls. Sampled at any time, looping or clamped.
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Math.h"

namespace engine {

class AnimationClip {
public:
    /// What a curve moves: a node's local placement, or the blend-shape weights (0..100) of its mesh.
    enum class Property { Position, Rotation, Scale, BlendShapeWeights };
    /// How values go between keys: held, straight (rotations the short way), or along tangents.
    enum class Interpolation { Step, Linear, CubicSpline };

    /// One animated property of one node.
    struct Curve {
        /// The name of the node it moves (found under the animator's object).
        std::string target;
        Property property = Property::Position;
        Interpolation interpolation = Interpolation::Linear;
        /// Floats a value: 3 (position, scale), 4 (rotation x, y, z, w), one per blend shape.
        int components = 3;
        /// Key times in seconds, not decreasing.
        std::vector<float> times;
        /// `components` floats a key; cubic-spline keys hold in-tangent, value, out-tangent.
        std::vector<float> values;

        /// Writes the value at `time` seconds into out[0..components): the first key before the
        /// first time, the last after the last; rotations come out of unit length.
        void Evaluate(float time, float* out) const;
    };

    /// The animation's name in its model.
    std::string name;
    /// Seconds; the last key time of any curve.
    float length = 0.0f;
    std::vector<Curve> curves;
    /// In time order (AddEvent keeps it).
    std::vector<AnimationEvent> events;

    /// Adds an event after those at the same time or earlier.
    void AddEvent(AnimationEvent event);
    /// The clip time (s) of a playhead `seconds` from the start: wrapped into [0, length) when
    /// looping, else held at the length; a clip of no length is always at 0.
    double TimeAt(double seconds, bool loop) const;
};

} // namespace engine
