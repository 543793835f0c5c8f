// Clips read from a tiny glTF written here: each interpolation, morph weights and events from the
// animation's extras; bad channels and events name the file and the field; an animator plays the
// clip onto the instantiated model's node and blend shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/DataError.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace anim_test;
using nlohmann::json;

namespace {

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

/// A triangle "Body" with morph targets "Down" and "Key 1", a node "Bone", and the clip "Walk" over
/// 2 s: Bone's translation in cubic-spline keys, its rotation in steps, Body's weights linear.
json WalkModel() {
    std::vector<std::uint8_t> bytes;
    json views = json::array(), accessors = json::array();
    auto add = [&](std::vector<float> values, const char* type, size_t count) {
        size_t offset = bytes.size(), size = values.size() * sizeof(float);
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, values.data(), size);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        accessors.push_back(
            {{"bufferView", views.size() - 1}, {"componentType", 5126}, {"count", count}, {"type", type}});
        return static_cast<int>(accessors.size()) - 1;
    };
    int pos = add({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
    accessors[size_t(pos)]["min"] = {0, 0, 0};
    accessors[size_t(pos)]["max"] = {1, 1, 0};
    int down = add({0, -1, 0, 0, -1, 0, 0, -1, 0}, "VEC3", 3);
    int key = add({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    int span = add({0, 2}, "SCALAR", 2);
    int unit = add({0, 1}, "SCALAR", 2);
    int moves = add({0, 0, 0, 0, 0, 0, 2, 0, 0, /**/ -2, 0, 0, 4, 0, 0, 0, 0, 0}, "VEC3", 6);
    int turns = add({0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f}, "VEC4", 2);
    int weights = add({0, 0, 1, 0.5f}, "SCALAR", 4);
    auto sampler = [](int in, int out, const char* how) {
        return json{{"input", in}, {"output", out}, {"interpolation", how}};
    };
    auto channel = [](int s, int node, const char* path) {
        return json{{"sampler", s}, {"target", {{"node", node}, {"path", path}}}};
    };
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0, 1}}}})},
        {"nodes", json::array({{{"name", "Body"}, {"mesh", 0}}, {{"name", "Bone"}}})},
        {"meshes",
         json::array(
             {{{"primitives", json::array({{{"attributes", {{"POSITION", pos}}},
                                            {"targets", json::array({{{"POSITION", down}}, {{"POSITION", key}}})}}})},
               {"extras", {{"targetNames", {"Down", "Key 1"}}}}}})},
        {"animations",
         json::array({{{"name", "Walk"},
                       {"samplers", json::array({sampler(span, moves, "CUBICSPLINE"), sampler(unit, turns, "STEP"),
                                                 sampler(span, weights, "LINEAR")})},
                       {"channels", json::array({channel(0, 1, "translation"), channel(1, 1, "rotation"),
                                                 channel(2, 0, "weights")})},
                       {"extras",
                        {{"events", json::array({{{"time", 1.5}, {"function", "Step"}, {"float", 1.5}, {"int", 2}},
                                                 {{"time", 0.5}, {"function", "Step"}}})}}}}})},
        {"buffers", json::array({{{"byteLength", bytes.size()},
                                  {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}})},
        {"bufferViews", views},
        {"accessors", accessors},
    };
}

class ClipReaderTest : public testing_support::EngineFixture {
protected:
    std::filesystem::path Write(const json& gltf) {
        dir = std::filesystem::temp_directory_path() / ("chimera-clip-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto file = dir / "walk.gltf";
        std::ofstream(file) << gltf.dump();
        return file;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ClipReaderTest, ReadsEachInterpolationMorphWeightsAndEventsInTimeOrder) {
    auto clips = ClipReader::ReadFile(Write(WalkModel()));
    ASSERT_EQ(clips.size(), 1u);
    const AnimationClip& walk = *clips[0];
    EXPECT_EQ(walk.name, "Walk");
    EXPECT_EQ(walk.length, 2.0f);
    ASSERT_EQ(walk.curves.size(), 3u);
    EXPECT_EQ(walk.curves[0].target, "Bone");
    EXPECT_EQ(walk.curves[0].interpolation, AnimationClip::Interpolation::CubicSpline);
    float v[4];
    walk.curves[0].Evaluate(1.0f, v);
    EXPECT_EQ(Vector3(v[0], v[1], v[2]), Vector3(-3, 0, 0)); // 3 along glTF's x, mirrored
    EXPECT_EQ(walk.curves[1].interpolation, AnimationClip::Interpolation::Step);
    walk.curves[1].Evaluate(0.5f, v);
    EXPECT_EQ(v[3], 1.0f);
    EXPECT_EQ(walk.curves[2].property, AnimationClip::Property::BlendShapeWeights);
    EXPECT_EQ(walk.curves[2].target, "Body");
    ASSERT_EQ(walk.curves[2].components, 2);
    walk.curves[2].Evaluate(1.0f, v);
    EXPECT_EQ(v[0], 50.0f);
    EXPECT_EQ(v[1], 25.0f);
    ASSERT_EQ(walk.events.size(), 2u);
    EXPECT_EQ(walk.events[0].time, 0.5f);
    EXPECT_EQ(walk.events[0].intParameter, 0);
    EXPECT_EQ(walk.events[1].time, 1.5f);
    EXPECT_EQ(walk.events[1].functionName, "Step");
    EXPECT_EQ(walk.events[1].floatParameter, 1.5f);
    EXPECT_EQ(walk.events[1].intParameter, 2);
}

TEST_F(ClipReaderTest, BadChannelsAndEventsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* field;
    };
    const Case cases[] = {
        {"event past the end", [](json& j) { j["animations"][0]["extras"]["events"][0]["time"] = 3; },
         "animations[0].extras.events[0].time"},
        {"event without a function", [](json& j) { j["animations"][0]["extras"]["events"][1].erase("function"); },
         "animations[0].extras.events[1].function"},
        {"event int not an integer", [](json& j) { j["animations"][0]["extras"]["events"][0]["int"] = 0.5; },
         "animations[0].extras.events[0].int"},
        {"events not a list", [](json& j) { j["animations"][0]["extras"]["events"] = 1; },
         "animations[0].extras.events"},
        {"weights of a node without mesh", [](json& j) { j["animations"][0]["channels"][2]["target"]["node"] = 1; },
         "animations[0].channels[2].target.node"},
    };
    for (const Case& k : cases) {
        json gltf = WalkModel();
        k.spoil(gltf);
        auto file = Write(gltf);
        try {
            ClipReader::ReadFile(file);
            ADD_FAILURE() << k.what << " was accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, file.string()) << k.what;
            EXPECT_EQ(e.field, k.field) << k.what << ": " << e.what();
        }
    }
}

TEST(ClipReaderModelTest, ChannelsAreCheckedBeforeUse) {
    struct Case {
        const char* what;
        std::function<void(Model::Channel&)> spoil;
        const char* field;
    };
    const Case cases[] = {
        {"missing node", [](Model::Channel& c) { c.node = 7; }, "animations[0].channels[0].target.node"},
        {"too few values", [](Model::Channel& c) { c.values.pop_back(); }, "animations[0].channels[0].sampler"},
        {"no keys", [](Model::Channel& c) { c.times.clear(), c.values.clear(); }, "animations[0].channels[0].sampler"},
        {"time backwards",
         [](Model::Channel& c) {
             c.times = {1, 0};
         },
         "animations[0].channels[0].sampler"},
        {"not a number", [](Model::Channel& c) { c.values[1] = std::nanf(""); }, "animations[0].channels[0].sampler"},
    };
    for (const Case& k : cases) {
        auto model = RigModel();
        k.spoil(model->animations[0].channels[0]);
        try {
            ClipReader::Read(*model);
            ADD_FAILURE() << k.what << " was accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, "Rig.glb");
            EXPECT_EQ(e.field, k.field) << k.what << ": " << e.what();
        }
    }
}

TEST_F(ClipReaderTest, AnAnimatorPlaysTheClipOntoTheModelsNodeAndBlendShapes) {
    auto model = Model::LoadFile(Write(WalkModel()));
    auto controller = AnimatorController::Parse(
        json::parse(R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]}]})"), "Walk.json",
        model);
    GameObject* root = nullptr;
    LoadScene([&] {
        root = model->Instantiate();
        root->AddComponent<Animator>(controller);
    });
    Step(4, 0.25f);
    auto* body = root->transform().FindDeep("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBlendShapeWeight(0), 50.0f);
    EXPECT_EQ(body->GetBlendShapeWeight(1), 25.0f);
    EXPECT_EQ(root->transform().FindDeep("Bone")->LocalPosition(), Vector3(-3, 0, 0));
    Step(8, 0.25f); // clamped at its end
    EXPECT_EQ(body->GetBlendShapeWeight(0), 100.0f);
    EXPECT_EQ(root->transform().FindDeep("Bone")->LocalPosition(), Vector3(-4, 0, 0));
}

} // namespace
