// PNG pictures from outside: decoded when sound, refused with the file and the reason when corrupt,
// and refused by their header alone when they ask for more than the size limit.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Image.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes a sound PNG from Image::EncodePng, splits it into signature and chunks, changes one part
// and joins it again for Image::DecodePng. Joining recomputes lengths and checksums, so the
// decoder meets just the intended fault and not a side effect of the edit. ErrorOf turns the
// resulting DataError into text that the tests compare in full. Checker supplies pixel data for
// the pictures that must survive a round trip.
struct Chunk {
    std::string type;
    Bytes data;
};

// Covers the type and the data but not the length field, as PNG defines the chunk checksum. The
// start value and the final inversion are part of the CRC.
std::uint32_t Crc32(const std::string& type, const Bytes& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    auto feed = [&](std::uint8_t byte) {
        crc ^= byte;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    };
    for (char c : type) feed(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : data) feed(b);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(Bytes& out, std::uint32_t v) {
    // The cast keeps the low eight bits after each shift: 0x01020304 is written as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
// Each byte is widened to 32 unsigned bits first. Shifted as a plain int, a top byte of 0x80 or
// more would run into the sign bit. The caller makes sure that four bytes are there.
std::uint32_t BigEndianAt(const Bytes& in, std::size_t at) {
    return (std::uint32_t{in[at]} << 24) | (std::uint32_t{in[at + 1]} << 16) | (std::uint32_t{in[at + 2]} << 8) |
           std::uint32_t{in[at + 3]};
}

// A PNG as its signature and chunks, so a test can break one part of a sound file.
struct Png {
    Bytes signature;
    std::vector<Chunk> chunks;

    static Png Of(const Image& image) {
        Bytes bytes = image.EncodePng();
        Png png;
        png.signature.assign(bytes.begin(), bytes.begin() + 8);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so 12 is the
        // smallest one that can follow. The checksum is not stored, because Encoded works it out
        // anew.
        for (std::size_t at = 8; at + 12 <= bytes.size();) {
            std::uint32_t length = BigEndianAt(bytes, at);
            Chunk c{std::string(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8),
                    Bytes(bytes.begin() + static_cast<long>(at) + 8,
                          bytes.begin() + static_cast<long>(at) + 8 + static_cast<long>(length))};
            png.chunks.push_back(c);
            // The 13 data bytes of IHDR make a chunk of 25, so the second chunk starts at 8 + 25 =
            // 33.
            at += 12 + length;
        }
        return png;
    }
    std::size_t IndexOf(const std::string& type) const {
        for (std::size_t i = 0; i < chunks.size(); ++i)
            if (chunks[i].type == type) return i;
        // Marks the test as failed but does not leave the function, so an index still has to be
        // returned.
        ADD_FAILURE() << "no " << type << " chunk";
        return 0;
    }
    /// The file, with the checksum of chunk `badCrc` (if any) wrong.
    Bytes Encoded(std::size_t badCrc = SIZE_MAX) const {
        Bytes out = signature;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            // The length comes from the data as it is now, so a chunk that was shortened still has
            // a matching length and checksum.
            PutBigEndian(out, static_cast<std::uint32_t>(chunks[i].data.size()));
            out.insert(out.end(), chunks[i].type.begin(), chunks[i].type.end());
            out.insert(out.end(), chunks[i].data.begin(), chunks[i].data.end());
            // Flipping one bit guarantees a wrong checksum. The default SIZE_MAX matches no chunk
            // index, so nothing is spoiled.
            PutBigEndian(out, Crc32(chunks[i].type, chunks[i].data) ^ (i == badCrc ? 1u : 0u));
        }
        return out;
    }
    void SetSize(std::uint32_t width, std::uint32_t height) {
        // Width and height are the first eight bytes of IHDR. They are overwritten in place, and
        // the rest of the header keeps its values.
        Bytes& ihdr = chunks[IndexOf("IHDR")].data;
        Bytes size;
        PutBigEndian(size, width);
        PutBigEndian(size, height);
        std::copy(size.begin(), size.end(), ihdr.begin());
    }
};

Image Checker(int width, int height) {
    Bytes px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Neighbouring bytes differ, so swapped channels or shifted pixels show up. The first pixel is
    // 0, 37, 74, 111 and the next begins with 4 * 37 + 11 = 159. Larger values wrap at 256.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + (i / 4) * 11);
    return Image(width, height, px);
}

std::string ErrorOf(const Bytes& bytes, const std::string& name) {
    try {
        Image::DecodePng(bytes.data(), bytes.size(), name);
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, name);
        return e.what();
    }
    // Reached when the decoder accepts the bytes. The empty text then fails the caller's
    // comparison with the expected message.
    return "";
}

TEST(ImageTest, EncodesAndDecodesEveryPixel) {
    Image original = Checker(5, 3);
    Bytes png = original.EncodePng();
    auto decoded = Image::DecodePng(png.data(), png.size(), "round.png");
    EXPECT_EQ(decoded->Width(), 5);
    EXPECT_EQ(decoded->Height(), 3);
    EXPECT_EQ(decoded->Pixels(), original.Pixels());
    EXPECT_EQ(decoded->Source(), "round.png");
    // A picture that cannot be encoded yields no bytes and does not throw. The second one has 3
    // bytes where 2 x 2 x 4 = 16 are needed.
    EXPECT_TRUE(Image().EncodePng().empty());
    EXPECT_TRUE(Image(2, 2, Bytes(3)).EncodePng().empty()); // fewer pixels than its size
}

// A data stream may open with an empty chunk; the picture is whole.
TEST(ImageTest, AnEmptyFirstDataChunkIsSound) {
    Image original = Checker(6, 4);
    Png png = Png::Of(original);
    std::size_t idat = png.IndexOf("IDAT");
    // Placed before the real data chunk, so the decoder meets a length of zero first and must not
    // take it for the end of the data.
    png.chunks.insert(png.chunks.begin() + static_cast<long>(idat), Chunk{"IDAT", {}});
    Bytes bytes = png.Encoded();
    auto decoded = Image::DecodePng(bytes.data(), bytes.size(), "split.png");
    EXPECT_EQ(decoded->Pixels(), original.Pixels());
}

// Each failure names its file and its own reason, never the one of a failure before it.
TEST(ImageTest, CorruptFilesAreRefusedWithTheFileAndTheReason) {
    Png sound = Png::Of(Checker(16, 16));
    Bytes whole = sound.Encoded();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    Png wrongHeaderLength = sound;
    // Leaves 12 header bytes. Encoded gives them a fitting length and checksum, so only the header
    // size is wrong.
    wrongHeaderLength.chunks[0].data.pop_back();
    // The cuts follow the layout: 8 bytes end the signature and 33 end IHDR. Another 8 + 10 stop
    // inside the data of the next chunk, and dropping the last 12 removes the empty IEND chunk.
    std::vector<Case> cases = {
        {"empty.png", {}, "(the file is empty)"},
        {"text.png", Bytes(64, 'x'), "(invalid signature)"},
        {"data-checksum.png", sound.Encoded(sound.IndexOf("IDAT")), "(invalid chunk checksum)"},
        {"header-only.png", Bytes(whole.begin(), whole.begin() + 33), "(the file ends early)"},
        {"header-checksum.png", sound.Encoded(0), "(invalid chunk checksum)"},
        {"cut-in-data.png", Bytes(whole.begin(), whole.begin() + 33 + 8 + 10), "(the file ends early)"},
        {"short-header.png", wrongHeaderLength.Encoded(), "(invalid IHDR chunk size)"},
        {"signature-only.png", Bytes(whole.begin(), whole.begin() + 8), "(the file ends early)"},
        {"no-end.png", Bytes(whole.begin(), whole.end() - 12), "(the file ends early)"},
        {"end-checksum.png", sound.Encoded(sound.IndexOf("IEND")), "(invalid chunk checksum)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = ErrorOf(c.bytes, c.name);
        EXPECT_EQ(error, std::string(c.name) + ": is not a readable PNG picture " + c.reason);
    }
    EXPECT_THROW(Image::DecodePng(nullptr, 0, "null.png"), DataError);
}

// The header alone decides: a file of a few bytes asking for a huge picture is refused before any
// memory is set aside for its pixels.
TEST(ImageTest, PicturesAboveTheSizeLimitAreRefusedByTheirHeader) {
    struct Case {
        std::uint32_t width, height;
        const char* side;
    };
    // When both sides are too large the width is reported, so the two square cases expect "wide".
    // At four bytes a pixel, 100000 x 100000 would need 40 billion bytes.
    for (Case c : {Case{Image::maxSide + 1, 1, "wide"}, Case{1, Image::maxSide + 1, "tall"},
                   Case{100000, 100000, "wide"}, Case{0x7FFFFFFF, 0x7FFFFFFF, "wide"}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Only the header is changed. The data still describes 4 x 4 pixels, so the size message
        // must come from the header and not from decoding.
        Png png = Png::Of(Checker(4, 4));
        png.SetSize(c.width, c.height);
        std::string error = ErrorOf(png.Encoded(), "huge.png");
        EXPECT_EQ(error, std::string("huge.png: is more than 8192 pixels ") + c.side +
                             "; pictures above 8192 x 8192 are refused");
    }
    // The limit itself is allowed: a side of exactly maxSide decodes with its pixels intact.
    Image wide = Checker(static_cast<int>(Image::maxSide), 1);
    Bytes bytes = wide.EncodePng();
    EXPECT_EQ(Image::DecodePng(bytes.data(), bytes.size(), "wide.png")->Pixels(), wide.Pixels());
}

} // namespace
