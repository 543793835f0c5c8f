// gate-sprites: draws the gate pictures as PNGs with their slicing files.
//   gate-sprites OUT_DIR
// Writes OUT_DIR/Head_Icons.png (one head per animal, Rhino, Eagle, Shark, Crab, in a row) and
// OUT_DIR/<Animal>_<Part>.png for every animal and part: a figure filling the badge with the injected
// part highlighted, and the animal's head on a small badge of its colour in the corner.
// Shapes are signed distance fields, so every edge is smooth at any size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Image.h"

namespace {

using glm::vec2;
using glm::vec4;

constexpr int kSize = 160;
constexpr float kPixelsPerUnit = 16.0f; // a picture is 10 units wide, 0.75 at the gates' 0.075 scale

// --- Distance fields, in a unit square (0, 0) top-left to (1, 1) bottom-right. ---
using Field = std::function<float(vec2)>;

// Like the other fields here, this is negative inside the shape, zero on its edge and positive
// outside.
Field Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
// Measures in a space where the ellipse is a unit circle, then scales back by the shorter radius.
// The edge is exact, but distances along the longer axis come out too small: with radii 0.30 and
// 0.10, a point 0.03 past the long end gives 0.01. A grown outline is therefore thicker at the
// long ends.
Field Ellipse(vec2 c, vec2 r) {
    return [=](vec2 p) {
        vec2 q = (p - c) / r;
        return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
    };
}
Field Box(vec2 c, vec2 half, float round) {
    return [=](vec2 p) {
        vec2 d = glm::abs(p - c) - half + vec2(round);
        return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
    };
}
// `h` is how far along the segment the nearest point lies, held to 0..1 so the ends become round
// caps. The two ends must differ, or the division is by zero.
Field Capsule(vec2 a, vec2 b, float r) {
    return [=](vec2 p) {
        vec2 pa = p - a, ba = b - a;
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
float Cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
// Finds the nearest point on each edge; d.x keeps the least squared distance and d.y the least
// side value, which is positive only when the point is inside all three edges. `s` cancels the
// winding, so the corners may come in either order.
Field Triangle(vec2 a, vec2 b, vec2 c) {
    return [=](vec2 p) {
        vec2 e0 = b - a, e1 = c - b, e2 = a - c;
        vec2 v0 = p - a, v1 = p - b, v2 = p - c;
        vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
        vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
        vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
        float s = Cross2(e0, e2) < 0.0f ? -1.0f : 1.0f;
        vec2 d = glm::min(
            glm::min(vec2(glm::dot(pq0, pq0), s * Cross2(v0, e0)), vec2(glm::dot(pq1, pq1), s * Cross2(v1, e1))),
            vec2(glm::dot(pq2, pq2), s * Cross2(v2, e2)));
        return -std::sqrt(d.x) * (d.y < 0.0f ? -1.0f : 1.0f);
    };
}
// Keeps the part of `a` that lies outside `b`: negating a field swaps inside and outside, and the
// maximum is their intersection.
Field Minus(Field a, Field b) {
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Field Grow(Field a, float by) {
    return [=](vec2 p) { return a(p) - by; };
}

// --- A picture made of layers, each a field filled with a colour (or a vertical gradient). ---
struct Layer {
    // The colours belong to y = 0 and y = 1 of the unit square, not to the shape's own top and
    // bottom, so a small shape shows just a slice of the gradient.
    Field field;
    vec4 top, bottom;
};

// Places the unit square in a cell: offset 0.12 with scale 0.76 makes it span 0.12 to 0.88, which
// is centred.
struct Frame {
    vec2 offset{0.0f};
    float scale = 1.0f;
};

// Holds float pixels row by row, transparent at first. Later draws go over earlier ones, so
// callers draw from back to front.
class Canvas {
public:
    Canvas(int width, int height) : _w(width), _h(height), _px(static_cast<size_t>(width * height), vec4(0.0f)) {}

    /// Draws `layers` into the cell at column `cell` (each cell kSize square), through `frame`.
    void Draw(const std::vector<Layer>& layers, int cell, Frame frame) {
        // One picture pixel measured in the drawing's own units. At scale 0.43 it is about 0.0145,
        // which keeps edges one pixel soft however small the drawing is.
        const float pixel = 1.0f / static_cast<float>(kSize) / frame.scale;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                vec2 p((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
                // Goes from the cell back into the drawing, the reverse of the frame's placing,
                // because fields are asked at drawing positions.
                vec2 q = (p - frame.offset) / frame.scale;
                // The cell must lie within the canvas; nothing checks `cell` against the width.
                vec4& out = _px[static_cast<size_t>(y * _w + cell * kSize + x)];
                for (const Layer& l : layers) {
                    float d = l.field(q);
                    // Half a pixel inside gives 1, the edge 0.5, and half a pixel outside 0.
                    float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
                    if (coverage <= 0.0f) continue;
                    vec4 c = glm::mix(l.top, l.bottom, std::clamp(q.y, 0.0f, 1.0f));
                    float a = c.a * coverage;
                    // Straight alpha "over".
                    float outA = a + out.a * (1.0f - a);
                    // Colour is stored unmultiplied, so the weighted sum is divided by the new
                    // alpha; the test avoids dividing by zero when a clear colour meets a clear
                    // pixel.
                    vec3 rgb = outA > 0.0f ? (vec3(c) * a + vec3(out) * out.a * (1.0f - a)) / outA : vec3(0.0f);
                    out = vec4(rgb, outA);
                }
            }
    }

    bool Save(const std::filesystem::path& file) const {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(_px.size() * 4);
        // Rounds to the nearest byte after clamping, so 0.5 becomes 128 and nothing wraps round.
        for (const vec4& c : _px)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f)));
        return engine::Image(_w, _h, std::move(bytes)).SavePng(file);
    }

private:
    using vec3 = glm::vec3;
    int _w, _h;
    std::vector<vec4> _px;
};

// Takes 0xRRGGBB: 0xe0a030 gives 224/255, 160/255 and 48/255, about 0.88, 0.63 and 0.19.
vec4 Rgb(int hex, float a = 1.0f) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
Layer Solid(Field f, vec4 c) { return {std::move(f), c, c}; }
vec4 Darker(vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Mixes towards opaque white, so alpha rises as well unless it is already 1; Darker leaves alpha
// alone.
vec4 Lighter(vec4 c, float f) { return glm::mix(c, vec4(1.0f), f); }

struct Animal {
    const char* name;
    vec4 colour;
};
// The index is the number Head switches on, so both must keep the same order. The sheet of heads
// takes just the first four.
const Animal kAnimals[] = {
    {"Rhino", Rgb(0x8a8fb0)}, {"Eagle", Rgb(0xe0a030)}, {"Shark", Rgb(0x2f86d6)},
    {"Crab", Rgb(0xe8483a)},  {"Human", Rgb(0xf2c29a)},
};
// The index is the part number that Figure gives its pieces: 0 arms, 1 head, 2 legs.
const char* kParts[] = {"Arms", "Head", "Legs"};

const vec4 kInk = Rgb(0x2a2238);
const vec4 kWhite = Rgb(0xffffff);
// The injected part: a deep plum that keeps a contrast of at least 3 to 1 against the white plate
// and against every animal's colour (the badge), so arms, head and legs read apart on any gate.
const vec4 kHighlight = Rgb(0x4a0a3e);

// The animal's head, drawn in the unit square.
std::vector<Layer> Head(int animal) {
    std::vector<Layer> l;
    // Pushes an ink copy grown by 0.022 and then the fill, so the ink shows as a rim. Each shape
    // covers those pushed before it, which makes the order of calls below the depth order.
    auto outlined = [&](Field f, vec4 fill) {
        l.push_back(Solid(Grow(f, 0.022f), kInk));
        l.push_back({f, Lighter(fill, 0.25f), Darker(fill, 0.85f)});
    };
    switch (animal) {
    case 0: { // Rhino: broad grey head, ears, a big ivory horn and a small one.
        vec4 grey = Rgb(0x9aa0bf), ivory = Rgb(0xf5ead0);
        // The ears come before the head, whose ellipse hides their lower ends; the horns come
        // after it and stand in front.
        outlined(Triangle({0.22f, 0.36f}, {0.30f, 0.12f}, {0.40f, 0.32f}), grey);
        outlined(Triangle({0.60f, 0.32f}, {0.70f, 0.12f}, {0.78f, 0.36f}), grey);
        outlined(Ellipse({0.5f, 0.55f}, {0.30f, 0.26f}), grey);
        outlined(Ellipse({0.5f, 0.70f}, {0.22f, 0.15f}), Rgb(0xb6bbd6));
        outlined(Triangle({0.40f, 0.58f}, {0.50f, 0.20f}, {0.60f, 0.58f}), ivory);
        outlined(Triangle({0.45f, 0.42f}, {0.50f, 0.30f}, {0.55f, 0.42f}), ivory);
        l.push_back(Solid(Circle({0.34f, 0.50f}, 0.035f), kInk));
        l.push_back(Solid(Circle({0.66f, 0.50f}, 0.035f), kInk));
        l.push_back(Solid(Ellipse({0.43f, 0.74f}, {0.03f, 0.02f}), kInk));
        l.push_back(Solid(Ellipse({0.57f, 0.74f}, {0.03f, 0.02f}), kInk));
        break;
    }
    case 1: { // Eagle: white head, brown crest, a hooked golden beak.
        vec4 brown = Rgb(0x8a5a2b), gold = Rgb(0xffc020);
        outlined(Triangle({0.20f, 0.60f}, {0.30f, 0.85f}, {0.45f, 0.70f}), brown);
        outlined(Ellipse({0.45f, 0.48f}, {0.27f, 0.28f}), kWhite);
        // The box bites into the beak's lower edge, and the triangle after it adds the tip that
        // hangs down to y = 0.72.
        outlined(Minus(Ellipse({0.72f, 0.55f}, {0.20f, 0.13f}), Box({0.80f, 0.72f}, {0.08f, 0.06f}, 0.0f)), gold);
        outlined(Triangle({0.80f, 0.58f}, {0.92f, 0.56f}, {0.88f, 0.72f}), gold);
        l.push_back(Solid(Circle({0.55f, 0.42f}, 0.05f), kInk));
        l.push_back(Solid(Circle({0.565f, 0.405f}, 0.015f), kWhite));
        l.push_back(Solid(Capsule({0.45f, 0.33f}, {0.65f, 0.36f}, 0.022f), kInk));
        break;
    }
    case 2: { // Shark: blue body, dorsal fin, white belly and a row of teeth.
        vec4 blue = Rgb(0x3d8fe0);
        outlined(Triangle({0.38f, 0.38f}, {0.55f, 0.08f}, {0.66f, 0.38f}), blue);
        outlined(Ellipse({0.5f, 0.55f}, {0.38f, 0.24f}), blue);
        l.push_back(Solid(Ellipse({0.5f, 0.68f}, {0.30f, 0.10f}), kWhite));
        l.push_back(Solid(Capsule({0.30f, 0.64f}, {0.72f, 0.64f}, 0.035f), Rgb(0x8a1c2c)));
        for (int i = 0; i < 6; ++i) {
            // Teeth run from x = 0.33 to 0.68, each 0.056 wide with gaps of 0.014, and stay within
            // the mouth's band of y = 0.605 to 0.675.
            float x = 0.33f + i * 0.07f;
            l.push_back(Solid(Triangle({x - 0.028f, 0.61f}, {x + 0.028f, 0.61f}, {x, 0.665f}), kWhite));
        }
        l.push_back(Solid(Circle({0.66f, 0.48f}, 0.04f), kInk));
        l.push_back(Solid(Circle({0.672f, 0.468f}, 0.012f), kWhite));
        for (int i = 0; i < 3; ++i)
            l.push_back(
                Solid(Capsule({0.26f + i * 0.05f, 0.46f}, {0.24f + i * 0.05f, 0.56f}, 0.010f), Darker(blue, 0.6f)));
        break;
    }
    case 3: { // Crab: round red shell, two big claws, eyes on stalks.
        vec4 red = Rgb(0xf05a40);
        // Draws each half by mirroring about x = 0.5: the claws centre on 0.18 and 0.82. The shell
        // follows the loop so that it covers the inner ends of legs, arms and eye stalks.
        for (int side = -1; side <= 1; side += 2) {
            float s = static_cast<float>(side);
            l.push_back(Solid(Capsule({0.5f + s * 0.18f, 0.70f}, {0.5f + s * 0.40f, 0.86f}, 0.03f), kInk));
            outlined(Capsule({0.5f + s * 0.20f, 0.55f}, {0.5f + s * 0.30f, 0.35f}, 0.035f), red);
            // The notch is a triangle opening upwards from near the claw's middle. Mirroring
            // reverses its winding, which Triangle accepts.
            outlined(Minus(Circle({0.5f + s * 0.32f, 0.26f}, 0.13f),
                           Triangle({0.5f + s * 0.32f, 0.25f}, {0.5f + s * 0.26f, 0.06f}, {0.5f + s * 0.44f, 0.08f})),
                     red);
            l.push_back(Solid(Capsule({0.5f + s * 0.08f, 0.45f}, {0.5f + s * 0.10f, 0.30f}, 0.018f), kInk));
            l.push_back(Solid(Circle({0.5f + s * 0.10f, 0.29f}, 0.055f), kInk));
            l.push_back(Solid(Circle({0.5f + s * 0.10f, 0.29f}, 0.035f), kWhite));
            l.push_back(Solid(Circle({0.5f + s * 0.11f, 0.30f}, 0.018f), kInk));
        }
        outlined(Ellipse({0.5f, 0.60f}, {0.28f, 0.19f}), red);
        l.push_back(Solid(Capsule({0.42f, 0.64f}, {0.58f, 0.64f}, 0.014f), Darker(red, 0.5f)));
        break;
    }
    default: { // Human: the plain body.
        vec4 skin = Rgb(0xf2c29a), hair = Rgb(0x5a3a22);
        outlined(Ellipse({0.5f, 0.52f}, {0.25f, 0.29f}), skin);
        // The lower ellipse cuts the face free, leaving hair from y = 0.21 to 0.40 on the middle
        // line.
        l.push_back(Solid(Minus(Ellipse({0.5f, 0.38f}, {0.27f, 0.17f}), Ellipse({0.5f, 0.55f}, {0.30f, 0.15f})), hair));
        l.push_back(Solid(Circle({0.41f, 0.53f}, 0.03f), kInk));
        l.push_back(Solid(Circle({0.59f, 0.53f}, 0.03f), kInk));
        // The box removes everything above y = 0.62, so the lower half of the circle remains as an
        // open smile.
        l.push_back(Solid(Minus(Circle({0.5f, 0.62f}, 0.09f), Box({0.5f, 0.56f}, {0.12f, 0.06f}, 0.0f)), kInk));
        break;
    }
    }
    return l;
}

// Three discs, each smaller than the one before, leave a dark and a white ring 0.03 wide, which is
// 4.8 pixels at full scale.
std::vector<Layer> Badge(vec4 colour) {
    return {Solid(Circle({0.5f, 0.5f}, 0.485f), Darker(colour, 0.45f)),
            Solid(Circle({0.5f, 0.5f}, 0.455f), kWhite),
            {Circle({0.5f, 0.5f}, 0.425f), Lighter(colour, 0.35f), Darker(colour, 0.9f)}};
}

// A figure with the injected part highlighted.
std::vector<Layer> Figure(int part) {
    vec4 plain = Rgb(0xe9e4f2);
    auto paint = [&](int p) { return p == part ? kHighlight : plain; };
    std::vector<Layer> l;
    l.push_back(Solid(Circle({0.5f, 0.5f}, 0.48f), kInk));
    l.push_back(Solid(Circle({0.5f, 0.5f}, 0.43f), kWhite));
    struct Piece {
        Field f;
        int part;
    };
    std::vector<Piece> pieces = {
        {Capsule({0.42f, 0.56f}, {0.38f, 0.82f}, 0.055f), 2}, {Capsule({0.58f, 0.56f}, {0.62f, 0.82f}, 0.055f), 2},
        {Capsule({0.37f, 0.38f}, {0.22f, 0.56f}, 0.05f), 0},  {Capsule({0.63f, 0.38f}, {0.78f, 0.56f}, 0.05f), 0},
        {Box({0.5f, 0.47f}, {0.12f, 0.13f}, 0.05f), -1},      {Circle({0.5f, 0.24f}, 0.10f), 1},
    };
    for (const Piece& p : pieces) l.push_back(Solid(Grow(p.f, 0.025f), kInk));
    for (const Piece& p : pieces) l.push_back(Solid(p.f, paint(p.part)));
    return l;
}

// The relative luminance of an sRGB colour (0 black to 1 white), and the contrast ratio of two
// (1 to 21), as readability guidelines count them.
float Luminance(vec4 c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(vec4 a, vec4 b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The highlight must stand apart from the plate and from every shade of every animal's badge.
bool HighlightReads() {
    bool ok = true;
    auto check = [&](const std::string& what, vec4 against) {
        float ratio = Contrast(kHighlight, against);
        if (ratio >= 3.0f) return;
        std::fprintf(stderr, "gate-sprites: the highlight's contrast against %s is %.2f, below 3\n", what.c_str(),
                     static_cast<double>(ratio));
        ok = false;
    };
    check("the plate", kWhite);
    for (const Animal& a : kAnimals) {
        check(std::string(a.name) + "'s badge (light)", Lighter(a.colour, 0.35f));
        check(std::string(a.name) + "'s badge (dark)", Darker(a.colour, 0.9f));
    }
    return ok;
}

// Cell `i` starts at x = i * 160, so names must stand in the order the cells were drawn; the third
// gets [320, 0, 160, 160]. Names are written without escaping and must hold no quotes or
// backslashes.
bool WriteSlicing(const std::filesystem::path& file, const std::vector<std::string>& names) {
    std::ofstream out(file);
    out << "{\n  \"pixelsPerUnit\": " << kPixelsPerUnit << ",\n  \"sprites\": [\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << "    {\"name\": \"" << names[i] << "\", \"rect\": [" << i * kSize << ", 0, " << kSize << ", " << kSize
            << "], \"pivot\": [0.5, 0.5]}" << (i + 1 < names.size() ? "," : "") << "\n";
    out << "  ]\n}\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gate-sprites OUT_DIR\n");
        return 2;
    }
    if (!HighlightReads()) return 1;
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;

    // The sheet of heads, in the animals' numeric order.
    Canvas sheet(kSize * 4, kSize);
    std::vector<std::string> names;
    for (int a = 0; a < 4; ++a) {
        sheet.Draw(Badge(kAnimals[a].colour), a, {});
        sheet.Draw(Head(a), a, {{0.12f, 0.12f}, 0.76f});
        names.push_back(std::string(kAnimals[a].name) + "_Head_Icon");
    }
    ok = sheet.Save(dir / "Head_Icons.png") && WriteSlicing(dir / "Head_Icons.sprites.json", names) && ok;

    for (int a = 0; a < 5; ++a)
        for (int p = 0; p < 3; ++p) {
            std::string name = std::string(kAnimals[a].name) + "_" + kParts[p];
            Canvas icon(kSize, kSize);
            icon.Draw(Badge(kAnimals[a].colour), 0, {});
            icon.Draw(Figure(p), 0, {{0.12f, 0.12f}, 0.86f});
            icon.Draw(Badge(kAnimals[a].colour), 0, {{0.0f, 0.0f}, 0.44f});
            icon.Draw(Head(a), 0, {{0.05f, 0.04f}, 0.34f});
            ok = icon.Save(dir / (name + ".png")) && WriteSlicing(dir / (name + ".sprites.json"), {name}) && ok;
        }
    std::printf("gate-sprites: %s the pictures in %s\n", ok ? "wrote" : "failed to write", dir.string().c_str());
    return ok ? 0 : 1;
}
