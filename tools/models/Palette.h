#pragma once
// The game's one small palette: every model paints with these colours through one 64x32 picture of
// 8x8-pixel cells, so a whole model draws with one material and its colours stay clean at every mip
// level down to one texel a cell.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

enum class Paint : int {
    Skin,
    White,
    Ink,
    Flesh,
    Denim,
    Hair,
    Shoe,
    Cream,
    RhinoGrey,
    RhinoDark,
    Ivory,
    EagleBrown,
    EagleDark,
    Beak,
    SharkBlue,
    SharkBelly,
    CrabRed,
    CrabOrange,
    Steel,
    SteelDark,
    HazardYellow,
    HazardRed,
    HealGreen,
    HealLight,
    Sand,
    SandDark,
    Leaf,
    Wood,
    CityBlue,
    CityGrey,
    Glass,
    GatePink,
};

class Palette {
public:
    static constexpr int Columns = 8, Rows = 4, Cell = 8;

    /// The colour of a paint, 0..1.
    static engine::Color ColorOf(Paint p) {
        static const std::array<std::uint32_t, Columns* Rows> rgb = {
            0xFFC9A0, 0xF7F7F2, 0x23222B, 0xF2727F, 0x3A6FD8, 0x6B4226, 0xE8413C, 0xFFF1C9,
            0x7D8794, 0x4E5560, 0xF2E6C4, 0x8A5528, 0x5C3517, 0xFFC21F, 0x5C86AD, 0xDDE7F0,
            0xEB3B2A, 0xFF8C3A, 0xB9C0C9, 0x5A6069, 0xFFD21A, 0xE0201E, 0x3DD96A, 0xA8F5B8,
            0xEFC98A, 0xC99A5B, 0x3FAE4A, 0x9A6233, 0x4F7FC2, 0x9AA3B5, 0x9FE6FF, 0xFF5FA8,
        };
        std::uint32_t c = rgb[static_cast<std::size_t>(p)];
        return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f};
    }
    /// The texture coordinate of the middle of a paint's cell (v = 0 at the picture's top).
    static engine::Vector2 UvOf(Paint p) {
        int i = static_cast<int>(p);
        return {(static_cast<float>(i % Columns) + 0.5f) / Columns, (static_cast<float>(i / Columns) + 0.5f) / Rows};
    }
    /// The picture's RGBA8 pixels, Columns*Cell wide and Rows*Cell high.
    static std::vector<std::uint8_t> Pixels() {
        std::vector<std::uint8_t> px;
        for (int y = 0; y < Rows * Cell; ++y)
            for (int x = 0; x < Columns * Cell; ++x) {
                engine::Color c = ColorOf(static_cast<Paint>((y / Cell) * Columns + x / Cell));
                for (int k = 0; k < 3; ++k) px.push_back(static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f));
                px.push_back(255);
            }
        return px;
    }
};
