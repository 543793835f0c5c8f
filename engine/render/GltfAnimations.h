#pragma once
// Private to engine/render: the animations of a glTF file as key data for the animator: per channel
// the node, the property, the interpolation, key times and values (mirrored into the engine's space).
#include "engine/render/GltfReader.h"

namespace engine {

class Model;

class GltfAnimations {
public:
    /// Adds the animations to `model`, in file order.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
