/*
 * Keeps one cached mesh and material per holder and turns them into draw items for the frame.
 * KindOf picks the kind, Collect refreshes the cache if the holder's content changed, then culls
 * and queues the draw, and Prune drops the caches of dead holders. Queued items point straight
 * into the cache, so Prune must not run between Collect and the use of the frame.
 */
#include "engine/render/HolderRenderers.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshHolder.h"
#include "engine/core/WorldLabel.h"
#include "engine/core/WorldSprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

// Kept across frames so that a holder whose content stays the same costs no mesh rebuild.
struct HolderRenderers::Entry {
    // Watches the holder without owning it; the address used as key cannot tell whether it still
    // lives.
    std::weak_ptr<void> token;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Material> material;
    // What the mesh was last built from.
    const void* source = nullptr;
    std::uint64_t version = ~0ull;
    std::string text;
    float fontSize = -1.0f;
};

// Defined here, where Entry is complete, as destroying the map's unique_ptrs requires.
HolderRenderers::HolderRenderers() = default;
HolderRenderers::~HolderRenderers() = default;

HolderRenderers::Entry& HolderRenderers::EntryOf(Component& c) {
    auto& slot = _entries[&c];
    // A holder freed and another made at the same address: the token tells them apart.
    if (!slot || slot->token.expired()) {
        slot = std::make_unique<Entry>();
        slot->token = c.Token();
    }
    return *slot;
}

int HolderRenderers::KindOf(Component& c) {
    if (dynamic_cast<MeshHolder*>(&c)) return MeshHolderKind;
    if (dynamic_cast<WorldSprite*>(&c)) return WorldSpriteKind;
    if (dynamic_cast<WorldLabel*>(&c)) return WorldLabelKind;
    return -1;
}

// kind must be KindOf(c) and not -1: the casts trust it, and whatever is neither mesh nor sprite
// is treated as a label.
void HolderRenderers::Collect(Component& c, int kind, RenderFrame& frame, const std::array<Plane, 6>& view,
                              const std::array<Plane, 6>* shadowVolume, int& culled) {
    auto* holder = kind == MeshHolderKind ? static_cast<MeshHolder*>(&c) : nullptr;
    auto* sprite = kind == WorldSpriteKind ? static_cast<WorldSprite*>(&c) : nullptr;
    auto* label = kind == WorldLabelKind ? static_cast<WorldLabel*>(&c) : nullptr;

    Entry& e = EntryOf(c);
    Color color(1.0f);
    if (holder) {
        // Nothing to draw, so it returns without counting as culled.
        if (!holder->mesh || holder->mesh->positions.empty()) return;
        // The pointer catches a swapped mesh, the version an edit in place.
        if (e.source != holder->mesh.get() || e.version != holder->version) {
            const MeshData& data = *holder->mesh;
            e.mesh->SetVertices(data.positions);
            if (data.normals.size() == data.positions.size()) e.mesh->SetNormals(data.normals);
            if (data.uvs.size() == data.positions.size()) e.mesh->SetUV(data.uvs);
            e.mesh->SetTriangles(data.indices);
            // Comes after SetTriangles, since normals are derived from the triangles.
            if (data.normals.size() != data.positions.size()) e.mesh->RecalculateNormals();
            e.mesh->RecalculateBounds();
            e.source = holder->mesh.get();
            e.version = holder->version;
        }
        if (!e.material) e.material = std::make_shared<Material>(c.gameObject().Name());
        color = holder->color;
    } else if (sprite) {
        const auto& s = sprite->GetSprite();
        if (!s || !s->image) return;
        if (e.source != s.get()) {
            SpriteRenderer::BuildQuad(*s, *e.mesh);
            e.source = s.get();
        }
        if (!e.material) {
            e.material = std::make_shared<Material>("Sprite", Material::Shader::Unlit);
            // No depth writing puts the sprite in the transparent list even at alpha 1.
            e.material->SetFloat("_ZWrite", 0.0f);
            e.material->SetFloat("_Cull", 0.0f);
            e.material->SetFloat("_Clamp", 1.0f);
        }
        static const Material::PropertyId baseMap = Material::PropertyToID("_BaseMap"); // set every frame
        e.material->SetTexture(baseMap, s->image);
        color = sprite->GetColor();
    } else {
        if (label->Text().empty()) return;
        if (e.text != label->Text() || e.fontSize != label->FontSize()) {
            WorldText::BuildGlyphs(label->Text(), label->FontSize(), *e.mesh);
            e.text = label->Text();
            e.fontSize = label->FontSize();
        }
        if (!e.material) {
            e.material = std::make_shared<Material>("Text", Material::Shader::Unlit);
            e.material->SetFloat("_ZWrite", 0.0f);
            e.material->SetFloat("_Cull", 0.0f);
        }
        color = label->GetColor();
    }
    // Set before IsTransparent is asked below: a mesh holder's alpha of 0.5 moves it to the
    // transparent list.
    e.material->SetColor(color);

    Matrix4 model = c.transform().LocalToWorldMatrix();
    Bounds bounds = e.mesh->GetBounds().Transformed(model);
    bool visible = ViewVolume::TestPlanesAABB(view, bounds);
    // Only mesh holders cast; one out of view can still throw a shadow into it, so the two tests
    // are separate.
    bool casts = holder && shadowVolume && ViewVolume::TestPlanesAABB(*shadowVolume, bounds);
    if (!visible && !casts) {
        ++culled;
        return;
    }
    float depth = (frame.view * Vector4(bounds.center, 1.0f)).z;
    DrawItem item{e.mesh.get(), 0, model, e.material.get(), true, depth};
    if (visible) (e.material->IsTransparent() ? frame.transparent : frame.opaque).push_back(item);
    if (casts) frame.shadowCasters.push_back(item);
}

// erase returns the next entry, so the walk survives removals.
void HolderRenderers::Prune() {
    for (auto it = _entries.begin(); it != _entries.end();)
        it = it->second->token.expired() ? _entries.erase(it) : std::next(it);
}

} // namespace engine
