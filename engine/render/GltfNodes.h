#pragma once
// Private to engine/render: the node hierarchy of a glTF file: names, local placements, the mesh and
// skin each carries, children (one parent each, no cycles), and the roots of the default scene.
#include "engine/render/GltfReader.h"

namespace engine {

class Model;

class GltfNodes {
public:
    /// Fills `model`'s nodes and roots.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
