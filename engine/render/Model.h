#pragma once
// A loaded glTF 2.0 model: meshes (primitives as sub-meshes; morph targets as blend shapes under
// their names), materials (base colour and its texture), skins, the node hierarchy and the
// animations kept as key data for the animator. Converted on load to the engine's left-handed
// space (X mirrored). Instantiating builds scene objects with mesh or skinned mesh renderers.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class CacheReader;
class CacheWriter;
class GameObject;
class Transform;

class Model {
public:
    /// A node of the hierarchy with its local placement, and the mesh and skin it carries (-1: none).
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        Vector3 position{0.0f};
        Quaternion rotation = IdentityRotation();
        Vector3 scale{1.0f};
        int mesh = -1;
        int skin = -1;
    };
    /// The bones that move a skinned mesh.
    struct Skin {
        std::string name;
        /// Node indices, in the order of the mesh's bind poses.
        std::vector<int> joints;
        /// The topmost joint (or the skin's declared skeleton root).
        int rootJoint = -1;
        /// World-to-joint at bind time, one per joint.
        std::vector<Matrix4> bindposes;
    };
    /// A mesh with the materials of its sub-mesh and its authored weights.
    struct MeshEntry {
        std::shared_ptr<Mesh> mesh;
        /// One material index per sub-mesh (-1: the default material).
        std::vector<int> materials;
        /// Authored blend-shape weights, 0..100.
        std::vector<float> weights;
    };
    /// One animated property of one node: key times (s) and values (3 floats a key for translation
    /// and scale, 4 for rotation as x, y, z, w, one per blend shape for weights; cubic-spline keys hold
    /// in-tangent, value, out-tangent).
    struct Channel {
        enum class Path { Translation, Rotation, Scale, Weights } path = Path::Translation;
        enum class Interpolation { Linear, Step, CubicSpline } interpolation = Interpolation::Linear;
        int node = -1;
        std::vector<float> times;
        std::vector<float> values;
    };
    /// A clip: its channels over `length` seconds.
    struct Animation {
        std::string name;
        /// The last key time, seconds.
        float length = 0.0f;
        std::vector<Channel> channels;
        /// The animation's "extras" as JSON text ("" when none): where its events are kept.
        std::string extras;
    };

    /// Loads a .glb or .gltf file: from its decoded cache when one was made from this very file
    /// (DecodedCache), else imported; DataError names the file and what is wrong.
    static std::shared_ptr<const Model> LoadFile(const std::filesystem::path& file);
    /// The model as a decoded cache's payload, and back (ModelCacheFile.cpp); ReadDecoded names the
    /// model after `file` and throws DataError on a payload whose parts do not fit together.
    void WriteDecoded(CacheWriter& out) const;
    static std::shared_ptr<const Model> ReadDecoded(CacheReader& in, const std::filesystem::path& file);
    /// Loads a model by resource path ("Models/Bed": Resources root + .glb, or .gltf) once a process, shared
    /// by every engine and scene load; imported again when the file changes (size, time or identity).
    static std::shared_ptr<const Model> Load(const std::string& path);
    /// Forgets every model Load imported (those in use stay alive with their users).
    static void ForgetLoaded();

    /// Builds the model's nodes as scene objects under a new root named `name` (the file's name when
    /// empty), under `parent`; returns the root.
    GameObject* Instantiate(Transform* parent = nullptr, const std::string& name = "") const;
    /// The index of the node of this name, -1 when none.
    int FindNode(const std::string& name) const;
    /// The index of the animation of this name, -1 when none.
    int FindAnimation(const std::string& name) const;

    /// The file's name without extension, and the file's path.
    std::string name;
    std::string file;
    /// Everything the file holds, by glTF index.
    std::vector<Node> nodes;
    /// The nodes at the top of the default scene.
    std::vector<int> roots;
    std::vector<MeshEntry> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<const Image>> images;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
};

} // namespace engine
