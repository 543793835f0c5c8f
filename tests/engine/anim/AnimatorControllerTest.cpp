// Controller assets: a good one reads layers, states, triggers and transitions; a bad one is
// refused at load with an error naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/DataError.h"
#include "engine/core/Resources.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/engine/anim/WalkModel.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace anim_test;
using nlohmann::json;

namespace {

// Parses controllers from JSON against the rig model, then loads them from files. The first two
// tests stay in memory: RigController turns ControllerJson, whole or with one field spoiled, into
// a controller or a DataError. The file tests write their assets under a temporary resource root
// and load them by resource path, checking that repeated loads share one object and that a missing
// model is reported against the controller.
TEST(AnimatorControllerTest, ReadsLayersStatesTriggersAndTransitions) {
    auto c = RigController();
    ASSERT_EQ(c->layers.size(), 2u);
    EXPECT_EQ(c->layers[1].name, "Upper");
    EXPECT_EQ(c->layers[1].weight, 0.5f);
    EXPECT_EQ(c->layers[1].mask, (std::vector<std::string>{"Spine"}));
    // The "Empty" state names no clip, which is stored as -1, so code must test for it before
    // indexing clips.
    EXPECT_EQ(c->layers[1].states[0].clip, -1);
    const auto& b = c->layers[0].states[static_cast<size_t>(c->layers[0].FindState("B"))];
    EXPECT_EQ(c->clips[static_cast<size_t>(b.clip)]->name, "B");
    EXPECT_TRUE(b.loop);
    EXPECT_EQ(b.speed, 1.0f);
    EXPECT_EQ(c->triggers, (std::vector<std::string>{"Go", "Back"}));
    ASSERT_EQ(c->transitions.size(), 3u);
    // Names are resolved to indices at parse time: from is a position in the layer's states and
    // trigger a position in triggers, so "Back" becomes 1. The last transition has no trigger,
    // hence -1, and goes by its exit time.
    EXPECT_EQ(c->transitions[1].from, c->layers[0].FindState("B"));
    EXPECT_EQ(c->transitions[1].trigger, 1);
    EXPECT_EQ(c->transitions[1].length, 0.5f);
    EXPECT_EQ(c->transitions[2].exitTime, 1.0f);
    EXPECT_EQ(c->transitions[2].trigger, -1);
}

TEST(AnimatorControllerTest, BadFieldsAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* field;
    };
    // Each case breaks one field, and the expected path is the JSON path of the culprit. Some
    // edits have side effects: renaming state 1 to "A" also leaves the transitions to "B" without
    // a target, yet the layer's field is expected, so layers must be checked before transitions.
    const Case cases[] = {
        {"missing clip", [](json& j) { j["layers"][0]["states"][1]["clip"] = "Run"; }, "layers[0].states[1].clip"},
        {"missing bone",
         [](json& j) {
             // "Spine" is a real bone and stays first, so the error has to point at index 1 and
             // not at the mask as a whole.
             j["layers"][1]["mask"] = {"Spine", "Tail"};
         },
         "layers[1].mask[1]"},
        {"missing layer", [](json& j) { j["transitions"][1]["layer"] = "Legs"; }, "transitions[1].layer"},
        {"missing trigger", [](json& j) { j["transitions"][0]["trigger"] = "Jump"; }, "transitions[0].trigger"},
        {"missing state", [](json& j) { j["transitions"][2]["to"] = "Rest"; }, "transitions[2].to"},
        {"negative length", [](json& j) { j["transitions"][1]["length"] = -0.25; }, "transitions[1].length"},
        {"negative speed", [](json& j) { j["layers"][0]["states"][0]["speed"] = -1; }, "layers[0].states[0].speed"},
        {"negative exit time", [](json& j) { j["transitions"][2]["exitTime"] = -1; }, "transitions[2].exitTime"},
        {"weight above 1", [](json& j) { j["layers"][1]["weight"] = 1.5; }, "layers[1].weight"},
        {"twin state", [](json& j) { j["layers"][0]["states"][1]["name"] = "A"; }, "layers[0].states[1].name"},
        {"no default", [](json& j) { j["layers"][0]["defaultState"] = "Z"; }, "layers[0].defaultState"},
        {"no layers", [](json& j) { j["layers"] = json::array(); }, "layers"},
    };
    for (const Case& k : cases) {
        // A new document for every case keeps one case's damage out of the next.
        json j = ControllerJson();
        k.spoil(j);
        try {
            RigController(j);
            ADD_FAILURE() << k.what << " was accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, "Rig Controller.json") << k.what;
            EXPECT_EQ(e.field, k.field) << k.what << ": " << e.what();
        }
    }
}

class ControllerFileTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        root = std::filesystem::temp_directory_path() / ("chimera-controller-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Models");
        // The resource root is shared by the whole process, so it is saved here and put back in
        // TearDown, before the directory is removed.
        previous = Resources::Root();
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(previous);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root, previous;
};

TEST_F(ControllerFileTest, LoadsByResourcePathWithItsModelOnceAndShared) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before Load reads it.
    std::ofstream(root / "Models" / "Walker.gltf") << WalkModel().dump();
    std::ofstream(root / "Models" / "Walker Controller.json") << R"({"model": "Models/Walker",
        "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk", "speed": 2}]}]})";
    auto c = AnimatorController::Load("Models/Walker Controller");
    // Load takes a path relative to the root and without an extension; the controller records the
    // full file name, which its errors also report.
    EXPECT_EQ(c->file, (root / "Models" / "Walker Controller.json").string());
    ASSERT_EQ(c->clips.size(), 1u);
    EXPECT_EQ(c->clips[0]->name, "Walk");
    EXPECT_EQ(c->layers[0].states[0].speed, 2.0f);
    // Comparing shared pointers compares addresses, so an equal but newly parsed controller would
    // fail. c still holds the first one here, so this says nothing about how long an unused
    // controller stays cached.
    EXPECT_EQ(AnimatorController::Load("Models/Walker Controller"), c);
}

TEST_F(ControllerFileTest, AMissingModelIsAnErrorOfTheControllersModelField) {
    json j = ControllerJson();
    j["model"] = "Models/Nowhere";
    std::ofstream(root / "Models" / "Rig Controller.json") << j.dump();
    try {
        AnimatorController::Load("Models/Rig Controller");
        ADD_FAILURE() << "a controller without its model loaded";
    } catch (const DataError& e) {
        // The model is the file that is absent, but the error has to name the controller that
        // asked for it, with the model's path left to the message.
        EXPECT_EQ(e.file, (root / "Models" / "Rig Controller.json").string());
        EXPECT_EQ(e.field, "model");
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << e.what();
    }
}

} // namespace
