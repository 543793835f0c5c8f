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
#include "tests/engine/anim/WalkModel.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace anim_test;
using nlohmann::json;

namespace {

// Gives the reader real files to read. Each test writes its glTF first, and the directory goes
// away with the test.
class ClipReaderTest : public testing_support::EngineFixture {
protected:
    std::filesystem::path Write(const json& gltf) {
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's file.
        dir = std::filesystem::temp_directory_path() / ("chimera-clip-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto file = dir / "walk.gltf";
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before its path is returned.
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
    // Four floats hold the widest curve here, a rotation; Evaluate fills as many as the curve has
    // components.
    float v[4];
    // The middle of the 2 s span. The values 0 and 4 give 2, and the tangents 2 and -2, scaled by
    // the span, add 0.125 * 2 * 2 = 0.5 each, which makes 3.
    walk.curves[0].Evaluate(1.0f, v);
    EXPECT_EQ(Vector3(v[0], v[1], v[2]), Vector3(-3, 0, 0)); // 3 along glTF's x, mirrored
    EXPECT_EQ(walk.curves[1].interpolation, AnimationClip::Interpolation::Step);
    // A step curve holds its first key, no rotation with w 1, right up to the next key at 1 s; a
    // blend would already have a smaller w.
    walk.curves[1].Evaluate(0.5f, v);
    EXPECT_EQ(v[3], 1.0f);
    EXPECT_EQ(walk.curves[2].property, AnimationClip::Property::BlendShapeWeights);
    EXPECT_EQ(walk.curves[2].target, "Body");
    ASSERT_EQ(walk.curves[2].components, 2);
    // The weights run from 0 to 1 and from 0 to 0.5 over 2 s. Their halves are 0.5 and 0.25, and
    // the clip keeps weights in percent.
    walk.curves[2].Evaluate(1.0f, v);
    EXPECT_EQ(v[0], 50.0f);
    EXPECT_EQ(v[1], 25.0f);
    ASSERT_EQ(walk.events.size(), 2u);
    // The file lists the event at 1.5 s first, so this order comes from sorting by time.
    EXPECT_EQ(walk.events[0].time, 0.5f);
    // This event gives no int in the file, and a parameter left out reads as 0.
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
    // Each case spoils one thing in a valid model. The indices in a field path follow the order in
    // the file, not the sorted one, so events[0] is the event at 1.5 s. The clip lasts 2 s, which
    // puts a time of 3 past its end, and node 1 is the bone, which has no mesh to weigh.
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
            // Only reached when the reader did not throw.
            ADD_FAILURE() << k.what << " was accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, file.string()) << k.what;
            EXPECT_EQ(e.field, k.field) << k.what << ": " << e.what();
        }
    }
}

// Hands the reader a model made in memory, so the checks are shown to lie in Read itself and not
// only in the loading of files. It needs neither the engine nor a directory.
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
             // Still two keys for the same values, so that only their order is wrong.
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
            // The name comes from the model, as there is no file on disk here.
            EXPECT_EQ(e.file, "Rig.glb");
            EXPECT_EQ(e.field, k.field) << k.what << ": " << e.what();
        }
    }
}

// Takes the same clip the whole way, from file through controller and animator to the scene, and
// expects the numbers the curves gave when they were evaluated directly.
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
    // Four quarter seconds reach 1 s, the middle of the clip.
    Step(4, 0.25f);
    auto* body = root->transform().FindDeep("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBlendShapeWeight(0), 50.0f);
    EXPECT_EQ(body->GetBlendShapeWeight(1), 25.0f);
    EXPECT_EQ(root->transform().FindDeep("Bone")->LocalPosition(), Vector3(-3, 0, 0));
    // Two more seconds bring the time to 3 s. The state does not loop, so the last keys stay:
    // weight 1 as 100 percent, and 4 along x mirrored to -4.
    Step(8, 0.25f); // clamped at its end
    EXPECT_EQ(body->GetBlendShapeWeight(0), 100.0f);
    EXPECT_EQ(root->transform().FindDeep("Bone")->LocalPosition(), Vector3(-4, 0, 0));
}

} // namespace
