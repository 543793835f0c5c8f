#pragma once
// The component that holds the mesh an object shows, in the object's local space, with its main
// colour. The renderer draws it; generators (the road) write into it.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

namespace engine {

class MeshHolder : public Component {
public:
    /// The mesh shown; copies made by Instantiate share it until one is rebuilt.
    std::shared_ptr<MeshData> mesh = std::make_shared<MeshData>();
    /// Main colour (r, g, b, a in 0..1).
    Color color{1.0f};
    /// Counts the rebuilds, so a renderer knows when to upload again.
    std::uint64_t version = 0;

    /// Replaces the mesh with `data`.
    void SetMesh(MeshData data) {
        mesh = std::make_shared<MeshData>(std::move(data));
        ++version;
    }
};

} // namespace engine
