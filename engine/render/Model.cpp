/*
 * Loads glTF models, keeps them in a process-wide map and turns them into scene objects. Load
 * resolves a resource path to a file, looks it up by path and file stamp, and on a miss calls
 * LoadFile, which tries the decoded cache before the importer. One mutex guards the map and is not
 * held while a file is being loaded. Instantiate leaves the model unchanged: it builds the whole
 * node hierarchy first and attaches renderers second, because a skin may name nodes anywhere in
 * the tree.
 */
#include "engine/render/Model.h"

#include <map>
#include <mutex>
#include <optional>

#include "engine/core/DecodedCache.h"
#include "engine/core/FileStamp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/GltfImport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

std::shared_ptr<const Model> Model::LoadFile(const std::filesystem::path& file) {
    auto cached = DecodedCache::Read<std::shared_ptr<const Model>>(
        file, DecodedCache::Kind::Model, [&](CacheReader& in) { return ReadDecoded(in, file); });
    // An empty result from the cache is not an error here; it means the file itself is imported.
    return cached ? *cached : ImportGltf(file);
}

namespace {

// Imported models by file. They are kept after their last user goes, so a scene reload or a new
// engine in the same process imports (and decodes the pictures of) nothing it has seen.
struct Imported {
    // Taken before the import began; an entry is reused only while the file's present stamp equals
    // it.
    FileStamp stamp;
    std::shared_ptr<const Model> model;
};
std::mutex g_importedLock;
std::map<std::string, Imported> g_imported;

} // namespace

// The .glb is preferred and the .gltf is tried only when the .glb has no stamp. If neither has
// one, `file` stays the .glb path, LoadFile is still called with it, and the result is not kept.
std::shared_ptr<const Model> Model::Load(const std::string& path) {
    std::filesystem::path file = Resources::FileOf(path, ".glb");
    std::optional<FileStamp> stamp = FileStamp::Of(file);
    if (!stamp) {
        std::filesystem::path text = Resources::FileOf(path, ".gltf");
        if (auto textStamp = FileStamp::Of(text)) file = text, stamp = textStamp;
    }
    const std::string key = file.string();
    {
        std::lock_guard held(g_importedLock);
        auto it = g_imported.find(key);
        if (it != g_imported.end()) {
            if (stamp && it->second.stamp == *stamp) return it->second.model;
            // The file has changed or can no longer be stamped, so the old entry goes; models
            // already handed out live on through their shared pointers.
            g_imported.erase(it);
        }
    }
    auto model = LoadFile(file);
    // The stamp is older than the import, so a file rewritten while it was being read will not
    // match at the next Load and is imported again. If LoadFile throws, nothing is stored.
    if (stamp) {
        std::lock_guard held(g_importedLock);
        g_imported.insert_or_assign(key, Imported{*stamp, model});
    }
    return model;
}

// An import already under way in Load can still add its entry after this returns.
void Model::ForgetLoaded() {
    std::lock_guard held(g_importedLock);
    g_imported.clear();
}

// Names are compared exactly, and the first match wins when several nodes share a name.
int Model::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

int Model::FindAnimation(const std::string& animationName) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animationName) return static_cast<int>(i);
    return -1;
}

GameObject* Model::Instantiate(Transform* parent, const std::string& rootName) const {
    GameObject* root = GameObject::Create(rootName.empty() ? name : rootName, parent);
    // Scene object by node index; entries stay null for nodes that cannot be reached from `roots`.
    std::vector<GameObject*> made(nodes.size(), nullptr);
    // Parents before children, so each node is placed under its parent as it is made.
    auto build = [&](auto& self, int index, Transform* under) -> void {
        const Node& n = nodes[static_cast<size_t>(index)];
        GameObject* go = GameObject::Create(n.name, under);
        go->transform().SetLocalPosition(n.position);
        go->transform().SetLocalRotation(n.rotation);
        go->transform().SetLocalScale(n.scale);
        made[static_cast<size_t>(index)] = go;
        for (int c : n.children) self(self, c, &go->transform());
    };
    for (int r : roots) build(build, r, &root->transform());

    auto materialsOf = [&](const MeshEntry& entry) {
        std::vector<std::shared_ptr<Material>> list;
        // Index -1 gets a new default material on each call, while other indices hand out the
        // model's own material objects.
        for (int m : entry.materials)
            list.push_back(m >= 0 ? materials[static_cast<size_t>(m)] : std::make_shared<Material>());
        return list;
    };
    // A second pass, so that `made` is complete before joints are looked up in it.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (n.mesh < 0 || !made[i]) continue;
        const MeshEntry& entry = meshes[static_cast<size_t>(n.mesh)];
        // Blend shapes need the skinned renderer even without bones.
        if (n.skin < 0 && entry.mesh->BlendShapeCount() == 0) {
            auto* r = made[i]->AddComponent<MeshRenderer>(entry.mesh);
            r->SetSharedMaterials(materialsOf(entry));
            continue;
        }
        auto* r = made[i]->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMesh(entry.mesh);
        r->SetSharedMaterials(materialsOf(entry));
        for (size_t w = 0; w < entry.weights.size(); ++w) r->SetBlendShapeWeight(static_cast<int>(w), entry.weights[w]);
        if (n.skin >= 0) {
            const Skin& skin = skins[static_cast<size_t>(n.skin)];
            std::vector<Transform*> bones;
            // A joint that was not built keeps its place as null, so bone i still goes with bind
            // pose i.
            for (int j : skin.joints)
                bones.push_back(made[static_cast<size_t>(j)] ? &made[static_cast<size_t>(j)]->transform() : nullptr);
            r->SetBones(bones);
            if (skin.rootJoint >= 0 && made[static_cast<size_t>(skin.rootJoint)]) {
                r->SetRootBone(&made[static_cast<size_t>(skin.rootJoint)]->transform());
                // The bind-pose box in the root bone's space, with room for the limbs to move.
                auto it = std::find(skin.joints.begin(), skin.joints.end(), skin.rootJoint);
                Bounds b = entry.mesh->GetBounds();
                // A root joint outside the skin's joint list has no bind pose, and the mesh's box
                // is then used untransformed.
                if (it != skin.joints.end())
                    b = b.Transformed(skin.bindposes[static_cast<size_t>(it - skin.joints.begin())]);
                // Only the extents grow, so the centre stays put: an extent of 0.5 becomes 0.6.
                b.extents *= 1.2f;
                r->SetLocalBounds(b);
            }
        }
    }
    return root;
}

} // namespace engine
