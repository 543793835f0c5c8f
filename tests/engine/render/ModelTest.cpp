// glTF loading: a tiny skinned model with two named morph targets and an animation, written here,
// loads with the right names, bones, weights and hierarchy; bad files name the file and the fault.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/core/DataError.h"
#include "engine/core/Resources.h"
#include "engine/render/Render.h"
#include "tests/support/Base64.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

using testing_support::Base64;

// Collects the single binary buffer of a glTF model together with the JSON tables that describe
// it. Each add pads the buffer to 4 bytes, appends its data and records a view, so indices handed
// out earlier stay valid. Views and accessors are numbered separately: AddView makes a view
// without an accessor, so the two indices drift apart after it.
struct BufferWriter {
    std::vector<std::uint8_t> bytes;
    json views = json::array(), accessors = json::array();
    /// Adds `raw` as a buffer view of its own; returns the view's index.
    int AddView(const std::vector<std::uint8_t>& raw) {
        while (bytes.size() % 4) bytes.push_back(0);
        // The offset is taken after the padding and before the insert, so it is where `raw` will
        // start.
        views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", raw.size()}});
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return static_cast<int>(views.size()) - 1;
    }
    // `count` is in elements of `type`, not of T: nine floats as "VEC3" are a count of 3.
    // `componentType` has to describe T; nothing here compares the two.
    template <class T> int Add(const std::vector<T>& values, int componentType, const char* type, size_t count) {
        while (bytes.size() % 4) bytes.push_back(0);
        // glTF wants data aligned to its component size, and 4 bytes suit each type used here.
        // Three 16-bit indices take 6 bytes, for example, so the next block starts 2 bytes later.
        size_t offset = bytes.size(), size = values.size() * sizeof(T);
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, values.data(), size);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        // The view pushed just above is the last one, hence `views.size() - 1`; the returned index
        // is that of the accessor.
        accessors.push_back(
            {{"bufferView", views.size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return static_cast<int>(accessors.size()) - 1;
    }
};

// Component type codes of glTF, to be paired with float, 16-bit and 32-bit unsigned data in
// BufferWriter::Add.
constexpr int kFloat = 5126, kUShort = 5123, kUInt = 5125;

/// The bytes of a 2x1 PNG: a red pixel, then a blue one.
std::vector<std::uint8_t> TinyPngBytes() {
    engine::Image image(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    // SavePng writes to a path, so the bytes take a detour through a temporary file. The process
    // id in its name keeps test processes running side by side from overwriting each other's file.
    auto file = std::filesystem::temp_directory_path() / ("chimera-tiny-" + std::to_string(::getpid()) + ".png");
    image.SavePng(file);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

/// The 2x1 PNG as a data URI.
std::string TinyPng() { return "data:image/png;base64," + Base64(TinyPngBytes()); }

/// A triangle skinned to two joints ("mixamorig:Hips" at x = 1, "mixamorig:Spine" above it), with
/// morph targets "Down" (weight 0.25 authored) and "Key 1", one material and a rotation clip "Wave".
json TinyModel(std::vector<std::uint16_t> indices = {0, 1, 2}, const std::function<void(BufferWriter&)>& more = {}) {
    // The order of the Add calls fixes the indices: positions are view 0 and accessor 0, which the
    // tests that damage single fields count on.
    BufferWriter b;
    int pos = b.Add<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, kFloat, "VEC3", 3);
    // glTF requires bounds on a POSITION accessor; these are the extremes of the vertices (0, 0,
    // 0), (1, 0, 0) and (0, 1, 0).
    b.accessors[size_t(pos)]["min"] = {0, 0, 0};
    b.accessors[size_t(pos)]["max"] = {1, 1, 0};
    int nrm = b.Add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3", 3);
    // Four joint slots per vertex, of which the weights below use the first: vertices 0 and 1
    // follow joint 0, vertex 2 follows joint 1.
    int joints = b.Add<std::uint16_t>({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, kUShort, "VEC4", 3);
    int weights = b.Add<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, kFloat, "VEC4", 3);
    // The count follows the list passed in, so a test can put in a bad index such as 7 and still
    // have a well-formed accessor.
    int idx = b.Add<std::uint16_t>(indices, kUShort, "SCALAR", indices.size());
    // Morph targets hold offsets, not positions: this one lowers each vertex by 1, the next moves
    // each by 1 along z.
    int down = b.Add<float>({0, -1, 0, 0, -1, 0, 0, -1, 0}, kFloat, "VEC3", 3);
    int key = b.Add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3", 3);
    std::vector<float> ibm(32, 0.0f);
    // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal, so both 4x4 matrices start as
    // identity.
    for (int m = 0; m < 2; ++m)
        for (int d = 0; d < 4; ++d) ibm[size_t(m * 16 + d * 5)] = 1.0f;
    // Matrices are stored column by column, so elements 12 to 14 are the translation. An inverse
    // bind matrix undoes the joint's place in the model, hence the minus signs.
    ibm[12] = -1;                         // hips at (1, 0, 0)
    // The spine's own translation (0, 1, 0) adds to that of the hips, (1, 0, 0).
    ibm[16 + 12] = -1, ibm[16 + 13] = -1; // spine at (1, 1, 0)
    int inverse = b.Add<float>(ibm, kFloat, "MAT4", 2);
    int times = b.Add<float>({0.0f, 1.0f}, kFloat, "SCALAR", 2);
    // Quaternions as x, y, z, w: no turn at time 0, then 90 degrees about y at time 1, since sin
    // 45 = cos 45 = 0.7071068.
    int turns = b.Add<float>({0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f}, kFloat, "VEC4", 2);
    // `more` runs after the model's own data, so it shifts none of the indices above, and before
    // the buffer is encoded below, so its bytes are included.
    if (more) more(b);
    // The order of `targets` numbers the morphs; the mesh's `weights` and `targetNames` below
    // follow the same order.
    json prim = {{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                 {"indices", idx},
                 {"material", 0},
                 {"targets", json::array({{{"POSITION", down}}, {{"POSITION", key}}})}};
    // Nodes are 0 "Body", 1 "mixamorig:Hips" and 2 "mixamorig:Spine". The scene lists 0 and 1, as
    // node 2 is reached as a child of 1; the skin's joints 0 and 1 are nodes 1 and 2.
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0, 1}}}})},
        {"nodes", json::array({{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                               {{"name", "mixamorig:Hips"}, {"translation", {1, 0, 0}}, {"children", {2}}},
                               {{"name", "mixamorig:Spine"}, {"translation", {0, 1, 0}}}})},
        {"meshes", json::array({{{"name", "BodyMesh"},
                                 {"primitives", json::array({prim})},
                                 {"weights", {0.25, 0.0}},
                                 {"extras", {{"targetNames", {"Down", "Key 1"}}}}}})},
        {"materials",
         json::array({{{"name", "Skin"},
                       {"pbrMetallicRoughness",
                        {{"baseColorFactor", {1, 0.5, 0.25, 1}}, {"baseColorTexture", {{"index", 0}}}}}}})},
        {"textures", json::array({{{"source", 0}}})},
        {"images", json::array({{{"uri", TinyPng()}}})},
        {"skins", json::array({{{"name", "Rig"}, {"joints", {1, 2}}, {"inverseBindMatrices", inverse}}})},
        {"animations",
         json::array(
             {{{"name", "Wave"},
               {"samplers", json::array({{{"input", times}, {"output", turns}, {"interpolation", "LINEAR"}}})},
               {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}})}}})},
        {"buffers", json::array({{{"byteLength", b.bytes.size()},
                                  {"uri", "data:application/octet-stream;base64," + Base64(b.bytes)}}})},
        {"bufferViews", b.views},
        {"accessors", b.accessors},
    };
}

/// `gltf` as a binary file: the header and one JSON chunk (its buffers stay data URIs).
std::string Glb(const json& gltf) {
    // A GLB chunk has to be a multiple of 4 bytes long, and a JSON chunk is filled up with spaces,
    // which a JSON parser skips.
    std::string text = gltf.dump();
    while (text.size() % 4) text += ' ';
    // GLB numbers are little-endian, which is how the bytes of `v` lie in memory on a
    // little-endian host.
    auto word = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The total length counts the 12-byte header (magic, version 2, length) and the 8-byte chunk
    // header (length, type), 20 bytes in all, before the text.
    return "glTF" + word(2) + word(static_cast<std::uint32_t>(20 + text.size())) +
           word(static_cast<std::uint32_t>(text.size())) + "JSON" + text;
}

// Tests write their models into one directory per process, which is removed after each test, so
// files of one test cannot feed the next.
class ModelTest : public testing_support::EngineFixture {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto dir = std::filesystem::temp_directory_path() / ("chimera-model-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto file = dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it. Binary mode keeps the bytes of a GLB as they are.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("chimera-model-test-" + std::to_string(::getpid())));
    }

    /// A file the loader refuses: its name, its text, and what the error must say.
    struct RefusedFile {
        std::string name, text, expected;
    };
    /// Each file, written and loaded, is refused with an error naming the file and saying `expected`.
    void ExpectRefused(std::span<const RefusedFile> files) {
        // The checks do not stop at a failure, so one wrong case does not hide the rest. An
        // exception other than DataError leaves the loop and fails the test.
        for (const RefusedFile& c : files) {
            auto file = Write(c.name, c.text);
            try {
                Model::LoadFile(file);
                ADD_FAILURE() << c.name << " loaded";
            } catch (const DataError& e) {
                EXPECT_EQ(e.file, file.string()) << c.name;
                EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.name << ": " << e.what();
            }
        }
    }
};

TEST_F(ModelTest, TinySkinnedModelLoadsWithNamesBonesAndWeights) {
    auto model = Model::LoadFile(Write("tiny.gltf", TinyModel().dump()));
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0].mesh;
    ASSERT_EQ(mesh.BlendShapeCount(), 2);
    EXPECT_EQ(mesh.GetBlendShapeName(0), "Down");
    EXPECT_EQ(mesh.GetBlendShapeName(1), "Key 1");
    // Authored weights run from 0 to 1 and are kept as percentages here: 0.25 becomes 25.
    EXPECT_EQ(model->meshes[0].weights, (std::vector<float>{25.0f, 0.0f}));
    EXPECT_EQ(mesh.Vertices()[1], Vector3(-1, 0, 0)); // X mirrored into the left-handed space
    EXPECT_EQ(model->materials[0]->GetColor(), Color(1, 0.5f, 0.25f, 1));
    auto texture = model->materials[0]->GetTexture("_BaseMap");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    // Pixel 1 is the blue one, so the picture was really decoded and not just sized.
    EXPECT_EQ(texture->PixelAt(1, 0), Color(0, 0, 1, 1));
    ASSERT_EQ(model->animations.size(), 1u);
    const auto& clip = model->animations[0];
    EXPECT_EQ(clip.name, "Wave");
    EXPECT_FLOAT_EQ(clip.length, 1.0f);
    ASSERT_EQ(clip.channels.size(), 1u);
    EXPECT_EQ(model->nodes[size_t(clip.channels[0].node)].name, "mixamorig:Spine");
    EXPECT_EQ(clip.channels[0].path, Model::Channel::Path::Rotation);
    // A rotation key takes four values, so index 5 is the y of the second key. Mirroring X negates
    // a quaternion's y and z, which turns 0.7071068 into its negative.
    EXPECT_NEAR(clip.channels[0].values[5], -0.7071068f, 1e-6f); // y of the turn, mirrored

    // Loading a model needs no scene, but Instantiate creates game objects, so an empty scene
    // comes first.
    LoadScene([] {});
    GameObject* root = model->Instantiate();
    // The root takes its name from the file, "tiny.gltf" without its extension.
    EXPECT_EQ(root->Name(), "tiny");
    auto* skin = root->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    auto bones = skin->Bones();
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[0]->gameObject().Name(), "mixamorig:Hips");
    EXPECT_EQ(bones[1]->gameObject().Name(), "mixamorig:Spine");
    EXPECT_EQ(bones[1]->Parent(), bones[0]);
    EXPECT_EQ(skin->RootBone(), bones[0]);
    EXPECT_EQ(skin->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(skin->SharedMesh()->GetBlendShapeIndex("Key 1"), 1);
    EXPECT_EQ(skin->SharedMaterial(), model->materials[0]);

    // In the bind pose the skin puts each vertex where the mesh has it (plus the authored morph).
    auto baked = skin->BakeMesh();
    // Vertex 1 is (-1, 0, 0) after mirroring, and 25 percent of "Down" lowers it by 0.25.
    EXPECT_NEAR(glm::length(baked->Vertices()[1] - Vector3(-1, -0.25f, 0)), 0.0f, 1e-5f);
    // With the morph cleared, what moves in the next bake is moved by the bone alone.
    skin->SetBlendShapeWeight(0, 0.0f);
    // The spine sits at (-1, 1, 0) once mirrored, one unit from vertex 2 at (0, 1, 0). A quarter
    // turn about z takes that vertex about 1.41 away from where it was, well over the 0.5 asked
    // for below.
    bones[1]->SetLocalRotation(EulerToQuaternion({0, 0, 90}));
    auto turned = skin->BakeMesh();
    EXPECT_NEAR(glm::length(turned->Vertices()[0] - Vector3(0, 0, 0)), 0.0f, 1e-5f); // on the hips: unmoved
    EXPECT_GT(glm::length(turned->Vertices()[2] - Vector3(0, 1, 0)), 0.5f);          // on the spine: swung
}

TEST_F(ModelTest, BadFilesNameTheFileAndTheFault) {
    // The model has three vertices, so 7 is out of range while the file stays valid glTF in form.
    json badIndex = TinyModel({0, 1, 7});
    json badTarget = TinyModel();
    badTarget["meshes"][0]["primitives"][0]["targets"][1]["POSITION"] = 99;
    json badImage = TinyModel();
    // Valid base64 for three zero bytes: the decoding works and the picture is what fails.
    badImage["images"][0]["uri"] = "data:image/png;base64,AAAA";
    json badJoint = TinyModel();
    // The skin shrinks to one joint while vertex 2 still names joint 1. The matrices, which glTF
    // allows to be absent, go too, so that two matrices for one joint do not become a second
    // fault.
    badJoint["skins"][0]["joints"] = {1};
    badJoint["skins"][0].erase("inverseBindMatrices");
    const RefusedFile cases[] = {
        {"broken.gltf", "{ not json", "is not a readable glTF 2.0 model"},
        {"index.gltf", badIndex.dump(), "meshes[0].primitives[0].indices: refers to a vertex beyond"},
        {"target.gltf", badTarget.dump(), "meshes[0].primitives[0].targets[1].POSITION: refers to a missing accessor"},
        {"joint.gltf", badJoint.dump(), "refers to joint 1 beyond skin \"Rig\""},
        {"image.gltf", badImage.dump(), "images[0]: is not a readable PNG picture"},
    };
    ExpectRefused(cases);
    try {
        Model::LoadFile(std::filesystem::temp_directory_path() / "no such model.glb");
        ADD_FAILURE() << "a missing model loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("no such model.glb: the model is missing"), std::string::npos) << e.what();
    }
}

// Every index and span of a file is checked before it is used: each of these loaded (and most then
// read or wrote out of bounds) before the checks.
TEST_F(ModelTest, BadIndicesAndSpansAreRefusedWithTheirField) {
    // A picture in a buffer view that runs past the end of its buffer: tinygltf hands its bytes on unchecked.
    int pictureView = -1;
    // The callback runs inside TinyModel, so `pictureView` has its index by the time the next
    // lines use it.
    json imageOverrun = TinyModel({0, 1, 2}, [&](BufferWriter& b) { pictureView = b.AddView(TinyPngBytes()); });
    imageOverrun["images"][0] = {{"bufferView", pictureView}, {"mimeType", "image/png"}};
    // The view starts well inside the buffer, so giving it the whole buffer's length must carry it
    // past the end.
    imageOverrun["bufferViews"][size_t(pictureView)]["byteLength"] = imageOverrun["buffers"][0]["byteLength"];
    json imageFarOff = imageOverrun;
    // Offset 2^64 - 1 plus length 8 wraps round to 7 in 64 bits, so a check that simply adds the
    // two would let this through.
    imageFarOff["bufferViews"][size_t(pictureView)]["byteOffset"] = ~std::uint64_t(0);
    imageFarOff["bufferViews"][size_t(pictureView)]["byteLength"] = 8;
    json skeleton = TinyModel();
    skeleton["skins"][0]["skeleton"] = 99;
    // The indices' accessor reads 12 bytes of its 6-byte view: the rest of the buffer holds zeros,
    // which pass for vertex indices.
    json accessorOverrun = TinyModel();
    // TinyModel numbers its accessors the same way each time, so an index read from a fresh model
    // also fits `accessorOverrun`.
    size_t indices = TinyModel()["meshes"][0]["primitives"][0]["indices"];
    accessorOverrun["accessors"][indices]["count"] = 6;
    json viewOverrun = TinyModel();
    // One mebibyte against a buffer of 392 bytes.
    viewOverrun["bufferViews"][0]["byteLength"] = 1u << 20;
    json material = TinyModel();
    // A negative index, so the check has to cover the lower end of the range too.
    material["meshes"][0]["primitives"][0]["material"] = -3;
    json scene = TinyModel();
    scene["scene"] = 5;
    json sceneChild = TinyModel();
    // Node 2 is already a child of node 1; as a root as well it would have two places in the
    // hierarchy.
    sceneChild["scenes"][0]["nodes"] = {0, 1, 2};
    json sampler = TinyModel();
    // The model has no samplers at all, so any index is beyond the list.
    sampler["textures"][0]["sampler"] = 4;
    int wideJoints = -1;
    json joints = TinyModel({0, 1, 2}, [&](BufferWriter& b) {
        // 65536 does not fit in 16 bits: cut down to them it would become 0, a joint that exists.
        // The expected message below therefore asks for the full number.
        wideJoints = b.Add<std::uint32_t>({0, 0, 0, 0, 65536, 0, 0, 0, 1, 0, 0, 0}, kUInt, "VEC4", 3);
    });
    joints["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = wideJoints;
    // The picture overrun comes both as text and as GLB, so the check has to hold on both ways
    // into the loader.
    const RefusedFile cases[] = {
        {"image-overrun.gltf", imageOverrun.dump(),
         "bufferViews[" + std::to_string(pictureView) + "]: runs past the end of its buffer"},
        {"image-overrun.glb", Glb(imageOverrun),
         "bufferViews[" + std::to_string(pictureView) + "]: runs past the end of its buffer"},
        {"image-far-off.gltf", imageFarOff.dump(),
         "bufferViews[" + std::to_string(pictureView) + "]: runs past the end of its buffer"},
        {"skeleton.gltf", skeleton.dump(), "skins[0].skeleton: refers to a missing node"},
        {"accessor-overrun.gltf", accessorOverrun.dump(),
         "meshes[0].primitives[0].indices: reads beyond the end of its buffer view"},
        {"view-overrun.gltf", viewOverrun.dump(), "bufferViews[0]: runs past the end of its buffer"},
        {"material.gltf", material.dump(), "meshes[0].primitives[0].material: refers to a missing material"},
        {"scene.gltf", scene.dump(), "scene: refers to a missing scene"},
        {"scene-child.gltf", sceneChild.dump(), "scenes[0].nodes: lists node 2, which has a parent"},
        {"sampler.gltf", sampler.dump(), "textures[0].sampler: refers to a missing sampler"},
        {"joints.gltf", joints.dump(), "JOINTS_0: refers to joint 65536"},
    };
    ExpectRefused(cases);
}

TEST_F(ModelTest, APictureInABufferViewLoadsFromTextAndBinaryFiles) {
    int pictureView = -1;
    json model = TinyModel({0, 1, 2}, [&](BufferWriter& b) { pictureView = b.AddView(TinyPngBytes()); });
    // This replaces the data URI, so the picture can come from nowhere but the buffer view.
    model["images"][0] = {{"bufferView", pictureView}, {"mimeType", "image/png"}};
    // Both files hold the same JSON, so one set of expectations serves for both.
    for (auto file : {Write("viewed.gltf", model.dump()), Write("viewed.glb", Glb(model))}) {
        auto texture = Model::LoadFile(file)->materials[0]->GetTexture("_BaseMap");
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_EQ(texture->Width(), 2) << file;
        EXPECT_EQ(texture->PixelAt(0, 0), Color(1, 0, 0, 1)) << file;
    }
}

TEST_F(ModelTest, LoadsByResourcePathOnceAndShared) {
    auto file = Write("Bed.gltf", TinyModel().dump());
    LoadScene([] {});
    // With the root at the file's folder, the bare name "Bed" finds "Bed.gltf".
    Resources::SetRoot(file.parent_path());
    auto a = Model::Load("Bed");
    auto b = Model::Load("Bed");
    // Compares pointers: the second call hands out the same model, not an equal copy.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->FindNode("mixamorig:Spine"), 2);
    EXPECT_EQ(a->FindAnimation("Wave"), 0);
    EXPECT_EQ(a->FindAnimation("Run"), -1);
}

// Imported models outlive their users, so a reload imports nothing; a changed file is imported again.
TEST_F(ModelTest, ALoadedModelIsKeptUntilItsFileChanges) {
    auto file = Write("Kept.gltf", TinyModel().dump());
    Resources::SetRoot(file.parent_path());
    // The returned owner is gone at the end of this statement, so a model that is still alive
    // afterwards must be held by the engine itself.
    std::weak_ptr<const Model> first = Model::Load("Kept");
    EXPECT_FALSE(first.expired()); // kept with no user
    EXPECT_EQ(Model::Load("Kept"), first.lock());
    json renamed = TinyModel();
    // The longer name changes the file's size as well as its text, so the two versions differ even
    // if both writes get the same timestamp.
    renamed["nodes"][0]["name"] = "Renamed root";
    Write("Kept.gltf", renamed.dump());
    auto changed = Model::Load("Kept");
    // Importing the new version also lets go of the old one; nothing in this test still owns it.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(changed->FindNode("Renamed root"), 0);
}

} // namespace
