/*
 * Poses a mesh by blend shapes and bones, either vertex by vertex for baking or as matrices and
 * weights put in the frame for the draw. CollectDraws draws an undeformed mesh plainly; otherwise
 * it appends a pose whose offsets point into the frame's shared arrays. Both paths ask Boned
 * whether bones apply and get their matrices from AppendBoneMatrices. Boned results lie in world
 * space, the others in the renderer's own, and the callers choose their matrices to match. The
 * posing helpers assume a mesh is set; CollectDraws and BakeMesh check that first.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // Weights already set keep their index when the mesh changes; added shapes start at 0 and
    // surplus ones are dropped.
    _weights.resize(_mesh ? static_cast<size_t>(_mesh->BlendShapeCount()) : 0, 0.0f);
    // Only a box without extents is filled in, so a later mesh does not replace bounds that are
    // already there.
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
    // A null bone keeps its slot, because bones and bind poses are matched by index.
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

// Returns true when the results are in world space (posed by bones) and false when they are still
// in the renderer's own space.
bool SkinnedMeshRenderer::ComputePose(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                                      bool unitNormals) const {
    vertices = _mesh->Vertices();
    normals = _mesh->Normals();
    const auto& shapes = _mesh->BlendShapes();
    for (size_t s = 0; s < shapes.size() && s < _weights.size(); ++s) {
        // Weights are percentages and are not clamped: 50 adds half of each delta, 150 one and a
        // half times.
        float w = _weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = shapes[s];
        for (size_t i = 0; i < vertices.size(); ++i) vertices[i] += shape.deltaVertices[i] * w;
        if (!shape.deltaNormals.empty())
            for (size_t i = 0; i < normals.size(); ++i) normals[i] += shape.deltaNormals[i] * w;
    }

    if (!Boned()) {
        if (unitNormals)
            for (auto& n : normals) n = Normalized(n);
        return false;
    }
    const auto& weights = _mesh->BoneWeights();
    std::vector<Matrix4>& skin = _scratchSkin;
    skin.clear();
    AppendBoneMatrices(skin);
    const size_t bones = skin.size();
    const Matrix4 self = transform().LocalToWorldMatrix();
    // Each influence moves the vertex by its (affine) skin matrix; the results blend by weight.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const BoneWeight& bw = weights[i];
        // The 1 lets a matrix's translation move the position; the 0 keeps it out of the normal.
        const Vector4 v(vertices[i], 1.0f), d(normals[i], 0.0f);
        Vector4 p(0.0f), n(0.0f);
        float total = 0.0f;
        for (size_t k = 0; k < 4; ++k) {
            float w = bw.weight[k];
            if (w <= 0.0f) continue;
            size_t index = bw.boneIndex[k];
            // An index past the end falls back to the first matrix, which exists because Boned
            // requires bind poses.
            const Matrix4& m = skin[index < bones ? index : 0];
            p += w * (m * v);
            n += w * (m * d);
            total += w;
        }
        if (total <= 0.0f) {
            p = self * v;
            n = self * d;
        } else if (total != 1.0f) {
            // Weights of 0.5 and 0.3 sum to 0.8, so dividing by 0.8 makes the position a true
            // average instead of pulling it towards the origin. The normal is not divided, as its
            // direction is unaffected.
            p /= total;
        }
        vertices[i] = Vector3(p);
        normals[i] = unitNormals ? Normalized(Vector3(n)) : Vector3(n);
    }
    return true;
}

void SkinnedMeshRenderer::AppendBoneMatrices(std::vector<Matrix4>& out) const {
    // A bone's world matrix is kept by its node until something above it moves, so the pieces that
    // share a skeleton work each one out once a frame between them.
    const Matrix4 self = transform().LocalToWorldMatrix();
    const auto& bindposes = _mesh->Bindposes();
    for (size_t b = 0; b < bindposes.size(); ++b) {
        Transform* bone = b < _bones.size() && _bones[b] ? &_bones[b]->transform() : nullptr;
        // One matrix is added per bind pose, even for a missing bone, so that bone indices stay
        // aligned; vertices on a missing bone simply follow the renderer.
        out.push_back(bone ? bone->LocalToWorldMatrix() * bindposes[b] : self);
    }
}

// An empty slot fails the match, since its matrix would be the renderer's own and so differ
// between pieces.
bool SkinnedMeshRenderer::SharesSkeletonWith(const SkinnedMeshRenderer& other) const {
    if (other._bones.size() != _bones.size() || !other._mesh) return false;
    for (size_t b = 0; b < _bones.size(); ++b)
        if (!_bones[b] || _bones[b].Get() != other._bones[b].Get()) return false;
    // Comparing addresses first spares the element-by-element comparison when both pieces use the
    // same mesh.
    return &other._mesh->Bindposes() == &_mesh->Bindposes() || other._mesh->Bindposes() == _mesh->Bindposes();
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!_mesh) return;
    std::vector<Vector3> v, n;
    // Without bones the result is already in local space and needs no conversion back.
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
    // Each sub-mesh keeps its place and its slice of the indices: start 6 and count 3 copy entries
    // 6 to 8.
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

// A boned mesh never counts as at rest, even with its bones in the bind pose, because its vertices
// still have to go through the bone matrices.
bool SkinnedMeshRenderer::AtRest() const {
    const auto& shapes = _mesh->BlendShapes();
    for (size_t s = 0; s < shapes.size() && s < _weights.size(); ++s)
        if (_weights[s] != 0.0f) return false;
    return !Boned();
}

// Requires one weight entry per vertex, so ComputePose can index weights by vertex; a mismatch
// falls back to blend shapes alone.
bool SkinnedMeshRenderer::Boned() const {
    return !_bones.empty() && _mesh->BoneWeights().size() == _mesh->Vertices().size() && !_mesh->Bindposes().empty();
}

// The stored box follows the root bone, or the renderer without one; it is not refitted to the
// posed vertices.
Bounds SkinnedMeshRenderer::GetBounds() const {
    const Transform* root = RootBone();
    return _localBounds.Transformed((root ? *root : transform()).LocalToWorldMatrix());
}

void SkinnedMeshRenderer::CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) {
    if (!_mesh) return;
    // Hidden pieces (every material fully transparent, no shadow) are not posed at all.
    bool shows = castsIntoShadows && ShadowCasting();
    for (size_t i = 0; i < _mesh->SubMeshes().size() && !shows; ++i)
        shows = visible && MaterialFor(i).GetColor().a > 0.0f;
    if (!shows) return;
    if (AtRest()) {
        // Undeformed, it draws like a plain mesh: no copy to pose, and its copies can share one draw.
        AddMeshDraws(frame, *_mesh, transform().LocalToWorldMatrix(), visible, castsIntoShadows);
        return;
    }
    // Deformed: the shared mesh, with this frame's skin matrices and weights to pose it as it is drawn.
    SkinPose pose;
    // Offsets are taken before appending: with 5 weights already in the frame, 3 shapes here start
    // at 5 and fill 5 to 7.
    pose.firstWeight = static_cast<std::uint32_t>(frame.shapeWeights.size());
    const size_t shapes = std::min(_weights.size(), _mesh->BlendShapes().size());
    for (size_t s = 0; s < shapes; ++s) frame.shapeWeights.push_back(_weights[s] / 100.0f);
    pose.weightCount = static_cast<std::uint32_t>(shapes);
    pose.boned = Boned();
    if (pose.boned) {
        // The parts of one body follow one skeleton, one after another: the last boned pose's bone
        // matrices serve this one when its skeleton is the same.
        const SkinPose* last = nullptr;
        // Walks back past poses made by blend shapes alone. The pointer found must be used before
        // the push to frame.poses below, which may move the elements.
        for (auto it = frame.poses.rbegin(); it != frame.poses.rend() && !last; ++it)
            if (it->boned) last = &*it;
        if (last && last->skeleton && SharesSkeletonWith(*static_cast<const SkinnedMeshRenderer*>(last->skeleton))) {
            pose.firstMatrix = last->firstMatrix;
            pose.boneCount = last->boneCount;
        } else {
            pose.firstMatrix = static_cast<std::uint32_t>(frame.skinMatrices.size());
            AppendBoneMatrices(frame.skinMatrices);
            pose.boneCount = static_cast<std::uint32_t>(frame.skinMatrices.size()) - pose.firstMatrix;
        }
        // Set even when the matrices are borrowed, so the next piece compares itself with this one
        // and a whole run can share one range.
        pose.skeleton = this;
        // Each boned pose adds its own matrix after the bones, outside boneCount. With 20 matrices
        // present and 10 bones, the bones take 20 to 29 and this one 30; a second piece sharing
        // them adds only 31.
        pose.selfMatrix = static_cast<std::uint32_t>(frame.skinMatrices.size());
        frame.skinMatrices.push_back(transform().LocalToWorldMatrix());
    }
    frame.poses.push_back(pose);
    // Posed by bones, the vertices land in world space; by blend shapes alone, in the renderer's.
    const Matrix4 model = pose.boned ? Matrix4(1.0f) : transform().LocalToWorldMatrix();
    // With bones the model matrix is identity, so the mesh's own centre would stay at its unposed
    // place; the world bounds give the depth instead.
    const Vector3 centre = pose.boned ? GetBounds().center : Vector3(model * Vector4(_mesh->GetBounds().center, 1.0f));
    AddPosedDraws(frame, *_mesh, model, centre, static_cast<std::int32_t>(frame.poses.size() - 1), visible,
                  castsIntoShadows);
}

} // namespace engine
