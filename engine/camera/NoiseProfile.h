#pragma once
// A noise profile: the octaves of smooth noise that shake a camera, for its position (world units,
// along the camera's own axes) and its rotation (degrees about its axes). A data asset in JSON:
//   { "position": [ { "frequency": [x, y, z], "amplitude": [x, y, z] }, ... ],
//     "rotation": [ { "frequency": [x, y, z], "amplitude": [x, y, z] }, ... ] }
// frequencies in cycles a second, amplitudes >= 0; either list may be left out, not both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DataReader;

/// One octave per axis: how fast (Hz, >= 0) and how far (>= 0) the noise swings.
struct NoiseOctave {
    Vector3 frequency{1.0f};
    Vector3 amplitude{0.0f};
};

class NoiseProfile {
public:
    /// Where it came from, for messages.
    std::string name;
    std::vector<NoiseOctave> position;
    std::vector<NoiseOctave> rotation;

    /// The profile at a resource path ("Noise/Shake" reads Noise/Shake.json under the resources folder);
    /// a DataError names the file and the field when it is missing, malformed or has no octave.
    static std::shared_ptr<const NoiseProfile> Load(const std::string& path);

    /// The position (world units) and rotation (Euler degrees) offsets at `time` seconds of noise time
    /// for `seed`: smooth in time, the same for the same time and seed, each axis within the sum of
    /// its amplitudes.
    void Sample(double time, std::uint32_t seed, Vector3& positionOffset, Vector3& rotationOffset) const;
    /// The largest offset each axis can reach: the sums of the amplitudes.
    Vector3 PositionReach() const;
    Vector3 RotationReach() const;
};

/// Reads a profile from a data asset (see NoiseProfile); refuses one with no octave.
void Read(const DataReader& reader, NoiseProfile& out);
void Read(const DataReader& reader, NoiseOctave& out);

} // namespace engine
