#pragma once
// Private to engine/render: the meshes of a glTF file: primitives as sub-meshes (triangles only),
// positions, normals, first texture coordinates, joints and weights, morph targets as blend shapes
// under their names ("Key N" when unnamed), and each primitive's material.
#include "engine/render/GltfReader.h"

namespace engine {

class Model;

class GltfMeshes {
public:
    /// Adds the meshes to `model`, in file order; its materials must be in already.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
