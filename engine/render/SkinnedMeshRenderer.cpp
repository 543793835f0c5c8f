/*
 * Poses a mesh on the CPU and hands the result to the frame. ComputePose adds the weighted blend
 * shapes first, then blends the bone matrices, and its return value tells the caller which space
 * the vertices ended up in: world after skinning, local otherwise. Drawing keeps one private pose
 * mesh between frames and refills it, while baking brings the pose back to local space and writes
 * it to a mesh of the caller's. A mesh at rest skips posing and is drawn directly.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // Going from 3 shapes to 5 keeps the first three weights and starts the two new ones at 0;
    // with no mesh the list is emptied.
    _weights.resize(_mesh ? static_cast<size_t>(_mesh->BlendShapeCount()) : 0, 0.0f);
    // Only a box of zero extents is filled in, so bounds set by hand, or taken from an earlier
    // mesh, stay when the mesh changes.
    if (_mesh && _localBounds.extents == Vector3(0.0f)) _localBounds = _mesh->GetBounds();
}

std::vector<Transform*> SkinnedMeshRenderer::Bones() const {
    std::vector<Transform*> out;
    out.reserve(_bones.size());
    for (const auto& b : _bones) out.push_back(b ? &b->transform() : nullptr);
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.clear();
    // A null bone still takes a slot, because position in this list is what pairs a bone with its
    // bind pose.
    for (Transform* t : bones) _bones.emplace_back(t ? &t->gameObject() : nullptr);
}

Transform* SkinnedMeshRenderer::RootBone() const { return _rootBone ? &_rootBone->transform() : nullptr; }
void SkinnedMeshRenderer::SetRootBone(Transform* bone) { _rootBone = bone ? &bone->gameObject() : nullptr; }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(_weights.size())) return 0.0f;
    return _weights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= static_cast<int>(_weights.size())) return;
    _weights[static_cast<size_t>(index)] = weight;
}

// Needs a mesh; callers check for one first. Although const, it writes the scratch matrices, so
// one renderer must not compute two poses at the same time.
bool SkinnedMeshRenderer::ComputePose(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                                      bool unitNormals) const {
    vertices = _mesh->Vertices();
    normals = _mesh->Normals();
    const auto& shapes = _mesh->BlendShapes();
    for (size_t s = 0; s < shapes.size() && s < _weights.size(); ++s) {
        // Weights are percentages: 50 adds half of each delta. Shapes add up independently, so
        // their order does not change the pose beyond rounding.
        float w = _weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = shapes[s];
        for (size_t i = 0; i < vertices.size(); ++i) vertices[i] += shape.deltaVertices[i] * w;
        if (!shape.deltaNormals.empty())
            for (size_t i = 0; i < normals.size(); ++i) normals[i] += shape.deltaNormals[i] * w;
    }

    const auto& weights = _mesh->BoneWeights();
    const auto& bindposes = _mesh->Bindposes();
    if (_bones.empty() || weights.size() != vertices.size() || bindposes.empty()) {
        if (unitNormals)
            for (auto& n : normals) n = Normalized(n);
        return false;
    }
    // Skin matrices: bone to world after bind pose; a missing bone stays where it was bound.
    // Bones form chains, so each node's world matrix is worked out once and reused by its children.
    std::vector<Matrix4>& skin = _scratchSkin;
    skin.assign(bindposes.size(), Matrix4(1.0f));
    // Emptied for each pose, since the nodes may have moved since the last one.
    _scratchWorld.clear();
    auto world = [this](auto& self, const Transform* t) -> Matrix4 {
        for (const auto& [node, m] : _scratchWorld)
            if (node == t) return m;
        Matrix4 local = glm::translate(Matrix4(1.0f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                        glm::scale(Matrix4(1.0f), t->LocalScale());
        // The parent's matrix goes on the left, so the local scale, rotation and translation apply
        // first and the ancestors' follow, up to the node without a parent.
        Matrix4 m = t->Parent() ? self(self, t->Parent()) * local : local;
        _scratchWorld.emplace_back(t, m);
        return m;
    };
    Matrix4 self = transform().LocalToWorldMatrix();
    for (size_t b = 0; b < skin.size(); ++b) {
        Transform* bone = b < _bones.size() && _bones[b] ? &_bones[b]->transform() : nullptr;
        // The bind pose takes a vertex from mesh space to the bone's space, and the bone's matrix
        // takes it on to world. Without a bone, the renderer's own matrix goes straight from mesh
        // to world, so those vertices follow the renderer rigidly.
        skin[b] = bone ? world(world, bone) * bindposes[b] : self;
    }
    // Each influence moves the vertex by its (affine) skin matrix; the results blend by weight.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const BoneWeight& bw = weights[i];
        // The fourth component is 1 for the position, so translation moves it, and 0 for the
        // normal, so only rotation and scale do.
        const Vector4 v(vertices[i], 1.0f), d(normals[i], 0.0f);
        Vector4 p(0.0f), n(0.0f);
        float total = 0.0f;
        for (size_t k = 0; k < 4; ++k) {
            float w = bw.weight[k];
            if (w <= 0.0f) continue;
            size_t index = bw.boneIndex[k];
            // An index past the bind poses falls back to the first matrix, which exists because
            // empty bind poses returned earlier.
            const Matrix4& m = skin[index < skin.size() ? index : 0];
            p += w * (m * v);
            n += w * (m * d);
            total += w;
        }
        // A vertex without a positive weight would collapse to the world origin; it follows the
        // renderer's node instead.
        if (total <= 0.0f) {
            p = self * v;
            n = self * d;
        } else if (total != 1.0f) {
            // Weights of 0.5 and 0.3 total 0.8, and undivided the vertex would land at 0.8 of its
            // world position, pulled towards the origin. The normal is not divided, as only its
            // direction counts.
            p /= total;
        }
        vertices[i] = Vector3(p);
        normals[i] = unitNormals ? Normalized(Vector3(n)) : Vector3(n);
    }
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!_mesh) return;
    std::vector<Vector3> v, n;
    // When this returns false the pose is already local with unit normals, so nothing is left to
    // convert.
    if (ComputePose(v, n, true)) {
        Matrix4 toLocal = transform().WorldToLocalMatrix();
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale,
        // where the plain matrix would tilt them.
        glm::mat3 normalToLocal = glm::transpose(glm::inverse(glm::mat3(toLocal)));
        for (auto& p : v) p = Vector3(toLocal * Vector4(p, 1.0f));
        for (auto& d : n) d = Normalized(normalToLocal * d);
    }
    out.SetName(_mesh->Name() + " (Baked)");
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.SetUV(_mesh->UV());
    std::vector<std::vector<std::uint32_t>> lists;
    // Cuts the shared index list back into one list per sub-mesh: a start of 6 and a count of 3
    // take entries 6, 7 and 8.
    for (const SubMesh& s : _mesh->SubMeshes())
        lists.emplace_back(_mesh->Triangles().begin() + s.indexStart,
                           _mesh->Triangles().begin() + s.indexStart + s.indexCount);
    out.SetSubMeshTriangles(lists);
    out.RecalculateBounds();
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
    auto mesh = std::make_shared<Mesh>();
    BakeMesh(*mesh);
    return mesh;
}

// Needs a mesh, which CollectDraws checks before asking.
bool SkinnedMeshRenderer::AtRest() const {
    const auto& shapes = _mesh->BlendShapes();
    for (size_t s = 0; s < shapes.size() && s < _weights.size(); ++s)
        if (_weights[s] != 0.0f) return false;
    // The same test as the pose's: without bones, weights and bind poses the bones move nothing.
    return _bones.empty() || _mesh->BoneWeights().size() != _mesh->Vertices().size() || _mesh->Bindposes().empty();
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    const Transform* root = RootBone();
    return _localBounds.Transformed((root ? *root : transform()).LocalToWorldMatrix());
}

void SkinnedMeshRenderer::CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) {
    if (!_mesh) return;
    // Hidden pieces (every material fully transparent, no shadow) are not posed at all.
    bool shows = castsIntoShadows && ShadowCasting();
    // Stops at the first sub-mesh that would show; a shadow cast alone already settles it.
    for (size_t i = 0; i < _mesh->SubMeshes().size() && !shows; ++i)
        shows = visible && MaterialFor(i).GetColor().a > 0.0f;
    if (!shows) return;
    if (AtRest()) {
        // Undeformed, it draws like a plain mesh: no copy to pose, and its copies can share one draw.
        AddMeshDraws(frame, *_mesh, transform().LocalToWorldMatrix(), visible, castsIntoShadows);
        return;
    }
    if (!_pose) {
        _pose = std::make_shared<Mesh>(_mesh->Name() + " (Pose)");
        _pose->MarkDynamic();
    }
    // The shader normalises per pixel; the drawn pose skips the per-vertex square roots.
    bool world = ComputePose(_scratchVertices, _scratchNormals, false);
    // Topology and uv follow the shared mesh; only positions and normals change each frame.
    if (_poseOf != _mesh.get() || _poseVersion != _mesh->Version()) {
        // Remembering both the mesh and its version makes a swapped mesh, as well as an edit that
        // raises the version, rebuild the topology.
        _poseOf = _mesh.get();
        _poseVersion = _mesh->Version();
        _pose->SetVertices(_scratchVertices);
        _pose->SetUV(_mesh->UV());
        std::vector<std::vector<std::uint32_t>> lists;
        for (const SubMesh& s : _mesh->SubMeshes())
            lists.emplace_back(_mesh->Triangles().begin() + s.indexStart,
                               _mesh->Triangles().begin() + s.indexStart + s.indexCount);
        _pose->SetSubMeshTriangles(lists);
    }
    // Runs after a rebuild too, since that sets no normals.
    _pose->SwapVerticesAndNormals(_scratchVertices, _scratchNormals);
    // Bounds and model matrix must agree on the space: a skinned pose has world bounds and an
    // identity matrix, a pose with blend shapes alone has the mesh's bounds and the node's matrix.
    // AddMeshDraws multiplies the two to get the sorting depth.
    _pose->SetBounds(world ? GetBounds() : _mesh->GetBounds());
    AddMeshDraws(frame, *_pose, world ? Matrix4(1.0f) : transform().LocalToWorldMatrix(), visible, castsIntoShadows);
}

} // namespace engine
