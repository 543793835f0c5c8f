/*
 * Keeps a renderer's material list and turns a mesh into draw items in the frame's lists. The list
 * holds either shared materials or the renderer's own, and one flag tells which, so the shared
 * ones are copied at most once per assignment. Each sub-mesh is paired with a material, then goes
 * to the opaque or transparent list when it is visible and, on separate conditions, to the shadow
 * casters.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace engine {

namespace {
const Material& DefaultMaterial() {
    static const Material m("Default");
    return m;
}
} // namespace

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    if (!_instanced) {
        // Each filled slot gets its own copy, so one material in two slots becomes two; empty
        // slots stay empty.
        for (auto& m : _materials)
            if (m) m = m->Clone();
        _instanced = true;
    }
    return _materials;
}

Material& Renderer::GetMaterial() {
    Materials();
    if (_materials.empty() || !_materials.front()) {
        if (_materials.empty()) _materials.push_back(nullptr);
        _materials.front() = std::make_shared<Material>(gameObject().Name());
    }
    return *_materials.front();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced = true;
}

const Material& Renderer::MaterialFor(size_t index) const {
    if (_materials.empty()) return DefaultMaterial();
    // With two materials, sub-mesh 3 gives min(3, 1) = 1 and draws with the second.
    const auto& m = _materials[std::min(index, _materials.size() - 1)];
    return m ? *m : DefaultMaterial();
}

void Renderer::SetBeneathForeground(bool on) {
    // Only a real change may move the count: the destructor passes false too, which takes off just
    // those renderers still marked.
    if (on == _beneathForeground) return;
    _beneathForeground = on;
    s_beneathCount += on ? 1 : -1;
}

void Renderer::AddMeshDraws(RenderFrame& frame, const Mesh& mesh, const Matrix4& model, bool visible,
                            bool castsIntoShadows) const {
    AddPosedDraws(frame, mesh, model, Vector3(model * Vector4(mesh.GetBounds().center, 1.0f)), -1, visible,
                  castsIntoShadows);
}

void Renderer::AddPosedDraws(RenderFrame& frame, const Mesh& mesh, const Matrix4& model, Vector3 centre,
                             std::int32_t pose, bool visible, bool castsIntoShadows) const {
    // View-space z of the centre, the same for every sub-mesh, so a stable sort by depth keeps
    // them in mesh order.
    float depth = (frame.view * Vector4(centre, 1.0f)).z;
    for (size_t i = 0; i < mesh.SubMeshes().size(); ++i) {
        const Material& material = MaterialFor(i);
        DrawItem item{&mesh, static_cast<int>(i), model, &material, _receiveShadows, depth};
        item.pose = pose;
        item.viewMask = viewMask;
        item.nearFade = fadeNearCamera;
        item.depthPull = depthPull;
        // A fully transparent material shows nothing: it costs no draw (it may still cast a shadow).
        if (visible && material.GetColor().a > 0.0f)
            (material.IsTransparent() ? frame.transparent : frame.opaque).push_back(item);
        if (castsIntoShadows && _castShadows && material.GetShader() == Material::Shader::Lit)
            frame.shadowCasters.push_back(item);
    }
}

} // namespace engine
