/*
 * Draws six small particle pictures from formulas and saves them as PNG files. Write hands Save a
 * coverage function for each picture; Save samples it over the square, keeps the result as alpha
 * on white, and passes the pixels through PngWriter to GlbWriter. In these functions u grows
 * rightward and v downward, and values outside 0..1 are fine because Save clamps every sample.
 */
#include "tools/models/ParticleTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/models/GlbWriter.h"
#include "tools/models/PngWriter.h"

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265358979f;

// A picture from a coverage function over (-1..1)^2: white, alpha from the coverage.
void Save(const std::filesystem::path& file, const std::function<float(float, float)>& coverage) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Four samples a pixel, so the edges are smooth.
            float a = 0.0f;
            for (int s = 0; s < 4; ++s) {
                // Samples sit a quarter and three quarters across the pixel: x = 0 gives u =
                // -0.992 and -0.977.
                float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / kSize * 2.0f - 1.0f;
                float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / kSize * 2.0f - 1.0f;
                a += std::clamp(coverage(u, v), 0.0f, 1.0f) * 0.25f;
            }
            px.insert(px.end(), {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    auto png = PngWriter::Encode(kSize, kSize, px);
    GlbWriter::SaveText(file, std::string(png.begin(), png.end()));
}

// Inside a star of `points` with the given outer and inner radii: 1, falling off over `soft`.
float Star(float u, float v, int points, float outer, float inner, float soft) {
    float r = std::sqrt(u * u + v * v);
    // The quarter turn puts one point straight up, where v is -1.
    float a = std::atan2(v, u) + kPi * 0.5f;
    float sector = 2.0f * kPi / static_cast<float>(points);
    // Adding 100 sectors keeps fmod's argument positive, since the angle can be as low as -pi/2.
    float t = std::fabs(std::fmod(a + 100.0f * sector, sector) / sector - 0.5f) * 2.0f; // 1 at a point, 0 between
    // Squaring t pulls the sides inward: for the spark, t = 0.5 gives 0.12 + 0.83 * 0.25 = 0.3275.
    float edge = inner + (outer - inner) * t * t;
    return (edge - r) / soft;
}

} // namespace

void ParticleTextures::Write(const std::filesystem::path& resources) {
    std::filesystem::path dir = resources / "Particles";
    std::filesystem::create_directories(dir);
    // A puff of three overlapping soft balls.
    Save(dir / "Smoke.png", [](float u, float v) {
        auto ball = [&](float cx, float cy, float r) {
            float d = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy)) / r;
            return 1.0f - d * d;
        };
        // The factor 1.6 saturates each ball out to about 0.61 of its radius, leaving only the rim
        // soft.
        return std::max({ball(-0.25f, 0.15f, 0.6f), ball(0.3f, 0.2f, 0.55f), ball(0.0f, -0.25f, 0.65f)}) * 1.6f;
    });
    Save(dir / "Spark.png", [](float u, float v) { return Star(u, v, 4, 0.95f, 0.12f, 0.08f); });
    Save(dir / "Star.png", [](float u, float v) { return Star(u, v, 5, 0.92f, 0.42f, 0.05f); });
    // A drop: round below, pointed above.
    Save(dir / "Drop.png", [](float u, float v) {
        // Above the middle the half-width shrinks with the square of 1 + v, so v = -0.5 leaves
        // 0.1375; the 1e-4 below keeps the divisor from vanishing near the tip.
        float w = v > 0.0f ? 0.55f : 0.55f * std::max(0.0f, 1.0f + v) * std::max(0.0f, 1.0f + v);
        float dy = v > 0.0f ? v / 0.55f : 0.0f;
        return (1.0f - std::sqrt(u * u / (w * w + 1e-4f) + dy * dy)) / 0.12f;
    });
    Save(dir / "Plus.png", [](float u, float v) {
        // Each min is the depth inside one bar, and max joins the two.
        float bar = std::max(std::min(0.3f - std::fabs(u), 0.85f - std::fabs(v)),
                             std::min(0.3f - std::fabs(v), 0.85f - std::fabs(u)));
        return bar / 0.06f;
    });
    Save(dir / "Ring.png", [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        // The band runs from radius 0.64 to 0.92, fully opaque within 0.08 of its centre line.
        return (0.14f - std::fabs(r - 0.78f)) / 0.06f;
    });
}
