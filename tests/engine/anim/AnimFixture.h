#pragma once
// A small rig for the animator's tests: a model built in code (Hips with Spine, Head above it and a
// Leg) with clips "A" and "B" (two still poses), "Tick" (the hips moving, with events at 0.25 s and
// 0.75 s) and "Punch" (0.5 s); the same nodes built as scene objects; a controller over them.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/render/Model.h"

namespace anim_test {

using engine::Model;
using engine::Vector3;

inline Model::Channel Channel(Model::Channel::Path path, int node, std::vector<float> times,
                              std::vector<float> values) {
    Model::Channel c;
    c.path = path;
    c.node = node;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

/// A still pose of one second: positions of Hips, Spine, Head and Leg, and the spine's rotation.
inline Model::Animation Still(std::string name, std::vector<Vector3> positions, engine::Quaternion spine) {
    Model::Animation a;
    a.name = std::move(name);
    a.length = 1.0f;
    for (int n = 0; n < 4; ++n) {
        Vector3 p = positions[static_cast<size_t>(n)];
        a.channels.push_back(Channel(Model::Channel::Path::Translation, n, {0, 1}, {p.x, p.y, p.z, p.x, p.y, p.z}));
    }
    a.channels.push_back(Channel(Model::Channel::Path::Rotation, 1, {0, 1},
                                 {spine.x, spine.y, spine.z, spine.w, spine.x, spine.y, spine.z, spine.w}));
    return a;
}

inline const std::vector<Vector3> kPoseA = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, -1, 0}};
inline const std::vector<Vector3> kPoseB = {{2, 0, 0}, {2, 3, 0}, {2, 4, 0}, {2, -3, 0}};
inline engine::Quaternion QuarterTurn() { return glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)); }

inline std::shared_ptr<Model> RigModel() {
    auto m = std::make_shared<Model>();
    m->name = "Rig";
    m->file = "Rig.glb";
    m->nodes.resize(4);
    m->nodes[0] = {"Hips", -1, {1, 3}};
    m->nodes[1] = {"Spine", 0, {2}};
    m->nodes[2] = {"Head", 1, {}};
    m->nodes[3] = {"Leg", 0, {}};
    m->roots = {0};
    m->animations.push_back(Still("A", kPoseA, engine::IdentityRotation()));
    m->animations.push_back(Still("B", kPoseB, QuarterTurn()));
    Model::Animation tick;
    tick.name = "Tick";
    tick.length = 1.0f;
    tick.channels.push_back(Channel(Model::Channel::Path::Translation, 0, {0, 1}, {0, 0, 0, 1, 0, 0}));
    tick.extras = R"({"events": [{"time": 0.75, "function": "Miss"},
                                 {"time": 0.25, "function": "Hit", "float": 1.5, "int": 2}]})";
    m->animations.push_back(tick);
    Model::Animation punch;
    punch.name = "Punch";
    punch.length = 0.5f;
    punch.channels.push_back(Channel(Model::Channel::Path::Translation, 0, {0, 0.5f}, {5, 0, 0, 5, 0, 0}));
    m->animations.push_back(punch);
    return m;
}

/// The rig's nodes as scene objects under a root "Rig".
inline engine::GameObject* BuildRig(engine::Transform* parent = nullptr) {
    using engine::GameObject;
    GameObject* rig = GameObject::Create("Rig", parent);
    GameObject* hips = GameObject::Create("Hips", &rig->transform());
    GameObject* spine = GameObject::Create("Spine", &hips->transform());
    GameObject::Create("Head", &spine->transform());
    GameObject::Create("Leg", &hips->transform());
    return rig;
}

inline nlohmann::json ControllerJson() {
    return nlohmann::json::parse(R"({
      "model": "Rig",
      "triggers": ["Go", "Back"],
      "layers": [
        {"name": "Base", "states": [
          {"name": "A", "clip": "A", "loop": true}, {"name": "B", "clip": "B", "loop": true},
          {"name": "Tick", "clip": "Tick", "loop": true}, {"name": "Once", "clip": "Tick"},
          {"name": "Punch", "clip": "Punch"}]},
        {"name": "Upper", "weight": 0.5, "mask": ["Spine"], "states": [
          {"name": "Empty"}, {"name": "B", "clip": "B", "loop": true}]}],
      "transitions": [
        {"trigger": "Go", "to": "B"},
        {"trigger": "Back", "from": "B", "to": "A", "length": 0.5},
        {"from": "Punch", "to": "A", "exitTime": 1}]
    })");
}

inline std::shared_ptr<const engine::AnimatorController> RigController(nlohmann::json json = ControllerJson()) {
    return engine::AnimatorController::Parse(json, "Rig Controller.json", RigModel());
}

} // namespace anim_test
