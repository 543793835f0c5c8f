/*
 * Builds each skin in file order, then gives its bind poses to the meshes of the nodes that carry
 * it. Nodes refer to skins and meshes by their index in the file, so the model's lists have to
 * line up with the file's. The binding pass comes last because it needs the skins in place.
 */
#include "engine/render/GltfSkins.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GltfSpace.h"
#include "engine/render/Model.h"

namespace engine {

using GltfSpace::Mirror;

void GltfSkins::Import(const GltfReader& r, Model& model) {
    const tinygltf::Model& g = r.Gltf();
    for (size_t i = 0; i < g.skins.size(); ++i) {
        const auto& src = g.skins[i];
        const std::string at = "skins[" + std::to_string(i) + "]";
        Model::Skin s;
        s.name = src.name;
        for (int j : src.joints)
            s.joints.push_back(static_cast<int>(r.Index(j, g.nodes.size(), at + ".joints", "node")));
        if (r.OptionalIndex(src.inverseBindMatrices, g.accessors.size(), at + ".inverseBindMatrices", "accessor") >=
            0) {
            auto m = r.Floats(src.inverseBindMatrices, 16, at + ".inverseBindMatrices");
            // One 4x4 matrix a joint; this also keeps the copy below inside m, where joint 2
            // starts at float 32.
            if (m.size() != s.joints.size() * 16) r.Fail(at + ".inverseBindMatrices", "count differs from the joints");
            for (size_t j = 0; j < s.joints.size(); ++j) {
                Matrix4 b;
                std::memcpy(&b[0][0], &m[j * 16], 16 * sizeof(float));
                s.bindposes.push_back(Mirror(b));
            }
        } else {
            // No matrices means identity for each joint, which mirroring would leave as it is.
            s.bindposes.assign(s.joints.size(), Matrix4(1.0f));
        }
        // The root bone: the declared skeleton, else the joint with no joint above it.
        s.rootJoint = r.OptionalIndex(src.skeleton, g.nodes.size(), at + ".skeleton", "node");
        if (s.rootJoint < 0 && !s.joints.empty()) {
            s.rootJoint = s.joints.front();
            // Climbs to the top and keeps the last joint met, stepping over plain nodes between
            // joints; it ends because the node import refuses cycles.
            for (int p = model.nodes[static_cast<size_t>(s.rootJoint)].parent; p >= 0;
                 p = model.nodes[static_cast<size_t>(p)].parent)
                if (std::find(s.joints.begin(), s.joints.end(), p) != s.joints.end()) s.rootJoint = p;
        }
        model.skins.push_back(std::move(s));
    }
    for (const Model::Node& n : model.nodes)
        if (n.skin >= 0 && n.mesh >= 0) {
            Mesh& mesh = *model.meshes[static_cast<size_t>(n.mesh)].mesh;
            mesh.SetBindposes(model.skins[static_cast<size_t>(n.skin)].bindposes);
            // Slots of weight 0 are passed over: their index moves no vertex, so it may be out of
            // range.
            for (const BoneWeight& bw : mesh.BoneWeights())
                for (size_t k = 0; k < 4; ++k)
                    if (bw.weight[k] > 0.0f &&
                        bw.boneIndex[k] >= model.skins[static_cast<size_t>(n.skin)].joints.size())
                        r.Fail("meshes[" + std::to_string(n.mesh) + "] JOINTS_0",
                               "refers to joint " + std::to_string(bw.boneIndex[k]) + " beyond skin \"" +
                                   model.skins[static_cast<size_t>(n.skin)].name + "\"");
        }
}

} // namespace engine
