#pragma once
// Private to engine/render: the materials of a glTF file: base colour, its texture (through the
// file's textures to its pictures), alpha cut-off and double-sidedness.
#include "engine/render/GltfReader.h"

namespace engine {

class Model;

class GltfMaterials {
public:
    /// Adds the materials to `model`, in file order; its pictures must be in already.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
