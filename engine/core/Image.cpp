/*
 * Turns PNG bytes into RGBA8 pixels and back with libspng, and carries the same pixels to and from
 * the decoded cache. Load asks the cache first and falls back to LoadPng, which reads the file and
 * hands its bytes to DecodePng. A cache hit is rebuilt by ReadDecoded, which must take the fields
 * in the order WriteDecoded put them. Decoding failures are thrown as DataError, while encoding
 * and saving report theirs as an empty result or false.
 */
#include "engine/core/Image.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <spng.h>

#include "engine/core/DataError.h"
#include "engine/core/DecodedCache.h"
#include "engine/core/FileContents.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using PngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// Text and colour-profile chunks of an artist's file are small; a larger one is a decompression bomb.
constexpr std::size_t maxChunkBytes = std::size_t{16} << 20;

DataError Unreadable(const std::string& name, int error) {
    std::string size = std::to_string(Image::maxSide);
    // These two codes come from the limits DecodePng sets: a header 9000 wide and 100 tall is
    // reported as more than 8192 pixels wide.
    if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT)
        return DataError(name, "",
                         std::string("is more than ") + size + " pixels " +
                             (error == SPNG_EUSER_WIDTH ? "wide" : "tall") + "; pictures above " + size + " x " + size +
                             " are refused");
    std::string reason = error == SPNG_IO_EOF || error == SPNG_EOF ? "the file ends early" : spng_strerror(error);
    return DataError(name, "", "is not a readable PNG picture (" + reason + ")");
}

} // namespace

std::shared_ptr<const Image> Image::DecodePng(const std::uint8_t* data, std::size_t size, const std::string& name) {
    if (!data || size == 0) throw DataError(name, "", "is not a readable PNG picture (the file is empty)");
    PngContext ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) throw DataError(name, "", "cannot be decoded (out of memory)");
    // The header alone decides whether the picture is worth the memory it asks for.
    spng_set_image_limits(ctx.get(), maxSide, maxSide);
    spng_set_chunk_limits(ctx.get(), maxChunkBytes, maxChunkBytes);
    // The context reads the caller's bytes in place, so `data` must stay valid until decoding
    // ends.
    if (int e = spng_set_png_buffer(ctx.get(), data, size)) throw Unreadable(name, e);
    spng_ihdr header{};
    if (int e = spng_get_ihdr(ctx.get(), &header)) throw Unreadable(name, e);

    std::size_t length = 0;
    if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &length)) throw Unreadable(name, e);
    // Four bytes a pixel: at both limits this is 8192 x 8192 x 4, or 256 MiB.
    std::vector<std::uint8_t> rgba(length);
    // SPNG_DECODE_TRNS turns a PNG's transparency chunk into alpha; without it such pixels would
    // come out opaque.
    if (int e = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        throw Unreadable(name, e);
    // Read on to the end marker: the last data chunk's checksum is only checked there.
    if (int e = spng_decode_chunks(ctx.get())) throw Unreadable(name, e);
    return std::make_shared<Image>(static_cast<int>(header.width), static_cast<int>(header.height), std::move(rgba),
                                   name);
}

std::shared_ptr<const Image> Image::LoadPng(const std::filesystem::path& file) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) throw DataError(file.string(), "", "the picture is missing");
    return DecodePng(bytes->data(), bytes->size(), file.string());
}

std::shared_ptr<const Image> Image::Load(const std::filesystem::path& file) {
    // The path is passed on as the source, so a cached picture answers Source() just as a decoded
    // one does.
    auto cached = DecodedCache::Read<std::shared_ptr<const Image>>(
        file, DecodedCache::Kind::Image, [&](CacheReader& in) { return ReadDecoded(in, file.string()); });
    return cached ? *cached : LoadPng(file);
}

void Image::WriteDecoded(CacheWriter& out) const {
    // The source is not stored; whoever reads the payload back supplies it.
    out.Put<std::int32_t>(_width);
    out.Put<std::int32_t>(_height);
    out.PutArray(_pixels);
}

std::shared_ptr<const Image> Image::ReadDecoded(CacheReader& in, std::string source) {
    auto width = in.Get<std::int32_t>();
    auto height = in.Get<std::int32_t>();
    std::vector<std::uint8_t> pixels = in.GetArray<std::uint8_t>();
    // Negative sides are ruled out before the casts, which would turn them into huge sizes. A 2 x
    // 3 picture must bring exactly 24 bytes; PixelAt indexes relying on this match.
    if (width < 0 || height < 0 || width > static_cast<std::int32_t>(maxSide) ||
        height > static_cast<std::int32_t>(maxSide) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw DataError(in.File(), "", "a picture's size does not match its pixels");
    return std::make_shared<Image>(width, height, std::move(pixels), std::move(source));
}

std::vector<std::uint8_t> Image::EncodePng() const {
    // A picture without area gives no bytes, though ReadDecoded accepts one.
    if (_width <= 0 || _height <= 0 ||
        _pixels.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4)
        return {};
    PngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(_width);
    header.height = static_cast<std::uint32_t>(_height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // SPNG_FMT_PNG means the pixels are already laid out as the header says, and FINALIZE also
    // writes the end marker.
    if (spng_set_ihdr(ctx.get(), &header) ||
        spng_encode_image(ctx.get(), _pixels.data(), _pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        return {};
    std::size_t length = 0;
    int error = 0;
    // The buffer now belongs to this function and came from malloc, so each path below frees it.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    if (!buffer || error) {
        std::free(buffer);
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
    std::free(buffer);
    return bytes;
}

bool Image::SavePng(const std::filesystem::path& file) const {
    // Encoded before the file is opened, since opening truncates it: a failed encode leaves an
    // existing file as it was.
    std::vector<std::uint8_t> bytes = EncodePng();
    if (bytes.empty()) {
        Log::Write("image: cannot encode " + file.string());
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Log::Write("image: cannot write " + file.string());
        return false;
    }
    return true;
}

Color Image::PixelAt(int x, int y) const {
    // Outside the picture the answer is transparent black, which also covers an empty image.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color(0.0f);
    // In a picture 4 wide, (1, 2) gives (2 * 4 + 1) * 4 = 36: red at 36, alpha at 39.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
    return Color(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]) / 255.0f;
}

} // namespace engine
