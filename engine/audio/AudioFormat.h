#pragma once
// The one format the audio runs in, from the synthesizer to the device and the WAV file.

namespace engine::audio {

/// Frames a second everywhere: the synthesizer's buffers, the mixer, the device and the WAV file.
inline constexpr int sampleRate = 48000;
/// The mixer's output is interleaved stereo (left, right).
inline constexpr int channels = 2;

} // namespace engine::audio
