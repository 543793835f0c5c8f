// The decoded cache of pictures: read instead of the PNG when it was made from the very same file; a
// stale or damaged cache file is never used, and the log names it; no cache at all is no news.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/DecodedCache.h"
#include "engine/core/FileContents.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "tests/support/TempFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Image Solid(std::uint8_t red) {
    Bytes pixels(4 * 3 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = red, pixels[i + 3] = 255;
    return Image(4, 3, pixels);
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DecodedCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        _assets = DecodedCache::AssetsRoot();
        _cache = DecodedCache::Root();
        fs::path top = testing_support::Temp("decoded-cache");
        fs::remove_all(top);
        fs::create_directories(top / "assets" / "Pictures");
        DecodedCache::SetFolders(top / "assets", top / "cache");
        picture = top / "assets" / "Pictures" / "Red.png";
        ASSERT_TRUE(Solid(200).SavePng(picture));
        cacheFile = DecodedCache::FileOf(picture);
    }
    void TearDown() override { DecodedCache::SetFolders(_assets, _cache); }

    /// Writes the picture's cache as the build does, but holding `image`, so a test can tell which was read.
    void WriteCache(const Image& image) {
        CacheWriter payload;
        image.WriteDecoded(payload);
        ASSERT_TRUE(DecodedCache::Write(cacheFile, *ReadFileBytes(picture), DecodedCache::Kind::Image, payload));
    }
    int RedOfLoaded() { return static_cast<int>(Image::Load(picture)->PixelAt(0, 0).r * 255.0f + 0.5f); }

    fs::path picture, cacheFile;

private:
    fs::path _assets, _cache;
};

TEST_F(DecodedCacheTest, ACacheOfTheVeryFileIsReadInsteadOfThePicture) {
    EXPECT_EQ(cacheFile, DecodedCache::Root() / "Pictures" / "Red.png.decoded");
    WriteCache(Solid(50));
    LogCapture log;
    EXPECT_EQ(RedOfLoaded(), 50);
    EXPECT_EQ(Image::Load(picture)->Source(), picture.string());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DecodedCacheTest, WithoutACacheThePictureIsDecodedWithoutAWord) {
    LogCapture log;
    EXPECT_EQ(RedOfLoaded(), 200);
    EXPECT_TRUE(log.Lines().empty());
    // Files outside the assets folder have no cache file at all.
    EXPECT_TRUE(DecodedCache::FileOf(testing_support::Temp("elsewhere.png")).empty());
}

TEST_F(DecodedCacheTest, AStaleOrDamagedCacheIsNeverUsedAndTheLogNamesIt) {
    struct Case {
        const char* what;
        std::function<void(Bytes& cache, const fs::path& picture)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"the picture was redrawn: the same size, one other pixel",
         [](Bytes&, const fs::path& p) {
             Bytes pixels = Solid(200).Pixels();
             pixels[5] = 1;
             ASSERT_TRUE(Image(4, 3, pixels).SavePng(p));
         },
         "was made from another version of"},
        {"the picture changed size",
         [](Bytes&, const fs::path& p) {
             ASSERT_TRUE(Image(1, 1, {200, 0, 0, 255}).SavePng(p));
         },
         "was made from another version of"},
        {"a pixel flipped", [](Bytes& c, const fs::path&) { c[c.size() - 3] ^= 0x40; }, "is damaged"},
        {"cut short", [](Bytes& c, const fs::path&) { c.resize(c.size() - 5); }, "is damaged"},
        {"only half a header", [](Bytes& c, const fs::path&) { c.resize(20); }, "is damaged"},
        {"not a cache file", [](Bytes& c, const fs::path&) { c[0] = 'X'; }, "is damaged"},
        {"a model's cache", [](Bytes& c, const fs::path&) { c[8] = 2; }, "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Solid(200).SavePng(picture));
        WriteCache(Solid(50));
        Bytes cache = *ReadFileBytes(cacheFile);
        c.spoil(cache, picture);
        WriteBytes(cacheFile, cache);
        LogCapture log;
        EXPECT_EQ(RedOfLoaded(), 200);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(cacheFile.string()), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(DecodedCacheTest, TheContentHashTellsBytesApart) {
    Bytes bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    const std::uint64_t whole = ContentHash(bytes.data(), bytes.size());
    EXPECT_EQ(whole, ContentHash(bytes.data(), bytes.size()));
    EXPECT_NE(whole, ContentHash(bytes.data(), bytes.size() - 1));
    // A flipped bit anywhere, in the 32-byte rounds and in the tail alike.
    for (std::size_t at : {0u, 31u, 64u, 99u}) {
        Bytes flipped = bytes;
        flipped[at] ^= 1;
        EXPECT_NE(whole, ContentHash(flipped.data(), flipped.size())) << at;
    }
    // The value cache files hold: it must not drift, or every cache file reads as stale.
    EXPECT_EQ(whole, 0x79b5f727ea7059eull);
}

TEST_F(DecodedCacheTest, TheContentHashOfPiecesIsTheHashOfTheWhole) {
    Bytes bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    // Pieces that end inside a 32-byte round, on its edge, and past it; empty pieces too.
    for (std::size_t piece : {1u, 7u, 31u, 32u, 33u, 64u, 99u}) {
        ContentHasher hasher;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            hasher.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
            hasher.Add(bytes.data(), 0);
        }
        EXPECT_EQ(hasher.Value(), ContentHash(bytes.data(), bytes.size())) << piece;
    }
}

} // namespace
