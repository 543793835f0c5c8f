#pragma once
// Private to engine/render: the skins of a glTF file (joints, bind poses, the root bone) and their
// binding to the meshes of the nodes that carry them; a weighted joint must lie within its skin.
#include "engine/render/GltfReader.h"

namespace engine {

class Model;

class GltfSkins {
public:
    /// Adds the skins to `model` and binds them to its meshes; its nodes and meshes must be in already.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
