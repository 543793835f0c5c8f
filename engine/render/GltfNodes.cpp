/*
 * Turns the file's node list into the model's, index for index, and refuses a hierarchy where a
 * node has two parents or sits in a loop. A first pass places each node and writes parent links
 * into its children, a second walks those links upward to catch cycles, and the last step picks
 * the roots. Both later steps rely on the parent links being complete.
 */
#include "engine/render/GltfNodes.h"

#include <algorithm>

#include "engine/render/GltfSpace.h"
#include "engine/render/Model.h"

namespace engine {

using GltfSpace::Mirror;

void GltfNodes::Import(const GltfReader& r, Model& model) {
    const tinygltf::Model& g = r.Gltf();
    // Sized up front, because a node may list a child that comes later in the file, whose parent
    // is then set before its own turn.
    model.nodes.resize(g.nodes.size());
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        const auto& src = g.nodes[i];
        const std::string at = "nodes[" + std::to_string(i) + "]";
        Model::Node& n = model.nodes[i];
        n.name = src.name.empty() ? at : src.name;
        if (src.matrix.size() == 16) {
            Matrix4 m(1.0f);
            // Both sides are column-major: k = 12..14 land in m[3], the translation.
            for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
            // Mirrored before it is taken apart, so position and rotation come out in engine space
            // together.
            m = Mirror(m);
            n.position = Vector3(m[3]);
            n.scale = Vector3(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
            glm::mat3 rot{Vector3(m[0]) / n.scale.x, Vector3(m[1]) / n.scale.y, Vector3(m[2]) / n.scale.z};
            n.rotation = glm::quat_cast(rot);
        } else {
            if (src.translation.size() == 3)
                n.position = Mirror(Vector3(src.translation[0], src.translation[1], src.translation[2]));
            // glTF stores x, y, z, w but the constructor takes w first: [0, 0, 0, 1] is the
            // identity.
            if (src.rotation.size() == 4)
                n.rotation =
                    Mirror(Quaternion(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                      static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
            // Scale needs no mirroring: negating X on both sides leaves a diagonal matrix
            // unchanged.
            if (src.scale.size() == 3) n.scale = Vector3(src.scale[0], src.scale[1], src.scale[2]);
        }
        n.mesh = r.OptionalIndex(src.mesh, g.meshes.size(), at + ".mesh", "mesh");
        n.skin = r.OptionalIndex(src.skin, g.skins.size(), at + ".skin", "skin");
        for (int c : src.children) {
            if (static_cast<size_t>(r.Index(c, g.nodes.size(), at + ".children", "node")) == i)
                r.Fail(at + ".children", "lists the node itself");
            // Also catches a child listed twice by the same node.
            if (model.nodes[static_cast<size_t>(c)].parent >= 0)
                r.Fail(at + ".children", "node " + std::to_string(c) + " has two parents");
            model.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            n.children.push_back(c);
        }
    }
    // A cycle leaves nodes that never reach a root.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        // With 3 nodes an upward walk visits at most 3, so a fourth step proves a loop.
        int steps = 0;
        for (int p = static_cast<int>(i); p >= 0; p = model.nodes[static_cast<size_t>(p)].parent)
            if (++steps > static_cast<int>(model.nodes.size()))
                r.Fail("nodes[" + std::to_string(i) + "]", "is part of a cycle");
    }
    if (!g.scenes.empty()) {
        size_t scene = g.defaultScene == -1 ? 0 : r.Index(g.defaultScene, g.scenes.size(), "scene", "scene");
        const std::string at = "scenes[" + std::to_string(scene) + "].nodes";
        for (int root : g.scenes[scene].nodes) {
            const Model::Node& n = model.nodes[r.Index(root, g.nodes.size(), at, "node")];
            // Each root is built with everything below it: a child or a repeat would be built twice.
            if (n.parent >= 0) r.Fail(at, "lists node " + std::to_string(root) + ", which has a parent");
            if (std::find(model.roots.begin(), model.roots.end(), root) != model.roots.end())
                r.Fail(at, "lists node " + std::to_string(root) + " twice");
            model.roots.push_back(root);
        }
    } else {
        // Without scenes, every parentless node is a root, in file order.
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
    }
}

} // namespace engine
