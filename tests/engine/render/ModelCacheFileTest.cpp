// Models and pictures through the decoded cache: every shipped model written as a cache payload reads
// back as the very model its glTF file imports to, a payload cut anywhere is refused, and the build
// made a current cache file of every shipped picture and model, read without a word in the log.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/DataError.h"
#include "engine/core/DecodedCache.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds two models side by side, one imported from its glTF file with the decoded cache off and
// one read back from cache data, and compares them down to pictures, materials, meshes, nodes,
// skins and animations. The comparing helpers return void because gtest's ASSERT macros return
// from the function they stand in: a size that differs ends that helper before it indexes past the
// shorter list, while its caller goes on. The first two tests work on payloads in memory, the last
// on the cache files on disk. The cache folders are shared state, so whatever changes them has to
// put them back.
const fs::path kAssets = CHIMERA_ASSETS_DIR;

std::vector<fs::path> Shipped(std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        for (const char* extension : extensions)
            if (entry.path().extension() == extension) files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes runs visit the files, and report
    // failures, in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

/// The model its glTF file imports to, with the cache turned off.
std::shared_ptr<const Model> Imported(const fs::path& file) {
    fs::path assets = DecodedCache::AssetsRoot(), cache = DecodedCache::Root();
    // SetFolders takes both folders at once, so the assets folder is passed through unchanged and
    // only the cache folder differs during the load.
    DecodedCache::SetFolders(assets, "");
    auto model = Model::LoadFile(file);
    DecodedCache::SetFolders(assets, cache);
    return model;
}

// Compares bit for bit, so equal NaNs match and 0.0 differs from -0.0; padding inside T would be
// compared too. The size test comes first to keep memcmp inside both buffers, and the empty test
// keeps it from being handed the null pointer an empty vector may give.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSamePicture(const Image& a, const Image& b) {
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_TRUE(a.Pixels() == b.Pixels());
    EXPECT_EQ(a.Source(), b.Source());
}

// Pairs are matched by position, so the same properties in another order fail.
template <class T> void ExpectSameProperties(const T& a, const T& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(Material::PropertyName(a[i].first), Material::PropertyName(b[i].first));
        // Two loads hold separate Image objects, so == on the shared pointers would compare
        // addresses and fail; the pictures are compared by content instead.
        if constexpr (std::is_same_v<typename T::value_type::second_type, std::shared_ptr<const Image>>)
            ExpectSamePicture(*a[i].second, *b[i].second);
        else EXPECT_EQ(a[i].second, b[i].second);
    }
}

void ExpectSameMesh(const Mesh& a, const Mesh& b) {
    SCOPED_TRACE(a.Name());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_TRUE(SameBytes(a.Vertices(), b.Vertices()));
    EXPECT_TRUE(SameBytes(a.Normals(), b.Normals()));
    EXPECT_TRUE(SameBytes(a.UV(), b.UV()));
    EXPECT_TRUE(SameBytes(a.Triangles(), b.Triangles()));
    EXPECT_TRUE(SameBytes(a.SubMeshes(), b.SubMeshes()));
    EXPECT_TRUE(SameBytes(a.BoneWeights(), b.BoneWeights()));
    EXPECT_TRUE(SameBytes(a.Bindposes(), b.Bindposes()));
    ASSERT_EQ(a.BlendShapeCount(), b.BlendShapeCount());
    for (int s = 0; s < a.BlendShapeCount(); ++s) {
        const BlendShape &x = a.BlendShapes()[static_cast<std::size_t>(s)],
                         &y = b.BlendShapes()[static_cast<std::size_t>(s)];
        EXPECT_EQ(x.name, y.name);
        EXPECT_TRUE(SameBytes(x.deltaVertices, y.deltaVertices));
        EXPECT_TRUE(SameBytes(x.deltaNormals, y.deltaNormals));
    }
    // Exact equality with no tolerance: bounds that came back slightly rounded would fail.
    EXPECT_EQ(a.GetBounds().center, b.GetBounds().center);
    EXPECT_EQ(a.GetBounds().extents, b.GetBounds().extents);
    EXPECT_EQ(a.IsDynamic(), b.IsDynamic());
}

void ExpectSameModel(const Model& a, const Model& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.file, b.file);
    ASSERT_EQ(a.images.size(), b.images.size());
    for (std::size_t i = 0; i < a.images.size(); ++i) ExpectSamePicture(*a.images[i], *b.images[i]);
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (std::size_t i = 0; i < a.materials.size(); ++i) {
        const Material &x = *a.materials[i], &y = *b.materials[i];
        EXPECT_EQ(x.Name(), y.Name());
        EXPECT_EQ(x.GetShader(), y.GetShader());
        ExpectSameProperties(x.Colors(), y.Colors());
        ExpectSameProperties(x.Floats(), y.Floats());
        ExpectSameProperties(x.Textures(), y.Textures());
        // A texture stays one of the model's own pictures, not a copy.
        for (const auto& [id, image] : y.Textures())
            EXPECT_NE(std::find(b.images.begin(), b.images.end(), image), b.images.end());
    }
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        ExpectSameMesh(*a.meshes[i].mesh, *b.meshes[i].mesh);
        EXPECT_EQ(a.meshes[i].materials, b.meshes[i].materials);
        EXPECT_EQ(a.meshes[i].weights, b.meshes[i].weights);
    }
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const Model::Node &x = a.nodes[i], &y = b.nodes[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.children, y.children);
        EXPECT_EQ(x.position, y.position);
        EXPECT_EQ(x.rotation, y.rotation);
        EXPECT_EQ(x.scale, y.scale);
        EXPECT_EQ(x.mesh, y.mesh);
        EXPECT_EQ(x.skin, y.skin);
    }
    EXPECT_EQ(a.roots, b.roots);
    ASSERT_EQ(a.skins.size(), b.skins.size());
    for (std::size_t i = 0; i < a.skins.size(); ++i) {
        EXPECT_EQ(a.skins[i].name, b.skins[i].name);
        EXPECT_EQ(a.skins[i].joints, b.skins[i].joints);
        EXPECT_EQ(a.skins[i].rootJoint, b.skins[i].rootJoint);
        EXPECT_TRUE(SameBytes(a.skins[i].bindposes, b.skins[i].bindposes));
    }
    ASSERT_EQ(a.animations.size(), b.animations.size());
    for (std::size_t i = 0; i < a.animations.size(); ++i) {
        const Model::Animation &x = a.animations[i], &y = b.animations[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.length, y.length);
        EXPECT_EQ(x.extras, y.extras);
        ASSERT_EQ(x.channels.size(), y.channels.size());
        for (std::size_t c = 0; c < x.channels.size(); ++c) {
            EXPECT_EQ(x.channels[c].path, y.channels[c].path);
            EXPECT_EQ(x.channels[c].interpolation, y.channels[c].interpolation);
            EXPECT_EQ(x.channels[c].node, y.channels[c].node);
            EXPECT_TRUE(SameBytes(x.channels[c].times, y.channels[c].times));
            EXPECT_TRUE(SameBytes(x.channels[c].values, y.channels[c].values));
        }
    }
}

TEST(ModelCacheFileTest, EveryShippedModelReadsBackAsItsFileImports) {
    for (const fs::path& file : Shipped({".glb", ".gltf"})) {
        SCOPED_TRACE(file.string());
        auto imported = Imported(file);
        CacheWriter payload;
        imported->WriteDecoded(payload);
        CacheReader in(payload.Bytes(), 0, "payload");
        ExpectSameModel(*imported, *Model::ReadDecoded(in, file));
        // Bytes written but never read would leave each comparison above passing; only this check
        // notices them.
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ModelCacheFileTest, APayloadCutAnywhereIsRefused) {
    CacheWriter payload;
    Imported(kAssets / "Resources" / "Models" / "Mutant.glb")->WriteDecoded(payload);
    const std::vector<std::uint8_t>& whole = payload.Bytes();
    // For a payload of 3000 bytes the cuts keep 0, 9, 1000, 1500 and 2999 bytes, so a single
    // missing byte at the end must be noticed too. The braces give the list one element type,
    // which the range-for needs to deduce it.
    for (std::size_t cut : {std::size_t{0}, std::size_t{9}, whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        CacheReader in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)), 0, "cut");
        // Another exception type fails the test as surely as none.
        EXPECT_THROW(Model::ReadDecoded(in, "Mutant.glb"), DataError);
    }
}

TEST(ModelCacheFileTest, TheBuildCachedEveryShippedPictureAndModel) {
    ASSERT_FALSE(DecodedCache::Root().empty());
    for (const fs::path& file : Shipped({".png", ".glb", ".gltf"})) {
        SCOPED_TRACE(file.string());
        // Checked before loading, because a picture or model decoded afresh from its source would
        // compare equal as well and hide a missing cache file.
        ASSERT_TRUE(fs::is_regular_file(DecodedCache::FileOf(file)));
        LogCapture log;
        if (file.extension() == ".png") {
            ExpectSamePicture(*Image::Load(file), *Image::LoadPng(file));
        } else {
            // The two arguments may be evaluated in either order; Imported restores the cache
            // folder before it returns, so LoadFile runs with the cache on both ways.
            ExpectSameModel(*Imported(file), *Model::LoadFile(file));
        }
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

} // namespace
