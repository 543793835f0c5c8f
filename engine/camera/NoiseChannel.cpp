/*
 * Runs a noise clock at the frequency gain and samples the profile at that time, giving zero
 * offsets without a profile or amplitude gain.
 */
#include "engine/camera/NoiseChannel.h"

namespace engine {

void NoiseChannel::Advance(float deltaTime) { _time += static_cast<double>(deltaTime) * frequencyGain; }

void NoiseChannel::Offsets(Vector3& position, Vector3& rotation) const {
    position = rotation = Vector3(0.0f);
    if (!noiseProfile || amplitudeGain == 0.0f) return;
    noiseProfile->Sample(_time, seed, position, rotation);
    position *= amplitudeGain;
    rotation *= amplitudeGain;
}

} // namespace engine
