#pragma once
// Encodes RGBA8 pictures as PNG bytes with stored (uncompressed) deflate blocks: the bytes depend only
// on the pixels, so the shipped files regenerate exactly; gzip on the way to the player packs them.
#include <cstdint>
#include <vector>

class PngWriter {
public:
    /// The PNG file of a width x height picture, rows from the top, 4 bytes a pixel.
    static std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
};
