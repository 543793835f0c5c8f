/*
 * Builds one engine mesh per glTF mesh by joining its primitives into shared vertex arrays, with
 * one submesh and one material slot per primitive. Positions, normals and blend shape deltas are
 * mirrored on the way in, and triangle order is reversed to match. Every per-vertex array has to
 * stay as long as the positions, so attributes a primitive lacks are padded. Materials must be
 * imported first, because their number bounds the material indices.
 */
#include "engine/render/GltfMeshes.h"

#include <algorithm>

#include "engine/render/GltfSpace.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

using GltfSpace::Mirror;

std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh) {
    std::vector<std::string> names;
    if (mesh.extras.IsObject() && mesh.extras.Has("targetNames")) {
        const auto& list = mesh.extras.Get("targetNames");
        // An entry that is not a string still takes its place as an empty name, so later names
        // stay matched to their targets.
        for (size_t i = 0; i < list.ArrayLen(); ++i)
            names.push_back(list.Get(static_cast<int>(i)).IsString() ? list.Get(static_cast<int>(i)).Get<std::string>()
                                                                     : "");
    }
    return names;
}

Model::MeshEntry ConvertMesh(const GltfReader& r, size_t materialCount, int meshIndex) {
    const tinygltf::Model& g = r.Gltf();
    const auto& src = g.meshes[static_cast<size_t>(meshIndex)];
    const std::string at = "meshes[" + std::to_string(meshIndex) + "]";
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<std::uint32_t>> lists;
    std::vector<std::string> names = TargetNames(src);
    // The first primitive sets the number of blend shapes. The others must have the same number,
    // since each shape's deltas run across the vertices of the whole mesh.
    size_t targetCount = src.primitives.empty() ? 0 : src.primitives.front().targets.size();
    std::vector<BlendShape> shapes(targetCount);
    Model::MeshEntry entry;
    bool skinned = false;

    for (size_t p = 0; p < src.primitives.size(); ++p) {
        const auto& prim = src.primitives[p];
        const std::string pat = at + ".primitives[" + std::to_string(p) + "]";
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
            r.Fail(pat + ".mode", "only triangles are supported");
        auto attribute = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        int pos = attribute("POSITION");
        if (pos < 0) r.Fail(pat + ".attributes", "has no POSITION");
        // Number of vertices already added by earlier primitives, taken before this one's are
        // appended. It is the offset from the primitive's own indices to the joined arrays.
        auto base = static_cast<std::uint32_t>(positions.size());
        auto pv = r.Floats(pos, 3, pat + ".attributes.POSITION");
        size_t n = pv.size() / 3;
        for (size_t i = 0; i < n; ++i) positions.push_back(Mirror(Vector3(pv[i * 3], pv[i * 3 + 1], pv[i * 3 + 2])));
        if (int a = attribute("NORMAL"); a >= 0) {
            auto v = r.Floats(a, 3, pat + ".attributes.NORMAL");
            if (v.size() != n * 3) r.Fail(pat + ".attributes.NORMAL", "count differs from POSITION");
            for (size_t i = 0; i < n; ++i) normals.push_back(Mirror(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
        } else {
            // Zero stands for a missing normal and is looked for after the loop to decide whether
            // normals must be calculated.
            normals.insert(normals.end(), n, Vector3(0.0f));
        }
        if (int a = attribute("TEXCOORD_0"); a >= 0) {
            auto v = r.Floats(a, 2, pat + ".attributes.TEXCOORD_0");
            if (v.size() != n * 2) r.Fail(pat + ".attributes.TEXCOORD_0", "count differs from POSITION");
            for (size_t i = 0; i < n; ++i) uvs.emplace_back(v[i * 2], v[i * 2 + 1]);
        } else {
            uvs.insert(uvs.end(), n, Vector2(0.0f));
        }
        int joints = attribute("JOINTS_0"), jw = attribute("WEIGHTS_0");
        if ((joints >= 0) != (jw >= 0)) r.Fail(pat + ".attributes", "has JOINTS_0 without WEIGHTS_0 or the reverse");
        if (joints >= 0) {
            skinned = true;
            auto j = r.Integers(joints, 4, pat + ".attributes.JOINTS_0");
            // Bone indices are 16-bit: a larger one would wrap onto another bone.
            for (std::uint32_t index : j)
                if (index > 0xFFFF)
                    r.Fail(pat + ".attributes.JOINTS_0",
                           "refers to joint " + std::to_string(index) + ", beyond the 65536 a mesh can have");
            auto w = r.Floats(jw, 4, pat + ".attributes.WEIGHTS_0");
            if (j.size() != n * 4 || w.size() != n * 4)
                r.Fail(pat + ".attributes.JOINTS_0", "count differs from POSITION");
            // Earlier primitives may have had no skin and left this array short. If the first has
            // 100 unskinned vertices and the second is skinned, this adds 100 default entries so
            // the new weights start at vertex 100.
            weights.resize(base);
            for (size_t i = 0; i < n; ++i) {
                BoneWeight bw;
                float total = 0.0f;
                for (size_t k = 0; k < 4; ++k) {
                    bw.boneIndex[k] = static_cast<std::uint16_t>(j[i * 4 + k]);
                    bw.weight[k] = w[i * 4 + k];
                    total += w[i * 4 + k];
                }
                // Scales the four weights to sum to 1: 2, 1, 1, 0 total 4 and become 0.5, 0.25,
                // 0.25, 0. A vertex whose weights are all zero is left as it is, avoiding a
                // division by zero.
                if (total > 0.0f)
                    for (float& x : bw.weight) x /= total;
                weights.push_back(bw);
            }
        } else if (skinned) {
            weights.resize(positions.size());
        }
        if (prim.targets.size() != targetCount) r.Fail(pat + ".targets", "differs in count from the first primitive's");
        for (size_t t = 0; t < targetCount; ++t) {
            const std::string tat = pat + ".targets[" + std::to_string(t) + "]";
            auto get = [&](const char* name, std::vector<Vector3>& into) {
                auto it = prim.targets[t].find(name);
                // A target may move only positions or only normals; the missing part becomes zero
                // deltas so the shape still covers this primitive's vertices.
                if (it == prim.targets[t].end()) {
                    into.insert(into.end(), n, Vector3(0.0f));
                    return;
                }
                auto v = r.Floats(it->second, 3, tat + "." + name);
                if (v.size() != n * 3) r.Fail(tat + "." + name, "count differs from POSITION");
                for (size_t i = 0; i < n; ++i) into.push_back(Mirror(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
            };
            get("POSITION", shapes[t].deltaVertices);
            get("NORMAL", shapes[t].deltaNormals);
        }
        std::vector<std::uint32_t> indices;
        if (prim.indices >= 0) {
            indices = r.Integers(prim.indices, 1, pat + ".indices");
            // Indices count from the primitive's own first vertex, so they are checked against its
            // own count before being shifted. After a primitive of 4 vertices, index 2 becomes 6.
            for (auto& i : indices) {
                if (i >= n) r.Fail(pat + ".indices", "refers to a vertex beyond POSITION's count");
                i += base;
            }
        } else {
            // Without indices the vertices are taken in order, three to a triangle.
            for (std::uint32_t i = 0; i < n; ++i) indices.push_back(base + i);
        }
        if (indices.size() % 3 != 0) r.Fail(pat + ".indices", "count is not a multiple of 3");
        // Mirroring X turns glTF's counter-clockwise fronts into the engine's clockwise ones only if
        // each triangle's order is reversed too.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
        // Pushed together with the material below, so submesh and material slot share the
        // primitive's position in the file.
        lists.push_back(std::move(indices));
        entry.materials.push_back(r.OptionalIndex(prim.material, materialCount, pat + ".material", "material"));
    }
    if (skinned) weights.resize(positions.size());

    auto mesh = std::make_shared<Mesh>(src.name.empty() ? at : src.name);
    bool needNormals = false;
    // One zero normal, whether padded or read from the file, makes the normals of the whole mesh
    // be recalculated, replacing those that other primitives supplied.
    for (const auto& nrm : normals) needNormals |= nrm == Vector3(0.0f);
    mesh->SetVertices(std::move(positions));
    mesh->SetUV(std::move(uvs));
    // Vertices and triangles go in before the normals are recalculated, as that works from both.
    mesh->SetSubMeshTriangles(lists);
    if (needNormals) mesh->RecalculateNormals();
    else mesh->SetNormals(std::move(normals));
    if (skinned) mesh->SetBoneWeights(std::move(weights));
    for (size_t t = 0; t < targetCount; ++t) {
        // Unnamed targets are numbered from zero, so the first becomes "Key 0".
        shapes[t].name = t < names.size() && !names[t].empty() ? names[t] : "Key " + std::to_string(t);
        bool anyNormal = false;
        for (const auto& d : shapes[t].deltaNormals) anyNormal |= d != Vector3(0.0f);
        // Deltas that are all zero change nothing, so the array is dropped and the shape keeps
        // only its position deltas.
        if (!anyNormal) shapes[t].deltaNormals.clear();
        mesh->AddBlendShape(std::move(shapes[t]));
    }
    mesh->RecalculateBounds();
    // Default shape weights go from glTF's 0 to 1 scale to percent, so 0.5 becomes 50. Targets
    // without a weight in the file start at 0.
    for (size_t t = 0; t < targetCount; ++t)
        entry.weights.push_back(t < src.weights.size() ? static_cast<float>(src.weights[t]) * 100.0f : 0.0f);
    entry.mesh = std::move(mesh);
    return entry;
}

} // namespace

// Meshes are added in file order, so a glTF mesh index keeps its meaning as an offset from the
// first one added here.
void GltfMeshes::Import(const GltfReader& r, Model& model) {
    for (size_t i = 0; i < r.Gltf().meshes.size(); ++i)
        model.meshes.push_back(ConvertMesh(r, model.materials.size(), static_cast<int>(i)));
}

} // namespace engine
