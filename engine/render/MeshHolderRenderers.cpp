/*
 * Turns each MeshHolder into at most one draw item per list, keeping a built Mesh and Material per
 * holder between frames. Collect finds the holder's entry, rebuilds its mesh only when the source
 * data or version differs, then tests the world bounds against the view and the optional shadow
 * volume. Prune drops entries whose holder's token has expired.
 */
#include "engine/render/MeshHolderRenderers.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshHolder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshHolderRenderers::Entry {
    std::weak_ptr<void> token;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Material> material;
    // What the mesh was last built from.
    const void* source = nullptr;
    // Together with the null source this matches no holder at first, so a new entry is built on
    // its first Collect.
    std::uint64_t version = ~0ull;
};

MeshHolderRenderers::MeshHolderRenderers() = default;
MeshHolderRenderers::~MeshHolderRenderers() = default;

MeshHolderRenderers::Entry& MeshHolderRenderers::EntryOf(Component& c) {
    auto& slot = _entries[&c];
    // A holder freed and another made at the same address: the token tells them apart.
    if (!slot || slot->token.expired()) {
        slot = std::make_unique<Entry>();
        slot->token = c.Token();
    }
    return *slot;
}

void MeshHolderRenderers::Collect(MeshHolder& h, RenderFrame& frame, const std::array<Plane, 6>& view,
                                  const std::array<Plane, 6>* shadowVolume, int& culled) {
    MeshHolder* holder = &h;
    Component& c = h;
    if (!holder->mesh || holder->mesh->positions.empty()) return;

    Entry& e = EntryOf(c);
    // Both are compared: the pointer catches a swapped mesh object, the version an edit inside the
    // same one.
    if (e.source != holder->mesh.get() || e.version != holder->version) {
        const MeshData& data = *holder->mesh;
        e.mesh->SetVertices(data.positions);
        if (data.normals.size() == data.positions.size()) e.mesh->SetNormals(data.normals);
        if (data.uvs.size() == data.positions.size()) e.mesh->SetUV(data.uvs);
        e.mesh->SetTriangles(data.indices);
        // This has to follow SetTriangles, because the normals are summed from the indexed
        // triangles.
        if (data.normals.size() != data.positions.size()) e.mesh->RecalculateNormals();
        e.mesh->RecalculateBounds();
        e.source = holder->mesh.get();
        e.version = holder->version;
    }
    if (!e.material) e.material = std::make_shared<Material>(c.gameObject().Name());
    e.material->SetColor(holder->color);

    Matrix4 model = c.transform().LocalToWorldMatrix();
    Bounds bounds = e.mesh->GetBounds().Transformed(model);
    bool visible = ViewVolume::TestPlanesAABB(view, bounds);
    // The shadow test is separate from the view test, so a holder out of view can still cast a
    // shadow into it.
    bool casts = shadowVolume && ViewVolume::TestPlanesAABB(*shadowVolume, bounds);
    if (!visible && !casts) {
        ++culled;
        return;
    }
    float depth = (frame.view * Vector4(bounds.center, 1.0f)).z;
    // The item holds raw pointers into the entry, so the entry must outlive the frame's use of it.
    DrawItem item{e.mesh.get(), 0, model, e.material.get(), true, depth};
    if (visible) (e.material->IsTransparent() ? frame.transparent : frame.opaque).push_back(item);
    if (casts) frame.shadowCasters.push_back(item);
}

void MeshHolderRenderers::Prune() {
    // Erasing returns the next iterator, so the loop advances by itself only past entries it
    // keeps.
    for (auto it = _entries.begin(); it != _entries.end();)
        it = it->second->token.expired() ? _entries.erase(it) : std::next(it);
}

} // namespace engine
