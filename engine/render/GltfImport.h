#pragma once
// Private to engine/render: reads a glTF 2.0 file (.glb or .gltf) into a Model, every index and span
// checked before use, converted to the engine's left-handed space.
#include <filesystem>
#include <memory>

namespace engine {

class Model;

/// Loads `file`; a DataError names the file, the field and what is wrong with it.
std::shared_ptr<const Model> ImportGltf(const std::filesystem::path& file);

} // namespace engine
