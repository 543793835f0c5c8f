#pragma once
// Draws one mesh at its object's placement, one material per sub-mesh.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

    /// The mesh drawn (shared with others that draw it).
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds GetBounds() const override;
    void CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) override;

private:
    std::shared_ptr<Mesh> _mesh;
};

} // namespace engine
