/*
 * Turns a time and a seed into smooth pseudo-random offsets, and reads and checks the octaves that
 * shape them. Sample sums the octaves, giving each axis of each octave its own hashed noise
 * channel; it keeps no state, so equal inputs give equal offsets.
 */
#include "engine/camera/NoiseProfile.h"

#include <cmath>

#include "engine/core/Resources.h"

namespace engine {

namespace {
std::uint32_t Hash(std::uint32_t x) {
    // A full-avalanche integer mix, so neighbouring lattice points get unrelated gradients.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Gradient noise in one dimension: smooth (quintic fade), zero at the lattice points, within -1..1.
double GradientNoise(double x, std::uint32_t channel) {
    double cell = std::floor(x);
    double f = x - cell;
    // By way of a signed integer, because converting a negative double straight to unsigned is
    // undefined; negative cells wrap round instead.
    auto lattice = static_cast<std::uint32_t>(static_cast<std::int64_t>(cell));
    // The hash spans 0 to 4294967295, so the division gives 0..2 and the subtraction -1..1.
    auto gradient = [channel](std::uint32_t i) { return Hash(channel ^ Hash(i)) / 2147483647.5 - 1.0; };
    double u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
    // Each term vanishes at its own lattice point. Halfway, with gradients 1 and -1, both terms
    // are 0.25, and their sum of 0.5 doubles to the limit of 1.
    double n = (1.0 - u) * gradient(lattice) * f + u * gradient(lattice + 1u) * (f - 1.0);
    return 2.0 * n; // |n| <= 0.5 with gradients in -1..1 and this fade
}

Vector3 SampleOctaves(const std::vector<NoiseOctave>& octaves, double time, std::uint32_t seed, std::uint32_t kind) {
    Vector3 out(0.0f);
    for (std::uint32_t k = 0; k < octaves.size(); ++k)
        for (int axis = 0; axis < 3; ++axis) {
            // k * 3 + axis numbers the axes without overlap (octave 1, axis 2 is 5), and kind
            // keeps position apart from rotation.
            std::uint32_t channel = Hash(seed ^ Hash(kind * 0x9e3779b9u + k * 3u + static_cast<std::uint32_t>(axis)));
            // Each channel starts at its own place on the lattice, so the axes do not swing in step.
            double start = (channel & 0xffffu) / 64.0;
            const NoiseOctave& o = octaves[k];
            out[axis] +=
                o.amplitude[axis] * static_cast<float>(GradientNoise(time * o.frequency[axis] + start, channel));
        }
    return out;
}

// An upper bound per axis, before any gain: the noise stays within -1..1, so amplitudes 0.5 and
// 0.2 reach at most 0.7.
Vector3 Reach(const std::vector<NoiseOctave>& octaves) {
    Vector3 sum(0.0f);
    for (const NoiseOctave& o : octaves) sum += o.amplitude;
    return sum;
}
} // namespace

std::shared_ptr<const NoiseProfile> NoiseProfile::Load(const std::string& path) {
    return std::make_shared<const NoiseProfile>(Resources::Load<NoiseProfile>(path));
}

void NoiseProfile::Sample(double time, std::uint32_t seed, Vector3& positionOffset, Vector3& rotationOffset) const {
    positionOffset = SampleOctaves(position, time, seed, 1u);
    rotationOffset = SampleOctaves(rotation, time, seed, 2u);
}

Vector3 NoiseProfile::PositionReach() const { return Reach(position); }
Vector3 NoiseProfile::RotationReach() const { return Reach(rotation); }

void Read(const DataReader& reader, NoiseOctave& out) {
    out.frequency = reader.Get<Vector3>("frequency");
    out.amplitude = reader.Get<Vector3>("amplitude");
    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated comparison so that NaN fails as well; infinity passes it and needs
        // the second test.
        if (!(out.frequency[axis] >= 0.0f) || !std::isfinite(out.frequency[axis]))
            reader.Fail("frequency", "must be a finite number of at least 0");
        if (!(out.amplitude[axis] >= 0.0f) || !std::isfinite(out.amplitude[axis]))
            reader.Fail("amplitude", "must be a finite number of at least 0");
    }
}

void Read(const DataReader& reader, NoiseProfile& out) {
    out.name = reader.File();
    out.position = reader.Get<std::vector<NoiseOctave>>("position", {});
    out.rotation = reader.Get<std::vector<NoiseOctave>>("rotation", {});
    if (out.position.empty() && out.rotation.empty())
        reader.Fail("", "noise profile has no octave (\"position\" and \"rotation\" are both empty)");
}

} // namespace engine
