/*
 * Renders the mixer in blocks sized by a running clock and gathers the wanted ones in memory as
 * 16-bit samples; Write then puts them all behind a 44-byte WAV header.
 */
#include "engine/audio/WavCapture.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioFormat.h"

namespace engine {

namespace {

// Low byte first, as WAV wants, whatever the machine's own byte order: 48000 (0xBB80) in 4 bytes
// goes out as 80 BB 00 00.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

void WavCapture::Pull(Mixer& mixer, double seconds, bool keep) {
    // Frames counted from the total time, so that frame lengths that are no whole number of samples
    // do not drift.
    _seconds += seconds;
    const long long until = std::llround(_seconds * audio::sampleRate);
    // At 48 kHz, pulls of 1/144 s give 333, 334 and 333 frames, 1000 in all.
    const int frames = static_cast<int>(until - _frames);
    _frames = until;
    if (frames <= 0) return;
    _block.resize(static_cast<std::size_t>(frames) * audio::channels);
    mixer.Render(_block.data(), frames);
    if (!keep) return;
    for (float s : _block) _samples.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0f)));
}

bool WavCapture::Write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto data = static_cast<std::uint32_t>(_samples.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // The bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data chunk's
    // head, then the samples.
    Put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, audio::channels, 2);
    Put(out, audio::sampleRate, 4);
    Put(out, audio::sampleRate * audio::channels * 2, 4);
    Put(out, audio::channels * 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, data, 4);
    for (std::int16_t s : _samples) Put(out, static_cast<std::uint16_t>(s), 2);
    // Flushed before the test, so a failure in writing the last buffered bytes also returns false.
    return static_cast<bool>(out.flush());
}

} // namespace engine
