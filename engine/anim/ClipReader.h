#pragma once
// Reads a model's glTF animations into clips, checking every node index, key count and value
// before use. A clip's events are kept in the animation's extras:
//   "extras": {"events": [{"time": 0.4, "function": "DealDamage", "float": 1, "int": 0}]}
// ("float" and "int" may be left out: 0).
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Model;

class ClipReader {
public:
    /// Every animation of `model` as a clip, in file order; a bad one is a DataError naming the
    /// model's file and the field ("animations[2].channels[0].target.node").
    static std::vector<std::shared_ptr<const AnimationClip>> Read(const Model& model);
    /// The clips of a .glb or .gltf file.
    static std::vector<std::shared_ptr<const AnimationClip>> ReadFile(const std::filesystem::path& file);
};

} // namespace engine
