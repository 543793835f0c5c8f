#pragma once
// A decoded picture: RGBA8 pixels, rows from the top. PNG files come from artists and players, so they
// are decoded with a decoder made for untrusted input (libspng), their size checked before decoding;
// the renderer uploads an image as a texture the first time it draws it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CacheReader;
class CacheWriter;

class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> rgba, std::string source = "")
        : _width(width), _height(height), _pixels(std::move(rgba)), _source(std::move(source)) {}

    /// The widest and tallest picture decoded, in pixels; a larger header is refused before decoding.
    static constexpr std::uint32_t maxSide = 8192;

    /// Decodes a PNG file; a DataError names the file and the reason when it is missing or not a picture.
    static std::shared_ptr<const Image> LoadPng(const std::filesystem::path& file);
    /// The picture of a PNG file: read from its decoded cache when one was made from this very file
    /// (DecodedCache), else decoded as LoadPng does.
    static std::shared_ptr<const Image> Load(const std::filesystem::path& file);
    /// The picture as a decoded cache's payload, and back; `source` names it (ReadDecoded throws
    /// DataError on a picture whose size and pixels disagree).
    void WriteDecoded(CacheWriter& out) const;
    static std::shared_ptr<const Image> ReadDecoded(CacheReader& in, std::string source);
    /// Decodes PNG bytes in memory; `name` is used in errors.
    static std::shared_ptr<const Image> DecodePng(const std::uint8_t* data, std::size_t size, const std::string& name);

    /// The image as PNG bytes (RGBA, 8 bits a channel); empty when it cannot be encoded.
    std::vector<std::uint8_t> EncodePng() const;
    /// Writes the image as a PNG file; false (and a log line) when it cannot be written.
    bool SavePng(const std::filesystem::path& file) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// The file it came from ("" when made in memory).
    const std::string& Source() const { return _source; }
    /// The pixel at (x, y), y from the top, as a colour in 0..1.
    Color PixelAt(int x, int y) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::string _source;
};

} // namespace engine
