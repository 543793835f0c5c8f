// spectrogram: draws sounds as pictures, time across and pitch up (a log scale from 40 Hz to 20 kHz),
// loudness as brightness, so that what a sound is made of can be checked by eye.
//   spectrogram RESOURCES OUT_DIR            every table of RESOURCES/Audio/Sounds and song of
//                                            Audio/Songs, one OUT_DIR/<name>.png each
//   spectrogram --wav FILE.wav OUT.png [TRACE]  a WAV (chimera --audio-out), with a red tick at the
//                                            top at each "sound" line of TRACE
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Image.h"

namespace {

// Samples in each analysed frame. It has to be a power of two, because Fft halves its way through
// the length.
constexpr int kWindow = 2048;
// The rows share the range by equal ratios: each spans 500^(1/240), about 2.6 percent in pitch, so
// an octave takes the same height anywhere in the picture.
constexpr int kRows = 240;
constexpr double kLowHz = 40.0, kHighHz = 20000.0;

// Forward transform in place, radix 2, without scaling the result; Draw divides by the window's
// gain itself. The length must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the values in bit-reversed order, which the passes below need as their input. j is i
    // with its bits reversed, advanced by carrying from the top bit down: for n = 8 it goes 4, 2,
    // 6 as i goes 1, 2, 3. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into ones of len; wk steps through the
    // roots of unity for that length.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Dark blue through red to yellow-white as the level rises from -90 dB to 0 dB of full scale.
void Heat(double level, std::uint8_t* px) {
    // Levels outside the range are clamped. The channels start one after another: red from -66 dB,
    // green from -36 dB, while blue fades out by -30 dB. At -45 dB, t is 0.5 and the pixel is 178,
    // 0, 127.
    const double t = std::clamp((level + 90.0) / 90.0, 0.0, 1.0);
    px[0] = static_cast<std::uint8_t>(255.0 * std::clamp(3.0 * t - 0.8, 0.0, 1.0));
    px[1] = static_cast<std::uint8_t>(255.0 * std::clamp(3.0 * t - 1.8, 0.0, 1.0));
    px[2] = static_cast<std::uint8_t>(255.0 * std::clamp(t < 0.4 ? 1.5 * t + 0.1 : 2.0 - 3.0 * t, 0.0, 1.0));
    px[3] = 255;
}

engine::Image Draw(const std::vector<float>& samples, int columns, const std::vector<double>& marks) {
    // Short sounds can ask for 0 columns, and the division below needs at least one.
    columns = std::max(1, columns);
    const double hop = static_cast<double>(samples.size()) / columns;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(columns) * kRows * 4);
    std::vector<std::complex<double>> frame(kWindow);
    for (int c = 0; c < columns; ++c) {
        const auto centre = static_cast<long long>(hop * (c + 0.5));
        // The frame is refilled for every column, as Fft overwrites it. Places before the start or
        // past the end count as silence, so the first and last columns still get full frames.
        for (int i = 0; i < kWindow; ++i) {
            const long long at = centre - kWindow / 2 + i;
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kWindow - 1));
            const bool inside = at >= 0 && at < static_cast<long long>(samples.size());
            frame[i] = inside ? hann * samples[static_cast<std::size_t>(at)] : 0.0;
        }
        Fft(frame);
        for (int r = 0; r < kRows; ++r) {
            // Row 0 is the top: the highest pitch.
            const double f0 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(kRows - 1 - r) / kRows);
            const double f1 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(kRows - r) / kRows);
            const double perBin = static_cast<double>(engine::audio::sampleRate) / kWindow;
            // A low row is narrower than one bin: the bottom one covers 40 to about 41 Hz. Taking
            // at least one bin keeps such rows from staying empty, at the price of neighbours
            // showing the same bin.
            const int b0 = static_cast<int>(f0 / perBin), b1 = std::max(b0 + 1, static_cast<int>(f1 / perBin));
            double peak = 0.0;
            // The loudest bin stands for the row, so a pure tone keeps its brightness in the high
            // rows that span many bins. Bins from kWindow / 2 up only mirror the lower ones for
            // real input. The 1e-9 below keeps silence away from log10(0), at -180 dB.
            for (int b = b0; b < b1 && b < kWindow / 2; ++b) peak = std::max(peak, std::abs(frame[b]));
            // A full-scale sine through the Hann window peaks at a quarter of the window.
            Heat(20.0 * std::log10(peak / (kWindow / 4.0) + 1e-9),
                 &rgba[(static_cast<std::size_t>(r) * columns + c) * 4]);
        }
    }
    const double seconds = static_cast<double>(samples.size()) / engine::audio::sampleRate;
    // Drawn after the spectrum, which would otherwise paint over the ticks. In a 10 second sound
    // of 400 columns a mark at 2.5 falls on column 100; marks outside the sound are skipped.
    for (double t : marks) {
        const int c = static_cast<int>(t / seconds * columns);
        if (c < 0 || c >= columns) continue;
        for (int r = 0; r < 12; ++r) {
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(r) * columns + c) * 4];
            px[0] = 255, px[1] = 40, px[2] = 40;
        }
    }
    return engine::Image(columns, kRows, std::move(rgba));
}

// The mono mix of a 16-bit stereo WAV written by chimera --audio-out.
std::vector<float> ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Accepts only the plain layout with a 44-byte header, where "data" sits at byte 36. Anything
    // else, a missing file included, gives an empty result, which main reports as an error.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return {};
    std::vector<float> mono;
    // Four bytes hold one left and one right sample; an incomplete group at the end is dropped.
    for (std::size_t i = 44; i + 3 < bytes.size(); i += 4) {
        // Joins two little-endian bytes. They pass through uint8_t first, since a negative char
        // would fill the upper bits with ones.
        auto sample = [&](std::size_t at) {
            return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                             (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
        };
        // The sum is taken as int, so it can't overflow, and 65536 both averages the two channels
        // and scales to -1..1.
        mono.push_back(static_cast<float>(sample(i) + sample(i + 2)) / 65536.0f);
    }
    return mono;
}

// Takes the time from lines such as "1.25 sound ..." and skips those that don't start with a
// number followed by that word. A file that can't be opened gives no times, and so no ticks.
std::vector<double> SoundTimes(const std::filesystem::path& trace) {
    std::vector<double> times;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t = 0.0;
        std::string event;
        if (words >> t >> event && event == "sound") times.push_back(t);
    }
    return times;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting makes the order of work and messages repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--wav") {
        const std::vector<float> mono = ReadWav(argv[2]);
        if (mono.empty()) {
            std::fprintf(stderr, "spectrogram: %s: not a WAV of chimera --audio-out\n", argv[2]);
            return 1;
        }
        const std::vector<double> marks = argc >= 5 ? SoundTimes(argv[4]) : std::vector<double>{};
        // About 40 columns a second, at most 4000 in all.
        const int columns = static_cast<int>(std::min<std::size_t>(4000, mono.size() / 1200));
        return Draw(mono, columns, marks).SavePng(argv[3]) ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: spectrogram RESOURCES OUT_DIR | spectrogram --wav FILE.wav OUT.png [TRACE]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1], out = argv[2];
    const auto sounds = Names(root / "Audio" / "Sounds"), songs = Names(root / "Audio" / "Songs");
    const engine::SoundBank bank = engine::SoundBank::Load(root, sounds, songs);
    // A problem while loading doesn't stop the drawing of the rest, but the exit code will be 1.
    for (const std::string& problem : bank.problems) std::fprintf(stderr, "spectrogram: %s\n", problem.c_str());
    std::filesystem::create_directories(out);
    bool ok = bank.problems.empty();
    // A name the bank has no buffer for is skipped here. SavePng stands left of the && so that it
    // still runs after an earlier failure.
    auto draw = [&](const std::string& name, const engine::SoundBuffer* b, int perSecond) {
        if (!b) return;
        const double seconds = static_cast<double>(b->samples.size()) / engine::audio::sampleRate;
        ok = Draw(b->samples, std::max(60, static_cast<int>(seconds * perSecond)), {}).SavePng(out / (name + ".png")) &&
             ok;
    };
    // Sounds get far more columns per second than songs, to show their short details: half a
    // second gives 200 columns, and a tenth of a second is raised from 40 to 60.
    for (const std::string& name : sounds) draw(name, bank.Sound(name), 400);
    for (const std::string& name : songs) draw(name, bank.Song(name), 60);
    std::printf("spectrogram: %zu sounds and %zu songs in %.0f ms, drawn into %s\n", sounds.size(), songs.size(),
                bank.milliseconds, out.string().c_str());
    return ok ? 0 : 1;
}
