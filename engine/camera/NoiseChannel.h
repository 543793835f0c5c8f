#pragma once
// The noise channel of a virtual camera: shakes its view with a noise profile, scaled by an amplitude
// gain and sped up by a frequency gain. The noise runs on its own clock, which the camera advances as
// it updates, so the same seed and the same updates give the same shake.
#include <cstdint>
#include <memory>

#include "engine/camera/NoiseProfile.h"
#include "engine/core/Component.h"

namespace engine {

class NoiseChannel : public Component {
public:
    /// The profile played; none: no shake.
    std::shared_ptr<const NoiseProfile> noiseProfile;
    /// Scales every amplitude of the profile (0: still, 1: as authored).
    float amplitudeGain = 1.0f;
    /// Scales how fast the noise clock runs (0: frozen, 1: as authored).
    float frequencyGain = 1.0f;
    /// Picks the noise; two channels with the same seed and profile shake alike.
    std::uint32_t seed = 1;

    /// Runs the noise clock on by `deltaTime` seconds times the frequency gain.
    void Advance(float deltaTime);
    /// Seconds on the noise clock.
    double NoiseTime() const { return _time; }
    void SetNoiseTime(double seconds) { _time = seconds; }

    /// The offsets now, gain applied: position in world units along the camera's own axes, rotation in
    /// Euler degrees; zero without a profile.
    void Offsets(Vector3& position, Vector3& rotation) const;

private:
    double _time = 0.0;
};

} // namespace engine
