/*
 * Places a shared mesh by its object's transform, both for its bounds and for its draws; without a
 * mesh it adds no draws and reports a zero-size box at the object's position.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : _mesh(std::move(mesh)) {
    if (material) SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::GetBounds() const {
    if (!_mesh) return Bounds(transform().Position(), Vector3(0.0f));
    return _mesh->GetBounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) {
    if (_mesh) AddMeshDraws(frame, *_mesh, transform().LocalToWorldMatrix(), visible, castsIntoShadows);
}

} // namespace engine
